// The GNSS link screens over "gpjoken.cfg": the RTK link's presets and pages, the receivers'
// signals, the DGPS protocol and its correction signal, the modem commands, and the NMEA output
// list with its port screen; sub-screens store on their own OK.

#include "utilities/setupedit/setupedit_resource.h"
#include "utilities/setupedit/tests/utility_fixture.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/write_error_box.h"
#include "platform/files/file_ops.h"
#include "platform/mfc/dialog.h"
#include "platform/screen/screen.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/commctrl/tab.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace olza::setupedit {
namespace {

using namespace formkit::screen_test;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

// The tab control paints its background in the screen's green, beside its tabs too.
void ExpectGreenTab(HWND screen, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(screen, id), &r);
    EXPECT_EQ(screen_pixel(r.right - 4, r.top + 3), 0xE6FFE6u);
}

std::array<int, 4> Radio(int kind) {
    std::array<int, 4> v{};
    GetRadioJkn(kind, &v[0], &v[1], &v[2], &v[3]);
    return v;
}

TEST_F(Utility, RtkLinkPresetsThePortsAndTheRoverCtsStaysOff) {
    SetRadioJkn(1, 3, 0, 0, 1);
    RunWith(104, [](HWND s) {
        EXPECT_EQ(text_of(s), u"RTK通信設定");
        EXPECT_EQ(text_of(item(s, IDC_GNSS_LINK)), u"RM-24");
        ExpectGreenTab(s, IDC_RTK_TAB);
        for (int id : {IDC_GNSS_PORT, IDC_GNSS_SPEED, IDC_GNSS_PARITY, IDC_GNSS_CTS, IDC_GNSS_CTS_LABEL})
            EXPECT_TRUE(Visible(s, id)) << id;
        for (int id :
             {IDC_GNSS_ROVER_PORT, IDC_GNSS_ROVER_SPEED, IDC_GNSS_NMEA, IDC_GNSS_PHONE_BOOK, IDC_GNSS_MODEM})
            EXPECT_FALSE(Visible(s, id)) << id;
        EXPECT_EQ(text_of(item(s, IDC_GNSS_PORT)), u"ポート2");
        EXPECT_EQ(text_of(item(s, IDC_GNSS_SPEED)), u"9600 bps");
        Choose(s, IDC_GNSS_SPEED, 0);
        Choose(s, IDC_GNSS_LINK, 1); // the phone
        EXPECT_EQ(text_of(item(s, IDC_GNSS_SPEED)), u"19200 bps");
        EXPECT_EQ(text_of(item(s, IDC_GNSS_ROVER_SPEED)), u"19200 bps");
        EXPECT_EQ(text_of(item(s, IDC_GNSS_ROVER_PARITY)), u"なし");
        EXPECT_EQ(text_of(item(s, IDC_GNSS_CTS)), u"する");
        EXPECT_TRUE(Visible(s, IDC_GNSS_PHONE_BOOK));
        EXPECT_TRUE(Visible(s, IDC_GNSS_MODEM));
        Choose(s, IDC_GNSS_LINK, 0);
        EXPECT_EQ(text_of(item(s, IDC_GNSS_SPEED)), u"9600 bps");
        EXPECT_EQ(text_of(item(s, IDC_GNSS_CTS)), u"しない");
        EXPECT_FALSE(Visible(s, IDC_GNSS_MODEM));
        Choose(s, IDC_GNSS_LINK, 1);
        // Another radio turns CTS off and leaves the speeds.
        Choose(s, IDC_GNSS_LINK, 2);
        EXPECT_EQ(text_of(item(s, IDC_GNSS_SPEED)), u"19200 bps");
        EXPECT_EQ(text_of(item(s, IDC_GNSS_CTS)), u"しない");
        Choose(s, IDC_GNSS_LINK, 1);
        TapTab(s, IDC_RTK_TAB, 1);
        for (int id : {IDC_GNSS_ROVER_PORT, IDC_GNSS_ROVER_SPEED, IDC_GNSS_ROVER_PARITY, IDC_GNSS_NMEA})
            EXPECT_TRUE(Visible(s, id)) << id;
        for (int id : {IDC_GNSS_PORT, IDC_GNSS_CTS, IDC_GNSS_CTS_LABEL})
            EXPECT_FALSE(Visible(s, id)) << id;
        EXPECT_EQ(text_of(item(s, IDC_GNSS_ROVER_PORT)), u"ポート3");
        save_screenshot("setupedit_rtk_rover");
        tap(item(s, IDOK));
    });
    EXPECT_EQ(GetGpsRadio(0), 1);
    EXPECT_EQ(Radio(0), (std::array<int, 4>{2, 4, 2, 1}));
    EXPECT_EQ(Radio(1), (std::array<int, 4>{3, 4, 2, 0}));
}

