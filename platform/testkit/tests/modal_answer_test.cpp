// Answering modal loops from a test: a dialog driven from inside its own loop, message boxes
// answered without showing or tapped inside a dialog, nested boxes in order, a box nothing
// answers inside an answer failing the test instead of hanging it, and the fixture forgetting
// what a test queued and did not use.

#include "platform/testkit/ui.h"

#include "platform/core/constants.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/dialog/message_box.h"
#include "platform/user/dlgtemplate.h"
#include "platform/user/user.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace olza::testkit;

constexpr WORD kAsk = 100;

// OK (focused first, so Enter presses it) ends the dialog with IDOK, Cancel with IDCANCEL;
// "Ask" opens a yes/no box and keeps its answer.
constexpr DWORD kPush = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
const olza::DialogControl kControls[] = {
    {WC_BUTTON, {u"OK", 0}, IDOK, kPush | BS_DEFPUSHBUTTON, 0, 0, 8, 28, 48, 16},
    {WC_BUTTON, {u"Cancel", 0}, IDCANCEL, kPush, 0, 0, 60, 28, 48, 16},
    {WC_BUTTON, {u"Ask", 0}, kAsk, kPush, 0, 0, 8, 8, 48, 16},
};

olza::DialogTemplate station_template() {
    olza::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    t.cx = 120;
    t.cy = 52;
    t.caption = u"Station";
    t.font_size = 9;
    t.font_face = u"ＭＳ ゴシック";
    t.control_data = kControls;
    t.control_count = std::size(kControls);
    return t;
}

int g_box_answer = 0;

INT_PTR CALLBACK station_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wparam)) {
    case kAsk:
        g_box_answer = MessageBox(dialog, u"Save the station?", u"Confirm", MB_YESNO | MB_ICONQUESTION);
        return TRUE;
    case IDOK:
    case IDCANCEL:
        EndDialog(dialog, LOWORD(wparam));
        return TRUE;
    default:
        return FALSE;
    }
}

class ModalAnswers : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        olza::register_standard_controls();
        g_box_answer = 0;
        m_template = station_template();
    }

    INT_PTR run_station() { return DialogBoxIndirectParam(nullptr, &m_template, nullptr, station_proc, 0); }

    olza::DialogTemplate m_template;
};

