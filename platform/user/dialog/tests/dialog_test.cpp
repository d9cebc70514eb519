/*
 * Runs the dialog tests' windows with a single dialog procedure that logs each wanted message and
 * then lets the current test's hook answer it. The hook is shared by all dialogs, so setup and
 * teardown both clear it. modeless() shows and pumps a new dialog before emptying the log, which
 * leaves a test only the messages it causes itself.
 */
#include "dialog_test.h"

#include <chrono>

namespace olza::test {
namespace {

DialogHook g_dialog_hook;

} // namespace

void set_dialog_hook(DialogHook hook) {
    g_dialog_hook = std::move(hook);
}

INT_PTR logging_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    MessageLog& log = MessageLog::get();
    if (log.wanted(dialog, message))
        log.add(Logged{dialog, message, sent | parent, wparam, lparam});
    if (g_dialog_hook) {
        // Calls a copy, so that a hook which replaces or clears the shared one while it runs does
        // not destroy itself.
        DialogHook hook = g_dialog_hook;
        INT_PTR r = 0;
        if (hook(dialog, message, wparam, lparam, r))
            return r;
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

std::vector<std::pair<WORD, WORD>> dialog_commands(HWND dialog) {
    std::vector<std::pair<WORD, WORD>> out;
    for (const Logged& l : MessageLog::get().entries())
        if (l.hwnd == dialog && l.message == WM_COMMAND)
            out.emplace_back(LOWORD(l.wp), HIWORD(l.wp));
    return out;
}

Watchdog::Watchdog(int limit_ms) {
    DWORD gui = GetCurrentThreadId();
    m_thread = std::thread([this, gui, limit_ms] {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
        while (!m_stop) {
            if (std::chrono::steady_clock::now() > end) {
                m_fired = true;
                PostThreadMessage(gui, WM_QUIT, 0, 0);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

Watchdog::~Watchdog() {
    // Must be set before the join, or the destructor would wait until the time limit and WM_QUIT
    // would be posted.
    m_stop = true;
    m_thread.join();
}

void DialogTest::SetUp() {
    ControlTest::SetUp();
    set_dialog_hook({});
    m_forms = LoadLibrary(u"dlgtest_forms");
    ASSERT_NE(m_forms, nullptr) << "the test library with the templates is missing";
}

void DialogTest::TearDown() {
    set_dialog_hook({});
    user_reset_for_tests();
    if (m_forms)
        FreeLibrary(m_forms);
    ControlTest::TearDown();
}

HWND DialogTest::modeless(int id) {
    HWND d = CreateDialogParam(m_forms, MAKEINTRESOURCE(id), m_parent, logging_dialog_proc, 0);
    EXPECT_NE(d, nullptr);
    MessageLog::get().mark_parent(d);
    ShowWindow(d, SW_SHOW);
    pump_dialog(d);
    MessageLog::get().clear();
    return d;
}

} // namespace olza::test
