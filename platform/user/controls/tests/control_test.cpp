/*
 * Prepares a clean window layer for each control test, drives it with stylus, key and character
 * input, and turns what was logged into values to compare. The input helpers queue their events
 * and then pump, so the effects are complete when they return. A subclassed control passes through
 * logging_proc, which records a message and hands it to the procedure saved for that window. The
 * log is shared by the whole process, so it is cleared around each test.
 */
#include "control_test.h"

#include "platform/core/text.h"

#include <chrono>
#include <map>
#include <thread>

namespace olza::test {
namespace {

std::map<HWND, WNDPROC>& originals() {
    static std::map<HWND, WNDPROC> procs;
    return procs;
}

LRESULT logging_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    MessageLog& log = MessageLog::get();
    if (log.wanted(hwnd, message))
        log.add(Logged{hwnd, message, sent | (log.is_parent(hwnd) ? parent : 0u), wparam, lparam});
    // Fetched before the entry is erased: WM_NCDESTROY is the last message of a window, and it
    // must still reach the original procedure.
    WNDPROC proc = originals()[hwnd];
    if (message == WM_NCDESTROY)
        originals().erase(hwnd);
    return CallWindowProc(proc, hwnd, message, wparam, lparam);
}

} // namespace

void log_control(HWND control) {
    // Saved before the swap, since logging_proc looks it up for the very next message. Call this
    // once per control, or logging_proc would be saved as its own original.
    originals()[control] = reinterpret_cast<WNDPROC>(GetWindowLong(control, GWL_WNDPROC));
    SetWindowLong(control, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(logging_proc));
}

size_t pump_dialog(HWND dialog) {
    size_t n = 0;
    MSG m;
    while (n < 100000 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        ++n;
        if (IsDialogMessage(dialog, &m))
            continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return n;
}

bool wait_for(const std::function<bool()>& done, int limit_ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::vector<WORD> notifications(int id) {
    std::vector<WORD> codes;
    // The low word holds the control's id and the high word the code. A zero lParam marks a menu
    // or accelerator command, not a control.
    for (const Logged& l : MessageLog::get().entries())
        if (l.message == WM_COMMAND && LOWORD(l.wp) == id && l.lp != 0)
            codes.push_back(HIWORD(l.wp));
    return codes;
}

void ControlTest::SetUp() {
    DeviceTest::SetUp();
    register_test_classes();
    register_standard_controls();
    user_reset_for_tests();
    screen_reset_for_tests();
    sound_log_clear();
    MessageLog::get().reset();
    set_hook({});
    message_box_set_hook({});
    m_parent = CreateWindowEx(0, kLogClass, u"", WS_POPUP | WS_VISIBLE, 0, 0, 480, 640, nullptr, nullptr,
                              nullptr, nullptr);
    MessageLog::get().mark_parent(m_parent);
    pump();
    MessageLog::get().clear();
}

void ControlTest::TearDown() {
    // The hooks may refer to locals of the finished test body, so they go before the reset.
    set_hook({});
    message_box_set_hook({});
    user_reset_for_tests();
    MessageLog::get().reset();
    DeviceTest::TearDown();
}

HWND ControlTest::make(const char16_t* cls, DWORD style, RECT r, int id, const char16_t* text, DWORD ex) {
    HWND h = CreateWindowEx(ex, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, m_parent, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)),
                            nullptr, nullptr);
    EXPECT_NE(h, nullptr) << "cannot make a control of class " << std::string(cls, cls + wcslen(cls));
    return h;
}

void ControlTest::tap(int x, int y) {
    input_stylus_down(x, y);
    input_stylus_up(x, y);
    pump();
}

void ControlTest::key(BYTE vk) {
    input_key_down(vk);
    input_key_up(vk);
    pump();
}

void ControlTest::type(std::u16string_view text) {
    for (char16_t c : text)
        input_char(c);
    pump();
}

std::u16string ControlTest::text_of(HWND hwnd) {
    char16_t buffer[512];
    int n = GetWindowText(hwnd, buffer, 512);
    return std::u16string(buffer, static_cast<size_t>(n));
}

} // namespace olza::test