TEST_F(Utility, ReceiverSignalsStoreTheChannelBitsAndFormats) {
    SetGpsFormat(0, 3);
    SetGpsTrack(0, 1);
    RunWith(101, [](HWND s) {
        EXPECT_EQ(text_of(s), u"受信機信号設定");
        ExpectGreenTab(s, IDC_SIG_TAB);
        EXPECT_EQ(text_of(item(s, IDC_SIG_BASE_FORMAT)), u"RTCM 3.0");
        EXPECT_TRUE(checked(s, IDC_SIG_BASE_L2C));
        EXPECT_FALSE(checked(s, IDC_SIG_BASE_GLONASS));
        EXPECT_FALSE(Visible(s, IDC_SIG_ROVER_GLONASS));
        TapTab(s, IDC_SIG_TAB, 1);
        EXPECT_FALSE(Visible(s, IDC_SIG_BASE_L2C));
        EXPECT_EQ(text_of(item(s, IDC_SIG_ROVER_FORMAT)), u"CMR+");
        tap(item(s, IDC_SIG_ROVER_GLONASS));
        Choose(s, IDC_SIG_ROVER_FORMAT, 2);
        save_screenshot("setupedit_signals_rover");
        tap(item(s, IDOK));
    });
    EXPECT_EQ(GetGpsTrack(0), 1);
    EXPECT_EQ(GetGpsTrack(1), 2); // GLONASS alone on the rover
    EXPECT_EQ(GetGpsFormat(0), 3);
    EXPECT_EQ(GetGpsFormat(1), 2);
}

// Opens the screens behind the buttons in turn, from the screen s, and runs the script on the
// last; the screens on the way are cancelled.
void Through(HWND s, std::vector<int> buttons, const std::function<void(HWND)>& script) {
    if (buttons.empty())
        return script(s);
    const int button = buttons.front();
    buttons.erase(buttons.begin());
    next_screen([buttons, &script](HWND next) {
        Through(next, buttons, script);
        if (StillOpen(next))
            tap(item(next, IDCANCEL));
    });
    tap(item(s, button));
}

