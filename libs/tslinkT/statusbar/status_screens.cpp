// The electronic level and the wait screen as the status bar runs them: modal on the window's
// thread, fed with the instrument's tilt while open, closed by the command that ends the wait.

#include "libs/tslinkT/statusbar/status_screens.h"

#include "libs/tslinkT/core/inst_info.h"
#include "libs/tslinkT/statusbar/controller.h"
#include "libs/tslinkT/statusbar/inst_events.h"
#include "libs/tslinkT/statusbar/status_bar.h"

#include "platform/core/constants.h"
#include "platform/user/position.h"

void TsStatusBar::MakeScreens() {
    m_screen_objects = std::make_shared<TsStatusScreens>();
}

void TsStatusBar::RunLevelScreen() {
    if (!m_screen_objects || m_level_open)
        return;
    // The screens and the window may go while the screen runs (the host closing the library
    // from an event handler): the run keeps its screens and checks the window afterwards.
    const std::shared_ptr<TsStatusScreens> screens = m_screen_objects;
    const std::weak_ptr<bool> alive = m_alive;
    TiltDialog& level = screens->level;
    // The tilt as last reported (none since a connection or reset): a tilt alarm's level shows
    // the tilt that raised it at once.
    level.tilt_x = M().tilt1.get();
    level.tilt_y = M().tilt2.get();
    level.in_range = M().compensator_in_range.get() ? 1 : 0;
    level.compensator_on = Controller().compensator != 0 ? 1 : 0;
    m_level_open = true;
    ShowLines(); // the angle lines give way to dashes while the level shows
    ++m_screens_open;
    const int result = level.DoModal();
    if (alive.expired())
        return;
    --m_screens_open;
    m_level_open = false;
    TsController& c = Controller();
    if (result == 1 || result == 6) {
        c.compensator = result == 1 ? 1 : 0;
        SetCompensatorSwitch(c.compensator);
        m_queue.Append(12);
    }
    if (result == 1 || result == 2 || result == 6)
        AfterLevel();
    if (m_tilt_alarm) {
        m_tilt_alarm = false;
        Emit(kEvTiltAlarmClosed);
    }
    ShowLines();
}

void TsStatusBar::FeedLevelScreen(bool in_range) {
    if (!m_screen_objects || !m_level_open)
        return;
    TiltDialog& level = m_screen_objects->level;
    level.tilt_x = M().tilt1.get();
    level.tilt_y = M().tilt2.get();
    level.in_range = in_range ? 1 : 0;
    level.compensator_on = Controller().compensator != 0 ? 1 : 0;
    level.UpdateRangeText();
    level.Repaint();
}

void TsStatusBar::ConfirmLevelScreen() {
    if (m_screen_objects && m_level_open)
        m_screen_objects->level.OnOK();
}

void TsStatusBar::OpenWait(int mode, int target) {
    if (!m_screen_objects || m_wait_mode >= 0)
        return;
    // A turn or search may have ended before this posted request came: a screen opened now
    // would have nothing left to close it.
    auto pending = [&](uint16_t command) {
        return m_queue.Contains(command) || m_running_command == command;
    };
    if (mode == 1 && !pending(4) && !pending(5))
        return;
    if (mode == 2 && !pending(9)) {
        SearchClosed(1);
        return;
    }
    const std::shared_ptr<TsStatusScreens> screens = m_screen_objects;
    const std::weak_ptr<bool> alive = m_alive;
    WaitDialog& wait = screens->wait;
    wait.mode = mode;
    wait.target = target;
    m_wait_mode = mode;
    ++m_screens_open;
    const int result = wait.DoModal();
    if (alive.expired())
        return;
    m_wait_mode = -1;
    --m_screens_open;
    if (mode == 2)
        SearchClosed(result);
}

namespace {

// Ends a screen's modal run; it leaves the screen at once, its loop when the handler that
// closed it has returned.
void end_screen(CDialog& screen, int result) {
    screen.EndDialog(result);
    if (screen.m_hWnd)
        ::ShowWindow(screen.m_hWnd, SW_HIDE);
}

} // namespace

void TsStatusBar::CloseWaitScreen(int result) {
    if (m_wait_mode >= 0 && m_screen_objects)
        end_screen(m_screen_objects->wait, result);
}

void TsStatusBar::CloseScreens() {
    CloseWaitScreen(0);
    // Any result but OK, cancel and compensator off leaves out the after-level steps.
    if (m_level_open && m_screen_objects)
        end_screen(m_screen_objects->level, 0);
    // Every other library screen ends as cancelled, the innermost first: nothing it shows is
    // stored.
    for (auto it = m_open_screens.rbegin(); it != m_open_screens.rend(); ++it)
        if ((*it)->m_hWnd)
            end_screen(**it, IDCANCEL);
}

std::optional<INT_PTR> TsStatusBar::RunScreen(CDialog& screen) {
    const std::weak_ptr<bool> alive = m_alive;
    ++m_screens_open;
    m_open_screens.push_back(&screen);
    const INT_PTR result = screen.DoModal();
    if (alive.expired())
        return std::nullopt;
    std::erase(m_open_screens, &screen);
    --m_screens_open;
    return result;
}