TEST_F(ModalAnswers, DialogIsDrivenFromInsideItsLoop) {
    // Keys pumped inside the loop go through its IsDialogMessage, as the loop would pass them.
    struct Case {
        const char* name;
        void (*act)(HWND);
        INT_PTR result;
    };
    const Case cases[] = {
        {"tap OK", [](HWND d) { tap(GetDlgItem(d, IDOK)); }, IDOK},
        {"tap Cancel", [](HWND d) { tap(GetDlgItem(d, IDCANCEL)); }, IDCANCEL},
        {"Enter presses the default button", [](HWND) { press(VK_RETURN); }, IDOK},
        {"Esc cancels", [](HWND) { press(VK_ESCAPE); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND seen = nullptr;
        bool visible = false;
        std::u16string caption;
        on_next_modal([&](HWND d) {
            seen = d;
            visible = IsWindowVisible(d);
            caption = text_of(d);
            c.act(d);
        });
        EXPECT_EQ(run_station(), c.result);
        EXPECT_NE(seen, nullptr);
        EXPECT_TRUE(visible);
        EXPECT_EQ(caption, u"Station");
        EXPECT_FALSE(IsWindow(seen));
    }
}

TEST_F(ModalAnswers, BoxInsideADialogIsAnsweredWithoutShowing) {
    std::u16string text, caption;
    answer_next_message_box(IDNO, &text, &caption);
    int answer_seen = 0;
    bool box_window = true;
    on_next_modal([&](HWND d) {
        tap(GetDlgItem(d, kAsk));
        answer_seen = g_box_answer;
        box_window = find_window_by_text(u"Confirm") != nullptr;
        tap(GetDlgItem(d, IDOK));
    });
    EXPECT_EQ(run_station(), IDOK);
    EXPECT_EQ(answer_seen, IDNO);
    EXPECT_FALSE(box_window) << "an answered box is never shown";
    EXPECT_EQ(text, u"Save the station?");
    EXPECT_EQ(caption, u"Confirm");
}

TEST_F(ModalAnswers, BoxInsideADialogIsTappedInItsOwnLoop) {
    std::vector<std::u16string> order;
    on_next_modal([&](HWND d) {
        order.push_back(text_of(d));
        tap(GetDlgItem(d, kAsk));
        order.push_back(u"back in " + text_of(d));
        tap(GetDlgItem(d, IDOK));
    });
    on_next_modal([&](HWND box) {
        order.push_back(text_of(box));
        EXPECT_FALSE(IsWindowEnabled(find_window_by_text(u"Station"))) << "the box disables its owner";
        HWND no = find_window_by_text(u"いいえ", box);
        ASSERT_NE(no, nullptr);
        tap(no);
    });
    EXPECT_EQ(run_station(), IDOK);
    EXPECT_EQ(g_box_answer, IDNO);
    EXPECT_EQ(order, (std::vector<std::u16string>{u"Station", u"Confirm", u"back in Station"}));
}

// A box opened while another box is open (from a message the first box's loop dispatches).
LRESULT CALLBACK opener_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_APP) {
        *reinterpret_cast<int*>(lparam) = MessageBox(nullptr, u"Inner", u"Second", MB_OKCANCEL);
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

TEST_F(ModalAnswers, NestedBoxesAreAnsweredInOrder) {
    WNDCLASS wc{};
    wc.lpfnWndProc = opener_proc;
    wc.lpszClassName = u"TestkitOpener";
    RegisterClass(&wc);
    HWND opener =
        CreateWindowEx(0, u"TestkitOpener", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(opener, nullptr);
    int inner = 0;
    std::vector<std::u16string> captions;
    on_next_modal([&](HWND first) {
        captions.push_back(text_of(first));
        PostMessage(opener, WM_APP, 0, reinterpret_cast<LPARAM>(&inner));
        pump();
        EXPECT_EQ(inner, IDCANCEL) << "the inner box was answered before the outer one goes on";
        press(VK_RETURN);
    });
    on_next_modal([&](HWND second) {
        captions.push_back(text_of(second));
        tap(find_window_by_text(u"キャンセル", second));
    });
    EXPECT_EQ(MessageBox(nullptr, u"Outer", u"First", MB_YESNO), IDYES);
    EXPECT_EQ(inner, IDCANCEL);
    EXPECT_EQ(captions, (std::vector<std::u16string>{u"First", u"Second"}));
}

// A dialog whose first message, dispatched before its loop was ever idle, opens a box.
std::atomic<HWND> g_asking{nullptr};

INT_PTR CALLBACK asks_at_once_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        g_asking = dialog;
        PostMessage(dialog, WM_COMMAND, kAsk, 0);
        return TRUE;
    }
    return station_proc(dialog, message, wparam, lparam);
}

TEST_F(ModalAnswers, DialogThatOpenedABoxBeforeItsFirstIdleIsStillServed) {
    // The box's loop is newer and is answered first; the dialog, idle only after that, takes the
    // next answer. Cancelled from outside after a while instead of hanging when it does not.
    std::vector<std::u16string> order;
    on_next_modal([&](HWND box) {
        order.push_back(text_of(box));
        tap(find_window_by_text(u"はい", box));
    });
    on_next_modal([&](HWND d) {
        order.push_back(text_of(d));
        tap(GetDlgItem(d, IDOK));
    });
    std::atomic<bool> done{false};
    std::thread guard([&] {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (HWND d = g_asking.load(); !done && d != nullptr)
            PostMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    const INT_PTR result = DialogBoxIndirectParam(nullptr, &m_template, nullptr, asks_at_once_proc, 0);
    done = true;
    guard.join();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(g_box_answer, IDYES);
    EXPECT_EQ(order, (std::vector<std::u16string>{u"Confirm", u"Station"}));
}

TEST_F(ModalAnswers, UnansweredBoxInsideAnAnswerFailsTheTestAndEnds) {
    // Nothing on this thread could end the box (none queued, the queue forgotten, or its own
    // answer left it open): the answer below it waits for it to end.
    set_unanswered_modal_limit(std::chrono::milliseconds(200));
    enum class Inner { NoneQueued, Forgotten, LeftOpen };
    for (const Inner inner : {Inner::NoneQueued, Inner::Forgotten, Inner::LeftOpen}) {
        SCOPED_TRACE(static_cast<int>(inner));
        g_box_answer = 0;
        bool back = false;
        on_next_modal([&](HWND d) {
            if (inner == Inner::Forgotten)
                forget_pending_answers();
            if (inner == Inner::LeftOpen)
                on_next_modal([](HWND) {}); // returns with the box still open
            tap(GetDlgItem(d, kAsk));
            back = true;
            tap(GetDlgItem(d, IDOK));
        });
        INT_PTR result = 0;
        EXPECT_NONFATAL_FAILURE(result = run_station(), "Confirm | Save the station?");
        EXPECT_TRUE(back) << "the box was ended and the answer went on";
        EXPECT_EQ(g_box_answer, IDCANCEL);
        EXPECT_EQ(result, IDOK);
    }
}

TEST_F(ModalAnswers, UnansweredBoxInsideAnAnswerMayEndFromAnotherThread) {
    // A screen another thread ends in time (as a link's reply ends a wait screen) fails nothing.
    set_unanswered_modal_limit(std::chrono::seconds(20));
    std::thread closer;
    on_next_modal([&](HWND d) {
        closer = std::thread([] {
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            HWND box = nullptr;
            while (box == nullptr && std::chrono::steady_clock::now() < give_up) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                box = find_window_by_text(u"Confirm");
            }
            if (box != nullptr)
                PostMessage(box, WM_COMMAND, IDNO, 0);
        });
        tap(GetDlgItem(d, kAsk));
        tap(GetDlgItem(d, IDOK));
    });
    EXPECT_EQ(run_station(), IDOK);
    closer.join();
    EXPECT_EQ(g_box_answer, IDNO);
}

TEST_F(ModalAnswers, ConsecutiveBoxesTakeTheQueuedAnswersInOrder) {
    std::u16string first, second;
    answer_next_message_box(IDYES, &first);
    answer_next_message_box(IDCANCEL, nullptr, &second);
    EXPECT_EQ(MessageBox(nullptr, u"one", u"A", MB_YESNO), IDYES);
    EXPECT_EQ(MessageBox(nullptr, u"two", u"B", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(first, u"one");
    EXPECT_EQ(second, u"B");
    // With the queue used up, the next box shows and is answered by its own loop.
    on_next_modal([](HWND) { press(VK_RETURN); });
    EXPECT_EQ(MessageBox(nullptr, u"three", u"C", MB_OK), IDOK);
}

TEST_F(ModalAnswers, TeardownForgetsPendingAnswers) {
    bool stale_ran = false;
    answer_next_message_box(IDNO);
    on_next_modal([&](HWND) { stale_ran = true; });
    TearDown();
    SetUp();
    // Neither stale answer may take this box: it shows, and the fresh on_next_modal presses OK.
    HWND box = nullptr;
    on_next_modal([&](HWND b) {
        box = b;
        press(VK_RETURN);
    });
    EXPECT_EQ(MessageBox(nullptr, u"fresh", u"D", MB_OKCANCEL), IDOK);
    EXPECT_NE(box, nullptr);
    EXPECT_FALSE(stale_ran);
}

} // namespace
