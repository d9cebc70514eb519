#pragma once
// Shared by the tests of the controls and of the dialog manager: a fresh device, window layer
// and 480 x 640 screen per test, a plain parent window whose messages are logged, controls
// whose messages are logged, and input helpers.

#include "platform/testkit/message_log.h"

#include "platform/core/constants.h"
#include "platform/core/errors.h"
#include "platform/device/sound.h"
#include "platform/gdi/gdi.h"
#include "platform/screen/screen.h"
#include "platform/testkit/device_test.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/dialog/message_box.h"
#include "platform/user/testing.h"

#include <functional>
#include <string>
#include <vector>

namespace olza::test {

// Subclasses a control so that its messages go into the MessageLog (as sent) before its own
// procedure sees them.
void log_control(HWND control);

// What an application's loop does for a modeless dialog: IsDialogMessage first.
size_t pump_dialog(HWND dialog);

// Polls in real time until `done` holds (for other threads); false after `limit_ms`.
bool wait_for(const std::function<bool()>& done, int limit_ms = 5000);

// The notification codes the log holds for WM_COMMAND from control `id`, in order.
std::vector<WORD> notifications(int id);

class ControlTest : public testkit::DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Dispatches everything queued (without marking anything as posted in the log).
    static size_t pump() { return pump_until_idle(); }
    HWND make(const char16_t* cls, DWORD style, RECT r, int id, const char16_t* text = u"", DWORD ex = 0);
    void tap(int x, int y);
    void key(BYTE vk);
    void type(std::u16string_view text);
    static std::u16string text_of(HWND hwnd);

    HWND m_parent = nullptr;
};

} // namespace olza::test
