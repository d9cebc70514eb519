#pragma once
// Shared by the dialog tests: the test library with the templates, a dialog procedure that logs
// every message it sees (marked as the parent's) and hands it to the test, and a watchdog that
// ends a modal loop that would otherwise hang a failing test.

#include "platform/user/controls/tests/control_test.h"

#include "forms/resource.h"

#include "platform/kernel/module.h"
#include "platform/kernel/thread.h"

#include <atomic>
#include <functional>
#include <thread>

namespace olza::test {

// Answers a message by setting the result and returning true.
using DialogHook = std::function<bool(HWND, UINT, WPARAM, LPARAM, INT_PTR&)>;
void set_dialog_hook(DialogHook hook);
// Logs, then asks the hook; for a message the hook leaves, WM_INITDIALOG answers TRUE and
// everything else FALSE.
INT_PTR logging_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// The WM_COMMAND messages the dialog procedure got: (id, code) in order.
std::vector<std::pair<WORD, WORD>> dialog_commands(HWND dialog);

// Posts WM_QUIT to the thread after `limit_ms` of real time unless it is stopped first.
class Watchdog {
public:
    explicit Watchdog(int limit_ms = 10000);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    bool fired() const { return m_fired; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

class DialogTest : public ControlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    HWND modeless(int id);
    HWND item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
    int focus_id() { return GetDlgCtrlID(GetFocus()); }

    HMODULE m_forms = nullptr;
};

} // namespace olza::test