// A settings file the disk does not take leaves every GNSS screen open with the write error,
// and the next OK that the file takes closes it with the values stored.
TEST_F(Utility, ASettingsFileTheDiskRefusesKeepsEveryGnssScreenOpen) {
    const struct {
        const char* what;
        int item;
        std::vector<int> buttons;
        std::function<void(HWND)> edit;
        std::function<bool()> stored;
    } cases[] = {
        {"receiver signals",
         101,
         {},
         [](HWND s) { Choose(s, IDC_SIG_BASE_FORMAT, 2); },
         [] { return GetGpsFormat(0) == 2; }},
        {"RTK link",
         104,
         {},
         [](HWND s) { Choose(s, IDC_GNSS_LINK, 2); },
         [] { return GetGpsRadio(0) == 2; }},
        {"modem commands",
         104,
         {IDC_GNSS_MODEM},
         [](HWND s) { enter_text(item(s, IDC_MODEM_INIT), u"ATZ9"); },
         [] {
             WCHAR t[5][261] = {};
             int timeout = 0, transfer = 0;
             GetModemJkn(t[0], t[1], t[2], t[3], t[4], &timeout, &transfer);
             return std::u16string(t[0]) == u"ATZ9";
         }},
        {"VRS link",
         103,
         {},
         [](HWND s) { Choose(s, IDC_GNSS_LINK, 2); },
         [] { return GetGpsRadio(1) == 2; }},
        {"DGPS protocol",
         105,
         {},
         [](HWND s) { Choose(s, IDC_DGPS_PROTOCOL, 1); },
         [] { return GetDgpsProtcal() == 2; }},
        {"correction signal",
         105,
         {IDC_DGPS_CORRECTION},
         [](HWND s) { Choose(s, IDC_CORR_SIGNAL, 3); },
         [] {
             int port = 0, bps = 0, parity = 0, phone = 0, signal = 0;
             GetDgpsRadioJkn(&port, &bps, &parity, &phone, &signal);
             return signal == 3;
         }},
        {"NMEA output",
         105,
         {IDC_GNSS_NMEA},
         [](HWND s) { tap(item(s, IDC_NMEA_ON)); },
         [] {
             int count = 0;
             GetNMEACnt(&count);
             return count == 1;
         }},
        {"NMEA port",
         105,
         {IDC_GNSS_NMEA, IDC_NMEA_PORT},
         [](HWND s) { Choose(s, IDC_GNSS_STOP, 1); },
         [] {
             int output = 0, port = 0, bps = 0, length = 0, parity = 0, stop = 0, cts = 0;
             GetNMEAJkn(&output, &port, &bps, &length, &parity, &stop, &cts);
             return stop == 1;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetGpsRadio(0, 1);               // the phone: the RTK screen shows its modem button
        SetNMEAJkn(1, 2, 5, 1, 2, 0, 0); // output on: the port button is enabled
        SetDgpsProtcal(0);               // the DC format: the DGPS screen shows its buttons
        bool reached = false;
        RunWith(c.item, [&](HWND s) {
            Through(s, c.buttons, [&](HWND screen) {
                reached = true;
                c.edit(screen);
                Box box;
                answer_box(IDC_TMB_OK, &box);
                file_ops::inject({FileOp::write, 1, ENOSPC, 0});
                tap(item(screen, IDOK));
                file_ops::reset();
                EXPECT_EQ(box.caption, formkit::WriteErrorCaption());
                ASSERT_TRUE(StillOpen(screen));
                tap(item(screen, IDOK));
                EXPECT_FALSE(StillOpen(screen));
            });
            if (StillOpen(s))
                tap(item(s, IDCANCEL));
        });
        EXPECT_TRUE(reached);
        EXPECT_TRUE(c.stored());
    }
}

TEST_F(Utility, DgpsProtocolAndTheCorrectionSignalStoredOnTheirOwnOk) {
    SetDgpsProtcal(1); // not offered: shown and stored as the DC format
    SetDgpsRoverJkn(5, 0, 1, 1);
    RunWith(105, [](HWND s) {
        EXPECT_EQ(text_of(item(s, IDC_DGPS_PROTOCOL)), u"DCフォーマット");
        EXPECT_FALSE(IsWindowEnabled(item(s, IDC_GNSS_SPEED)));
        for (int id : {IDC_DGPS_CORRECTION, IDC_GNSS_NMEA, IDC_DGPS_AUTO_NOTE})
            EXPECT_TRUE(Visible(s, id)) << id;
        save_screenshot("setupedit_dgps_dc");
        // The correction signal screen stores on its own OK, whatever this screen does after.
        next_screen([](HWND c) {
            EXPECT_EQ(text_of(c), u"補正信号設定");
            EXPECT_EQ(text_of(item(c, IDC_CORR_SIGNAL)), u"VRS      ");
            EXPECT_TRUE(checked(c, IDC_CORR_PHONE));
            EXPECT_TRUE(Visible(c, IDC_GNSS_MODEM));
            tap(item(c, IDC_CORR_PHONE));
            EXPECT_FALSE(Visible(c, IDC_GNSS_MODEM));
            EXPECT_FALSE(Visible(c, IDC_GNSS_PHONE_BOOK));
            Choose(c, IDC_CORR_SIGNAL, 2);
            Choose(c, IDC_GNSS_PORT, 0);
            save_screenshot("setupedit_correction");
            tap(item(c, IDOK));
        });
        tap(item(s, IDC_DGPS_CORRECTION));
        Choose(s, IDC_DGPS_PROTOCOL, 1);
        EXPECT_TRUE(IsWindowEnabled(item(s, IDC_GNSS_SPEED)));
        for (int id : {IDC_DGPS_CORRECTION, IDC_GNSS_NMEA, IDC_DGPS_AUTO_NOTE})
            EXPECT_FALSE(Visible(s, id)) << id;
        tap(item(s, IDCANCEL));
    });
    int port = 0, bps = 0, parity = 0, phone = 0, signal = 0;
    GetDgpsRadioJkn(&port, &bps, &parity, &phone, &signal);
    EXPECT_EQ(port, 1);
    EXPECT_EQ(phone, 0);
    EXPECT_EQ(signal, 2);
    EXPECT_EQ(GetDgpsProtcal(), 1) << "the cancelled screen stored nothing";
    RunWith(105, [](HWND s) { tap(item(s, IDOK)); });
    EXPECT_EQ(GetDgpsProtcal(), 0);
    RunWith(105, [](HWND s) {
        Choose(s, IDC_DGPS_PROTOCOL, 1);
        EXPECT_EQ(text_of(item(s, IDC_GNSS_STOP)), u"2 bit");
        tap(item(s, IDOK));
    });
    EXPECT_EQ(GetDgpsProtcal(), 2);
    int length = 0, stop = 0;
    GetDgpsRoverJkn(&bps, &length, &parity, &stop);
    EXPECT_EQ(bps, 5);
    EXPECT_EQ(length, 1); // always eight bits
    EXPECT_EQ(parity, 1);
    EXPECT_EQ(stop, 1);
}

TEST_F(Utility, ModemCommandsNeedEveryFieldAndTheDefaultsLeaveTheTransferFlag) {
    SetModemJkn(u"AT&F", u"ATD", u"CONNECT", u"+++", u"ATH", 60, 1);
    RunWith(104, [](HWND s) {
        Choose(s, IDC_GNSS_LINK, 1);
        next_screen([](HWND m) {
            EXPECT_EQ(text_of(m), u"モデムコマンド設定");
            EXPECT_EQ(text_of(item(m, IDC_MODEM_INIT)), u"AT&F");
            EXPECT_FALSE(IsWindowEnabled(item(m, IDC_MODEM_ESCAPE)));
            EXPECT_TRUE(checked(m, IDC_MODEM_TRANSFER));
            enter_text(item(m, IDC_MODEM_HANGUP), u"");
            bool boxed = false;
            testkit::on_next_modal([&](HWND box) {
                boxed = true;
                end_if_open(box);
            });
            tap(item(m, IDOK));
            EXPECT_TRUE(StillOpen(m));
            EXPECT_FALSE(boxed) << "an empty command is refused without a word";
            testkit::forget_pending_answers();
            tap(item(m, IDC_MODEM_DEFAULTS));
            EXPECT_EQ(text_of(item(m, IDC_MODEM_HANGUP)), u"ATH0");
            EXPECT_EQ(text_of(item(m, IDC_MODEM_TIMEOUT)), u"45");
            EXPECT_TRUE(checked(m, IDC_MODEM_TRANSFER));
            save_screenshot("setupedit_modem");
            tap(item(m, IDOK));
        });
        tap(item(s, IDC_GNSS_MODEM));
        tap(item(s, IDCANCEL));
    });
    WCHAR t[5][261] = {};
    int timeout = 0, transfer = 0;
    GetModemJkn(t[0], t[1], t[2], t[3], t[4], &timeout, &transfer);
    EXPECT_EQ(std::u16string(t[0]), u"ATZ");
    EXPECT_EQ(std::u16string(t[1]), u"ATDT");
    EXPECT_EQ(std::u16string(t[2]), u"OK");
    EXPECT_EQ(std::u16string(t[3]), u"+++");
    EXPECT_EQ(std::u16string(t[4]), u"ATH0");
    EXPECT_EQ(timeout, 45);
    EXPECT_EQ(transfer, 1);
}

std::u16string Row(HWND list, int row) {
    return cell(list, row, 0) + u"/" + cell(list, row, 1);
}

// Opens the NMEA output screen from the RTK screen's rover page, runs the script there and
// cancels the RTK screen.
void WithNmeaOutput(std::function<void(HWND)> script) {
    next_screen([script = std::move(script)](HWND s) {
        TapTab(s, IDC_RTK_TAB, 1);
        next_screen(script);
        tap(item(s, IDC_GNSS_NMEA));
        tap(item(s, IDCANCEL));
    });
}

TEST_F(Utility, NmeaOutputAddsOrReplacesAndStoresTheList) {
    SetNMEAJkn(1, 2, 5, 1, 2, 0, 0);
    WithNmeaOutput([](HWND n) {
        EXPECT_EQ(text_of(n), u"NMEA出力設定");
        HWND list = item(n, IDC_NMEA_LIST);
        ASSERT_EQ(row_count(list), 1); // output on without entries: GGA at 1 Hz
        EXPECT_EQ(Row(list, 0), u"GGA/ 1 Hz ");
        Choose(n, IDC_NMEA_RATE, 1);
        tap(item(n, IDC_NMEA_ADD));
        ASSERT_EQ(row_count(list), 1);
        EXPECT_EQ(Row(list, 0), u"GGA/10 Hz ");
        Choose(n, IDC_NMEA_TYPE, 9);
        Choose(n, IDC_NMEA_RATE, 12);
        tap(item(n, IDC_NMEA_ADD));
        Choose(n, IDC_NMEA_TYPE, 4);
        tap(item(n, IDC_NMEA_ADD));
        ASSERT_EQ(row_count(list), 3);
        EXPECT_EQ(Row(list, 1), u"GSV/10 min");
        EXPECT_EQ(Row(list, 2), u"GST/10 min");
        EXPECT_EQ(GetFocus(), list);
        save_screenshot("setupedit_nmea_output");
        tap(item(n, IDOK));
    });
    EXPECT_EQ(Run(104), 0);
    int count = 0, type = 0, rate = 0;
    GetNMEACnt(&count);
    EXPECT_EQ(count, 3);
    const std::array<int, 2> stored[] = {{1, 2}, {10, 13}, {5, 13}};
    for (int i = 0; i < 3; ++i) {
        GetNMEAInf(i, &type, &rate);
        EXPECT_EQ((std::array<int, 2>{type, rate}), stored[i]) << i;
    }
    int output = 0, port = 0, bps = 0, length = 0, parity = 0, stop = 0, cts = 0;
    GetNMEAJkn(&output, &port, &bps, &length, &parity, &stop, &cts);
    EXPECT_EQ(output, 1);

    // All rows deleted with the output on: nothing is output, the old entries stay in the file.
    WithNmeaOutput([](HWND n) {
        HWND list = item(n, IDC_NMEA_LIST);
        EXPECT_EQ(row_count(list), 3);
        tap(item(n, IDC_NMEA_DELETE)); // no selection: nothing
        EXPECT_EQ(row_count(list), 3);
        while (row_count(list) > 0) {
            tap_row(list, 0);
            tap(item(n, IDC_NMEA_DELETE));
        }
        tap(item(n, IDOK));
    });
    EXPECT_EQ(Run(104), 0);
    GetNMEACnt(&count);
    EXPECT_EQ(count, 0);
    GetNMEAInf(2, &type, &rate);
    EXPECT_EQ(type, 5);
    GetNMEAJkn(&output, &port, &bps, &length, &parity, &stop, &cts);
    EXPECT_EQ(output, 0);
}

TEST_F(Utility, NmeaPortScreenWritesAtOnceAndOutlivesACancel) {
    WithNmeaOutput([](HWND n) {
        EXPECT_FALSE(checked(n, IDC_NMEA_ON));
        EXPECT_FALSE(IsWindowEnabled(item(n, IDC_NMEA_PORT)));
        tap(item(n, IDC_NMEA_ON));
        EXPECT_TRUE(IsWindowEnabled(item(n, IDC_NMEA_PORT)));
        next_screen([](HWND p) {
            EXPECT_EQ(text_of(p), u"NMEA通信設定");
            EXPECT_EQ(text_of(item(p, IDC_GNSS_PORT)), u"ポート2");
            EXPECT_EQ(text_of(item(p, IDC_GNSS_SPEED)), u"38400 bps");
            Choose(p, IDC_GNSS_PORT, 2);
            Choose(p, IDC_GNSS_SPEED, 7);
            Choose(p, IDC_GNSS_LENGTH, 0);
            Choose(p, IDC_GNSS_CTS, 1);
            save_screenshot("setupedit_nmea_comm");
            tap(item(p, IDOK));
        });
        tap(item(n, IDC_NMEA_PORT));
        tap(item(n, IDCANCEL));
    });
    EXPECT_EQ(Run(104), 0);
    int output = 0, port = 0, bps = 0, length = 0, parity = 0, stop = 0, cts = 0;
    GetNMEAJkn(&output, &port, &bps, &length, &parity, &stop, &cts);
    EXPECT_EQ(output, 0);
    EXPECT_EQ(port, 3);
    EXPECT_EQ(bps, 7);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(cts, 1);
    // Output on with an empty list stores 0 and 0.
    WithNmeaOutput([](HWND n) {
        tap(item(n, IDC_NMEA_ON));
        tap(item(n, IDOK));
    });
    EXPECT_EQ(Run(104), 0);
    int count = -1;
    GetNMEACnt(&count);
    GetNMEAJkn(&output, &port, &bps, &length, &parity, &stop, &cts);
    EXPECT_EQ(output, 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(port, 3) << "the port values written back as they stood";
}

// 電話帳, モデム設定 and NMEA出力設定 open their screens from every screen that shows them: the
// RTK link (the phone chosen; NMEA on the rover's page), the VRS link (the phone), and the DGPS
// correction signal (the phone ticked).
TEST_F(Utility, PhoneBookModemAndNmeaButtonsOpenTheirScreensWhereverTheyShow) {
    const std::pair<int, const char16_t*> phone{IDC_GNSS_PHONE_BOOK, u"電話帳登録"};
    const std::pair<int, const char16_t*> modem{IDC_GNSS_MODEM, u"モデムコマンド設定"};
    const std::pair<int, const char16_t*> nmea{IDC_GNSS_NMEA, u"NMEA出力設定"};
    const auto opens = [](HWND s, std::pair<int, const char16_t*> button) {
        SCOPED_TRACE(button.first);
        ASSERT_TRUE(Visible(s, button.first));
        std::u16string seen;
        next_screen([&seen](HWND sub) {
            seen = text_of(sub);
            tap(item(sub, IDCANCEL));
        });
        tap(item(s, button.first));
        EXPECT_EQ(seen, button.second);
        EXPECT_TRUE(IsWindowVisible(s)) << "the calling screen stays";
    };
    RunWith(104, [&](HWND s) {
        Choose(s, IDC_GNSS_LINK, 1);
        opens(s, phone);
        opens(s, modem);
        TapTab(s, IDC_RTK_TAB, 1);
        opens(s, nmea);
    });
    RunWith(103, [&](HWND s) {
        Choose(s, IDC_GNSS_LINK, 0);
        opens(s, phone);
        opens(s, modem);
        opens(s, nmea);
    });
    RunWith(105, [&](HWND s) {
        Choose(s, IDC_DGPS_PROTOCOL, 0);
        opens(s, nmea);
        next_screen([&](HWND correction) {
            EXPECT_EQ(text_of(correction), u"補正信号設定");
            if (!checked(correction, IDC_CORR_PHONE))
                tap(item(correction, IDC_CORR_PHONE));
            opens(correction, phone);
            opens(correction, modem);
            tap(item(correction, IDCANCEL));
        });
        tap(item(s, IDC_DGPS_CORRECTION));
    });
}

} // namespace
} // namespace olza::setupedit
