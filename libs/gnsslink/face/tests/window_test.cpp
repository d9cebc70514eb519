// The GNSS window headless: docking, icons by link state, the status lines, the suspend and the
// icon taps, with a screenshot of each link state.

#include "libs/gnsslink/face/tests/face_fixture.h"

#include "platform/core/constants.h"
#include "platform/core/utf.h"
#include "platform/device/power.h"
#include "platform/device/sound.h"
#include "platform/device/standins.h"
#include "platform/testkit/threads_at_rest.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <chrono>

namespace olza::gnss::face_test {
namespace {

using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

// Runs the GNSS window against a fake engine: a test fills engine.data, opens the window, and
// moves it on with steps, step messages or elapsed time, then reads the controls back. The data
// alone changes nothing on screen; a step or a message of kind 4 makes the window take it up.
// Steps that were run are read from engine.ran, notice codes from notices. The icons listed here
// depend on the receiver link, unlike the device battery, so they are enabled, emptied and
// disabled with it.
constexpr int kLinkIcons[] = {IDC_RECEIVER_BATTERY, IDC_RECEIVER_ICON, IDC_SAT_COUNT_ICON, IDC_ANTENNA_ICON};

// Opens no window of its own: the tests need different ports and modes, and some must set the
// battery or other state before the window exists.
class WindowTest : public FaceTest {};

TEST_F(WindowTest, WithoutAPortTheWindowDocksAndStaysIdle) {
    open_window(0);
    RECT own, client;
    // This rectangle is in screen coordinates and the next in the caller's client coordinates, so
    // comparing them relies on the caller's client area starting at the screen's origin.
    GetWindowRect(window->GetSafeHwnd(), &own);
    GetClientRect(caller, &client);
    EXPECT_EQ(own.bottom, client.bottom);
    EXPECT_EQ(own.left, 0);
    EXPECT_EQ(own.right - own.left, client.right);
    EXPECT_TRUE(IsWindowVisible(window->GetSafeHwnd()));
    tick(10);
    EXPECT_TRUE(engine.ran.empty()); // no tick timer
    EXPECT_TRUE(IsWindowEnabled(item(IDC_DEVICE_BATTERY)));
    for (int id : kLinkIcons)
        EXPECT_FALSE(IsWindowEnabled(item(id))) << id;
    // A rover shows the antenna, not the receiver.
    EXPECT_TRUE(IsWindowVisible(item(IDC_ANTENNA_ICON)));
    EXPECT_FALSE(IsWindowVisible(item(IDC_RECEIVER_ICON)));
    save_screenshot("gnsslink_window_idle");
}

TEST_F(WindowTest, IconsFollowTheLinkFromConnectingToReadyAndBack) {
    open_window(1, 1);
    engine.data.status_line1 = u"受信機接続中...";
    engine.data.status_line2 = u"COM1 9600bps";
    run_steps({}); // the first tick runs step 1
    EXPECT_EQ(engine.ran, std::vector<int>{1});
    // Kind 4 of the step message puts the engine's status texts into the two line controls.
    SendMessage(window->GetSafeHwnd(), kStepMessage, 4 * 256 + 0xFF, 0);
    EXPECT_EQ(text_of(item(IDC_STATUS_LINE1)), u"受信機接続中...");
    save_screenshot("gnsslink_window_connecting");

    FillReadyReceiver(engine.data);
    run_steps({14, 64, 66, 70});
    for (int id : kLinkIcons)
        EXPECT_TRUE(IsWindowEnabled(item(id))) << id;
    EXPECT_TRUE(IsWindowVisible(item(IDC_RECEIVER_ICON))); // a base shows its receiver
    EXPECT_EQ(window->Receiver().Text(), u"VX30-R");
    EXPECT_EQ(window->Receiver().Picture(), 3); // model byte 7
    EXPECT_EQ(window->ReceiverBattery().Text(), u"76");
    EXPECT_EQ(window->SatCount().Text(), u"7+4");
    EXPECT_EQ(window->SatCount().TextColour(), RGB(0, 0, 255));
    EXPECT_EQ(window->Antenna().Text(), u"1.565");
    // The ready steps leave the recording icon disabled; it answers to its own message, and its
    // value comes from a message of kind 7.
    EXPECT_FALSE(IsWindowEnabled(item(IDC_RECORDING_ICON)));
    SendMessage(window->GetSafeHwnd(), kRecordIconMessage, 1, 0);
    SendMessage(window->GetSafeHwnd(), kStepMessage, 7 * 256 + 1, 0);
    EXPECT_EQ(window->Recording().GetIconValue(), 1);
    SendMessage(window->GetSafeHwnd(), kStepMessage, 4 * 256 + 0xFF, 0);
    save_screenshot("gnsslink_window_ready");

    // Step 1 again (the link restarts): every link icon empty and disabled.
    run_steps({1});
    for (int id : kLinkIcons) {
        EXPECT_FALSE(IsWindowEnabled(item(id))) << id;
        EXPECT_EQ(text_of(item(id)), u"") << id;
    }
    EXPECT_FALSE(IsWindowEnabled(item(IDC_RECORDING_ICON)));
    EXPECT_EQ(window->Recording().GetIconValue(), 0);
}

TEST_F(WindowTest, ReadyStepsOfTheOtherProtocolsEnableSatellitesAndAntennaOnly) {
    open_window(1, 2);
    FillReadyReceiver(engine.data);
    engine.data.protocol_kind = 2;
    engine.data.satellite_count = 9;
    // These steps take the place of 64, 66 and 70 and enable two of the four link icons. The count
    // then reads as one number, not as a sum such as 7+4.
    run_steps({243, 244});
    EXPECT_TRUE(IsWindowEnabled(item(IDC_SAT_COUNT_ICON)));
    EXPECT_TRUE(IsWindowEnabled(item(IDC_ANTENNA_ICON)));
    EXPECT_FALSE(IsWindowEnabled(item(IDC_RECEIVER_BATTERY)));
    EXPECT_EQ(window->SatCount().Text(), u"9");
    EXPECT_EQ(window->RecvInfo().Options().GetItemCount(), 0); // no option report
}

TEST_F(WindowTest, IconsRepaintOnlyWhatChanged) {
    open_window();
    FillReadyReceiver(engine.data);
    run_steps({64, 66});
    BatteryIcon& battery = window->ReceiverBattery();
    // Taken after the ready steps, whose own painting must not count. The second of two equal
    // calls adds nothing, so the total rises by one and not two.
    const int paints = battery.Paints();
    battery.SetIconText(u"55");
    battery.SetIconText(u"55");
    EXPECT_EQ(battery.Paints(), paints + 1);
    ToggleIcon& recording = window->Recording();
    const int toggles = recording.Paints();
    recording.SetIconValue(1);
    recording.SetIconValue(1);
    EXPECT_EQ(recording.Paints(), toggles + 1);
    // The same count again paints nothing.
    window->SatCount().SetIconValue(4, 0);
    // Read only after a first call with the same values, since that one may still paint.
    const int counts = window->SatCount().Paints();
    window->SatCount().SetIconValue(4, 0);
    EXPECT_EQ(window->SatCount().Paints(), counts);
}

TEST_F(WindowTest, StatusLinesTakeTurnsEvery1500Ms) {
    open_window();
    engine.data.status_line1 = u"RTK=FIX";
    engine.data.status_line2 = u"AGE=1.0";
    SendMessage(window->GetSafeHwnd(), kStepMessage, 4 * 256 + 0, 0);
    EXPECT_TRUE(IsWindowVisible(item(IDC_STATUS_LINE1)));
    EXPECT_FALSE(IsWindowVisible(item(IDC_STATUS_LINE2)));
    // 1400 ms is just short of the change; the next 100 reach 1500, and a further 1500 bring the
    // first line back.
    testkit::advance(1400);
    EXPECT_TRUE(IsWindowVisible(item(IDC_STATUS_LINE1)));
    testkit::advance(100);
    EXPECT_FALSE(IsWindowVisible(item(IDC_STATUS_LINE1)));
    EXPECT_TRUE(IsWindowVisible(item(IDC_STATUS_LINE2)));
    EXPECT_EQ(text_of(item(IDC_STATUS_LINE2)), u"AGE=1.0");
    testkit::advance(1500);
    EXPECT_TRUE(IsWindowVisible(item(IDC_STATUS_LINE1)));
}

// The height and width a static text needs in its own font, wrapped at its own width.
SIZE needed(HWND text_control) {
    const std::u16string text = text_of(text_control);
    RECT client;
    GetClientRect(text_control, &client);
    HDC dc = GetDC(text_control);
    // A fresh DC holds the system font, so the control's own must be selected before measuring.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(text_control, WM_GETFONT, 0, 0)));
    RECT r{0, 0, client.right, 0};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(text_control, dc);
    EXPECT_EQ(r.bottom - r.top, 2 * tm.tmHeight) << "two lines, neither wrapped";
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// The width of an icon's text in the window's font, bold or not.
int text_width(HWND icon, const std::u16string& text, bool bold) {
    LOGFONT lf{};
    GetObject(reinterpret_cast<HFONT>(SendMessage(icon, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    if (bold)
        lf.lfWeight = FW_BOLD;
    HFONT font = CreateFontIndirect(&lf);
    HDC dc = GetDC(icon);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // The old font goes back first: a font must not be deleted while it is selected into a DC.
    SelectObject(dc, old);
    ReleaseDC(icon, dc);
    DeleteObject(font);
    return size.cx;
}

TEST_F(WindowTest, BothLinesOfEachStatusTextAreVisible) {
    open_window(1, 1);
    FillReadyReceiver(engine.data);
    // The widest texts the fix judgement writes: a precision over a class, a PDOP over a state.
    engine.data.status_line1 = u"PDOP=12.5\n完了まで推定99秒";
    engine.data.status_line2 = u"H=10.015m V=10.025m\nRTK=FLOAT";
    engine.data.first_count = 12;
    engine.data.second_count = 10;
    engine.data.antenna_height = 12.345f;
    run_steps({14, 64, 66, 70});
    // The icons' texts fit inside their buttons' frames.
    const struct {
        int id;
        std::u16string text;
        bool bold;
    } icons[] = {{IDC_SAT_COUNT_ICON, u"12+10", true},
                 {IDC_ANTENNA_ICON, u"12.345", false},
                 {IDC_RECEIVER_ICON, u"VX30", true}};
    for (const auto& icon : icons) {
        SCOPED_TRACE(icon.id);
        // Compares the first four characters only, as the receiver's full text, VX30-R, is longer
        // than the part measured here.
        EXPECT_TRUE(text_of(item(icon.id)).starts_with(icon.text.substr(0, 4)));
        RECT client;
        GetClientRect(item(icon.id), &client);
        // Four pixels of the client width are kept free for the frame.
        EXPECT_LE(text_width(item(icon.id), icon.text, icon.bold), client.right - 4);
    }
    SendMessage(window->GetSafeHwnd(), kStepMessage, 4 * 256 + 0xFF, 0);
    RECT strip;
    GetClientRect(window->GetSafeHwnd(), &strip);
    // Only one of the lines is visible at a time, but a hidden control keeps its text, font and
    // rectangle, so both can be measured.
    for (int id : {IDC_STATUS_LINE1, IDC_STATUS_LINE2}) {
        SCOPED_TRACE(id);
        HWND line = item(id);
        RECT own;
        GetWindowRect(line, &own);
        // Turns screen coordinates into the window's own; the count of 2 treats the RECT as its
        // two corner points.
        MapWindowPoints(nullptr, window->GetSafeHwnd(), reinterpret_cast<POINT*>(&own), 2);
        const SIZE size = needed(line);
        EXPECT_LE(size.cy, own.bottom - own.top);
        EXPECT_LE(size.cx, own.right - own.left);
        // Inside the strip, right of the icons.
        EXPECT_GE(own.top, 0);
        EXPECT_LE(own.bottom, strip.bottom);
        EXPECT_LE(own.right, strip.right);
        RECT icon;
        GetWindowRect(item(IDC_RECORDING_ICON), &icon);
        MapWindowPoints(nullptr, window->GetSafeHwnd(), reinterpret_cast<POINT*>(&icon), 2);
        EXPECT_GE(own.left, icon.right);
    }
    save_screenshot("gnsslink_window_two_lines");
    // Lets the second line take its turn, so that each text gets a screenshot.
    testkit::advance(kLineMs);
    save_screenshot("gnsslink_window_two_lines_second");
}

TEST_F(WindowTest, ASuspendWaitsForResumeAndPortThenStartsAtStep3) {
    open_window();
    FillReadyReceiver(engine.data);
    run_steps({64});
    // Kind 6 is the suspend: the engine is closed once, notice 1 goes out, and both lines show the
    // waiting text.
    SendMessage(window->GetSafeHwnd(), kStepMessage, 6 * 256, 0);
    EXPECT_EQ(engine.closed, 1);
    EXPECT_EQ(notices, std::vector<int>{1});
    EXPECT_EQ(text_of(item(IDC_STATUS_LINE1)), u"待機中...");
    EXPECT_EQ(text_of(item(IDC_STATUS_LINE2)), u"待機中...");
    for (int id : kLinkIcons)
        EXPECT_FALSE(IsWindowEnabled(item(id))) << id;
    save_screenshot("gnsslink_window_suspended");
    // Drops the steps from before the suspend, so that the final check sees only what runs after
    // it.
    engine.ran.clear();
    testkit::advance(3000);
    EXPECT_TRUE(engine.ran.empty()); // still asleep
    // Resume and port are waited for one after the other. The resume clears the waiting text
    // within a second, but no step runs until the port is back as well.
    engine.resumed = true;
    testkit::advance(1000);
    EXPECT_EQ(text_of(item(IDC_STATUS_LINE1)), u"");
    testkit::advance(3000);
    EXPECT_TRUE(engine.ran.empty()); // the port is not back yet
    engine.port_back = true;
    testkit::advance(3000);
    tick(2);
    // The link continues at step 3 and not at 1, where a new window begins.
    EXPECT_EQ(engine.ran, std::vector<int>{3});
}

TEST_F(WindowTest, FailedStepRestartsAndWarns) {
    open_window();
    engine.results[70] = -2;
    sound_log_clear();
    run_steps({70});
    // The first 1 is the window's normal start. Step 70 then returns -2, and the second 1 is the
    // restart it causes, with a single warning sound.
    EXPECT_EQ(engine.ran, (std::vector<int>{1, 70, 1}));
    const auto sounds = sound_log();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].number, IDW_WARNING);
    EXPECT_EQ(sounds[0].flag, 1);
}

TEST_F(WindowTest, IconTapsAndEnterOpenTheirDialogs) {
    open_window(1, 1);
    FillReadyReceiver(engine.data);
    run_steps({14, 64, 66, 70, 76});
    const struct {
        int icon;
        CWnd* dialog;
        const char* shot;
    } cases[] = {{IDC_RECEIVER_ICON, &window->RecvInfo(), "gnsslink_receiver_info"},
                 {IDC_RECEIVER_BATTERY, &window->RecvInfo(), nullptr},
                 {IDC_SAT_COUNT_ICON, &window->SatInfo(), "gnsslink_satellite_plot"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        tap(item(c.icon));
        ASSERT_TRUE(c.dialog->IsWindowVisible());
        if (c.shot != nullptr)
            save_screenshot(c.shot);
        // Cancel only hides the dialog. Its controls live on, which is why their texts can still
        // be read after the loop.
        SendMessage(c.dialog->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
        EXPECT_FALSE(c.dialog->IsWindowVisible());
    }
    EXPECT_EQ(testkit::text_of(dialog_item(window->RecvInfo(), IDC_RI_VERSION)), u"3.12");
    EXPECT_EQ(testkit::text_of(dialog_item(window->RecvInfo(), IDC_RI_MEMORY)), u"3072 / 4096 KB");
    EXPECT_EQ(testkit::text_of(dialog_item(window->RecvInfo(), IDC_RI_POWER)), u"76%");
    EXPECT_EQ(window->RecvInfo().Options().GetItemCount(), 17);
    // Every item and option shown whole at the screen's font ("RTCM入力Version" not cut).
    CListCtrl& options = window->RecvInfo().Options();
    for (int row = 0; row < options.GetItemCount(); ++row)
        for (int column = 0; column < 2; ++column) {
            const CString text = options.GetItemText(row, column);
            EXPECT_LE(options.GetStringWidth(text) + 6, options.GetColumnWidth(column))
                << to_utf8(std::u16string(text.GetString()));
        }
    // Enter on a focused icon is a tap.
    SetFocus(item(IDC_SAT_COUNT_ICON));
    // The loop left this dialog hidden, so it can be visible below only through the key press.
    testkit::press(VK_RETURN);
    EXPECT_TRUE(window->SatInfo().IsWindowVisible());
}

TEST_F(WindowTest, DeviceBatteryTapOpensThePowerApplet) {
    open_window(0);
    // Empties the request log first, so that the single entry expected below comes from this tap.
    device_requests_reset_for_tests();
    tap(item(IDC_DEVICE_BATTERY));
    // The applet opens on a thread of its own: its request is in the log once it is there and
    // every thread that was started is back in a wait or has ended.
    EXPECT_TRUE(testkit::wait_threads_at_rest([] { return !device_request_log().empty(); },
                                              std::chrono::seconds(60)));
    const std::vector<DeviceRequest> log = device_request_log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, DeviceRequest::Kind::Applet);
    EXPECT_EQ(log[0].detail, u"Power");
}

TEST_F(WindowTest, DeviceBatteryWithoutAReadingShowsNoInformation) {
    // Set before opening, because the window already shows a reading when it opens. Later changes
    // appear only after kDeviceBatteryMs has passed.
    set_battery(BATTERY_PERCENTAGE_UNKNOWN, false);
    open_window(0);
    EXPECT_EQ(window->DeviceBattery().Text(), u"");
    set_battery(40, false);
    testkit::advance(kDeviceBatteryMs);
    EXPECT_EQ(window->DeviceBattery().Text(), u"40");
    set_battery(40, true);
    testkit::advance(kDeviceBatteryMs);
    // The percentage is still 40; the second argument alone turns the text into -1.
    EXPECT_EQ(window->DeviceBattery().Text(), u"-1");
}

} // namespace
} // namespace olza::gnss::face_test
