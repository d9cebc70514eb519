// Modal dialogs: the nested loop serves other threads' sends and the timers, disables the
// owner while it runs, returns what EndDialog was given, and fails cleanly on a missing
// template.

#include "dialog_test.h"

#include "platform/kernel/clock.h"
#include "platform/kernel/debug.h"

#include <atomic>
#include <string>

namespace olza::test {
namespace {

// Runs DialogBoxParam on the test's own thread and checks what happens inside its nested message
// loop and after it. Tests steer the dialog through a hook given to set_dialog_hook: the hook
// stores a result in r and returns true for a message it handled, false for one it leaves alone.
// Work that needs the running loop is posted from WM_INITDIALOG as WM_APP, because the loop starts
// only after that message has been answered. Variables captured by reference carry the findings
// out to the checks that follow DialogBoxParam.
class ModalTest : public DialogTest {};

// A null handle gives false before GetClassName is reached, so callers may pass GetActiveWindow's
// result unchecked.
bool is_dialog_class(HWND hwnd) {
    char16_t name[16] = {};
    return hwnd && GetClassName(hwnd, name, 16) && std::u16string(name) == WC_DIALOG;
}

// The worker's SendMessage blocks until this thread's modal loop answers it. Only then does the
// worker post WM_APP + 2, so the dialog cannot end before the answer is stored.
TEST_F(ModalTest, WorkersSendMessageIsServedInsideTheModalLoop) {
    std::thread worker;
    std::atomic<LRESULT> answer{0};
    DWORD served_on = 0;
    set_dialog_hook([&](HWND d, UINT m, WPARAM w, LPARAM, INT_PTR& r) {
        if (m == WM_INITDIALOG) {
            // The handle is captured by value because the hook's parameter d is gone once this
            // call returns, while the thread runs on.
            worker = std::thread([d, &answer] {
                answer = SendMessage(d, WM_APP + 1, 7, 0);
                PostMessage(d, WM_APP + 2, 0, 0);
            });
            r = TRUE;
            return true;
        }
        if (m == WM_APP + 1) {
            served_on = GetCurrentThreadId();
            // A dialog procedure's own return value says only that the message was handled; the
            // sender's result goes through DWL_MSGRESULT. With w = 7 the worker receives 42 + 7 =
            // 49.
            SetWindowLong(d, DWL_MSGRESULT, static_cast<LONG_PTR>(42 + w));
            r = TRUE;
            return true;
        }
        if (m == WM_APP + 2) {
            EndDialog(d, 100);
            r = TRUE;
            return true;
        }
        return false;
    });
    INT_PTR result = 0;
    {
        Watchdog guard;
        result = DialogBoxParam(m_forms, MAKEINTRESOURCE(IDD_STATION), m_parent, logging_dialog_proc, 0);
        ASSERT_FALSE(guard.fired());
    }
    // A std::thread that is still joinable when destroyed ends the program, and the worker writes
    // to answer, a local of this test.
    worker.join();
    EXPECT_EQ(result, 100);
    EXPECT_EQ(answer.load(), 49);
    EXPECT_EQ(served_on, GetCurrentThreadId());
}

TEST_F(ModalTest, TimerFiresInsideANestedMessageBox) {
    int ticks = 0;
    bool box_was_open = false;
    std::atomic<bool> box_shown{false};
    set_dialog_hook([&](HWND d, UINT m, WPARAM w, LPARAM, INT_PTR& r) {
        switch (m) {
        case WM_INITDIALOG:
            SetTimer(d, 5, 500, nullptr);
            // Opening the message box here would hold up WM_INITDIALOG until the box closes, so
            // the box waits for a posted message handled by the dialog's loop.
            PostMessage(d, WM_APP, 0, 0);
            r = TRUE;
            return true;
        case WM_APP: {
            int answer = MessageBox(d, u"続けますか?", u"確認", MB_YESNO | MB_ICONQUESTION);
            EndDialog(d, answer);
            r = TRUE;
            return true;
        }
        case WM_TIMER:
            if (w != 5)
                return false;
            ++ticks;
            KillTimer(d, 5);
            // The dialog itself is also of the dialog class, so the active window must differ from
            // d to count as the message box.
            box_was_open = is_dialog_class(GetActiveWindow()) && GetActiveWindow() != d;
            // Yes is the box's default button.
            input_key_down(VK_RETURN);
            input_key_up(VK_RETURN);
            r = TRUE;
            return true;
        default:
            return false;
        }
    });
    // The clock moves only when the box is up, from a thread of its own.
    std::thread clock_hand([&box_shown] {
        // GetActiveWindow answers only for windows of the calling thread, so this thread watches
        // the foreground window instead. The caption tells the box from the dialog.
        bool up = wait_for([] {
            HWND active = GetForegroundWindow();
            char16_t caption[8] = {};
            return active && GetWindowText(active, caption, 8) > 0 && std::u16string(caption) == u"確認";
        });
        box_shown = up;
        clock_advance(500);
    });
    INT_PTR result = 0;
    {
        Watchdog guard;
        result = DialogBoxParam(m_forms, MAKEINTRESOURCE(IDD_STATION), m_parent, logging_dialog_proc, 0);
        EXPECT_FALSE(guard.fired());
    }
    clock_hand.join();
    EXPECT_TRUE(box_shown.load());
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(box_was_open) << "the dialog's timer ticked while the message box was open";
    EXPECT_EQ(result, IDYES);
}

TEST_F(ModalTest, OwnerIsDisabledWhileTheDialogRunsAndGetsItsFocusBack) {
    HWND owner = modeless(IDD_NAVIGATE);
    SetFocus(item(owner, IDC_CODE));
    BOOL enabled_during = TRUE;
    HWND active_during = nullptr;
    HWND box = nullptr;
    set_dialog_hook([&](HWND d, UINT m, WPARAM, LPARAM, INT_PTR& r) {
        // The hook also sees the messages of the modeless owner, which must not end up in the
        // variables meant for the box.
        if (d == owner)
            return false;
        if (m == WM_INITDIALOG) {
            box = d;
            PostMessage(d, WM_APP, 0, 0);
            r = TRUE;
            return true;
        }
        if (m == WM_APP) {
            enabled_during = IsWindowEnabled(owner);
            active_during = GetActiveWindow();
            EndDialog(d, 7);
            r = TRUE;
            return true;
        }
        return false;
    });
    Watchdog guard;
    // The parent passed is a control inside the owner, yet it is the top-level owner that must be
    // disabled and later get the activation back.
    EXPECT_EQ(
        DialogBoxParam(m_forms, MAKEINTRESOURCE(IDD_STATION), item(owner, IDC_NAME), logging_dialog_proc, 0),
        7);
    EXPECT_FALSE(enabled_during);
    EXPECT_EQ(active_during, box);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(focus_id(), IDC_CODE);
}

TEST_F(ModalTest, EndDialogResultsAndEndingInInitDialog) {
    for (INT_PTR value : {INT_PTR{IDOK}, INT_PTR{IDCANCEL}, INT_PTR{100}, INT_PTR{1077}, INT_PTR{0}}) {
        SCOPED_TRACE(value);
        bool shown = false;
        set_dialog_hook([&](HWND d, UINT m, WPARAM w, LPARAM, INT_PTR& r) {
            if (m == WM_SHOWWINDOW && w)
                shown = true;
            if (m != WM_INITDIALOG)
                return false;
            EndDialog(d, value);
            r = TRUE;
            return true;
        });
        MessageLog::get().clear();
        EXPECT_EQ(DialogBoxParam(m_forms, MAKEINTRESOURCE(IDD_STATION), m_parent, logging_dialog_proc, 0),
                  value);
        EXPECT_FALSE(shown);
        for (const Logged& l : MessageLog::get().entries())
            EXPECT_NE(l.message, static_cast<UINT>(WM_ENABLE)) << "the owner was never disabled";
    }
    // A marker value, so that a last error left over from an earlier call cannot satisfy the
    // check.
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(EndDialog(m_parent, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(ModalTest, QuitEndsTheLoopAndStaysForTheOuterLoop) {
    set_dialog_hook([](HWND d, UINT m, WPARAM, LPARAM, INT_PTR& r) {
        if (m == WM_INITDIALOG)
            PostMessage(d, WM_APP, 0, 0);
        else if (m == WM_APP)
            PostQuitMessage(3);
        else
            return false;
        r = TRUE;
        return true;
    });
    EXPECT_EQ(DialogBoxParam(m_forms, MAKEINTRESOURCE(IDD_STATION), m_parent, logging_dialog_proc, 0),
              IDCANCEL);
    EXPECT_TRUE(IsWindowEnabled(m_parent));
    MSG msg{};
    // WM_QUIT ended the modal loop but must still be there for the next reader, with exit code 3.
    // PM_REMOVE also takes it off this thread's queue.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(ModalTest, MissingTemplatesFailCleanly) {
    std::u16string reported;
    set_debug_sink([&](std::u16string_view text) { reported += text; });
    struct Case {
        const char* name;
        HMODULE module;
        int id;
        DWORD error;
    };
    const Case cases[] = {
        {"unknown id", m_forms, 999, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"id 0", m_forms, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"a module without resources", GetModuleHandle(nullptr), IDD_STATION, ERROR_RESOURCE_DATA_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0xdeadbeef);
        EXPECT_EQ(DialogBoxParam(c.module, MAKEINTRESOURCE(c.id), m_parent, logging_dialog_proc, 0), -1);
        EXPECT_EQ(GetLastError(), c.error);
        SetLastError(0xdeadbeef);
        EXPECT_EQ(CreateDialogParam(c.module, MAKEINTRESOURCE(c.id), m_parent, logging_dialog_proc, 0),
                  nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    SetLastError(0xdeadbeef);
    EXPECT_EQ(DialogBoxIndirectParam(m_forms, nullptr, m_parent, logging_dialog_proc, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // A control of a class nobody registered fails the dialog and leaves no window behind.
    reported.clear();
    SetLastError(0xdeadbeef);
    EXPECT_EQ(CreateDialogParam(m_forms, MAKEINTRESOURCE(IDD_BADCLASS), m_parent, logging_dialog_proc, 0),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    EXPECT_NE(reported.find(u"NoSuchClass"), std::u16string::npos);
    int windows = 0;
    EnumWindows(
        [](HWND, LPARAM count) -> BOOL {
            ++*reinterpret_cast<int*>(count);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    EXPECT_EQ(windows, 1) << "only the test's own window";
    EXPECT_TRUE(IsWindowEnabled(m_parent));
    // The sink refers to the local string reported, so it must be gone before the test returns.
    set_debug_sink({});
}

} // namespace
} // namespace olza::test
