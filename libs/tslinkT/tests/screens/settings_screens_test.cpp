// The settings screens headless: which record bytes each screen takes and gives back, and the
// distance-correction and angle screens' entries, checks and switches, with screenshots.

#include "libs/formkit/tests/full_screen_layout.h"
#include "libs/tslinkT/core/model_table.h"
#include "libs/tslinkT/screens/angle_set_dialog.h"
#include "libs/tslinkT/screens/dist_corr_dialog.h"
#include "libs/tslinkT/screens/hangle_set_dialog.h"
#include "libs/tslinkT/screens/settings_protocol.h"
#include "libs/tslinkT/screens/settings_screens_resource.h"
#include "libs/tslinkT/screens/video_resource.h"
#include "libs/tslinkT/tests/core/core_fixture.h"
#include "libs/tslinkT/tests/screens/screen_kit.h"
#include "libs/tslinkT/tslinkT_resource.h"

#include "platform/core/constants.h"
#include "platform/kernel/module.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/dlgtemplate.h"
#include "platform/user/focus.h"
#include "platform/user/user.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

namespace tscore_test {
namespace {

using namespace screen_kit;
using olza::testkit::find_control;
using olza::testkit::on_next_modal;
using olza::testkit::text_of;

// The source is filled with 0xAB and the target with 0, so each byte of the target shows whether
// it was copied. The rows of the table are indexed by screen number, 0 to 9: screen 4 owns the
// four bytes 136 to 139, screen 6 owns none, and screens 2, 8 and 9 share 188 to 255. A new
// settings screen needs a row here, since the loop indexes the table up to kSettingsScreens.
TEST(SettingsProtocol, EachScreenTakesAndGivesBackOnlyItsBytes) {
    // Inclusive byte ranges of the record per screen.
    const std::vector<std::vector<std::pair<int, int>>> expected = {
        {{0, 71}},    {{72, 87}},   {{88, 111}, {188, 255}},
        {{112, 135}}, {{136, 139}}, {{140, 163}},
        {},           {{164, 175}}, {{188, 255}},
        {{188, 255}},
    };
    TsCnfRecord from{};
    std::memset(&from, 0xAB, sizeof from);
    for (int n = 0; n < kSettingsScreens; ++n) {
        SCOPED_TRACE(n);
        TsCnfRecord to{};
        std::memset(&to, 0, sizeof to);
        CopySettingsBytes(n, from, to);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&to);
        for (int i = 0; i < 256; ++i) {
            bool inside = false;
            for (const auto& [a, b] : expected[static_cast<size_t>(n)])
                inside |= i >= a && i <= b;
            // Bytes outside the ranges matter as much as those inside: a copy one byte too long
            // would overwrite a setting that belongs to another screen. The assertion ends the
            // test at the first wrong byte.
            ASSERT_EQ(bytes[i], inside ? 0xAB : 0x00) << "byte " << i;
        }
    }
    TsCnfRecord to{};
    // 10 is the first number past the table. The temperature stands for the whole record here:
    // copied 0xAB bytes would not read as 0.0.
    CopySettingsBytes(10, from, to); // not a settings screen: nothing
    EXPECT_EQ(to.temperature, 0.0);
}

// An open library with an instrument that can report its pressure, but no connection: a test that
// needs one calls connect itself.
class DistCorr : public OpenLibraryTest {
protected:
    void SetUp() override {
        OpenLibraryTest::SetUp();
        m_core->Measure().capability1 = 0x1000; // the instrument reports its air pressure
    }
    // The three switches are on so that the fields behind them can be edited. 20.0 and 1013.25 are
    // also the values the screen restores when the atmospheric correction is switched off, so a
    // test of that restoring must start from others.
    static TsCnfRecord start_record() {
        TsCnfRecord r = DefaultCnfRecord();
        r.atmospheric_on = 1;
        r.scale_on = 1;
        r.projection_on = 1;
        r.curvature = 2;
        r.temperature = 20.0;
        r.pressure = 1013.25;
        return r;
    }
};

// An entry is rounded to the field's decimals first and checked against the range afterwards. So
// 70.04 becomes 70.0 and is kept, while 70.06 becomes 70.1, lies above 70 and gives way to the
// earlier 20.0; 499.999 becomes 500.00 and just gets in. Text that is no number counts as 0, which
// the temperature accepts.
TEST_F(DistCorr, EntriesAreRoundedAndKeptOnlyInsideTheirRange) {
    const Entry cases[] = {
        {IDC_DC_TEMPERATURE, u"70.04", u"70.0"},    {IDC_DC_TEMPERATURE, u"70.06", u"20.0"},
        {IDC_DC_TEMPERATURE, u"-70", u"-70.0"},     {IDC_DC_PRESSURE, u"499.999", u"500.00"},
        {IDC_DC_PRESSURE, u"1200.01", u"1013.25"},  {IDC_DC_SCALE_FACTOR, u"0.9999995", u"1.000000"},
        {IDC_DC_SCALE_FACTOR, u"1.3", u"1.000000"}, {IDC_DC_ELEVATION, u"9999.9994", u"9999.999"},
        {IDC_DC_ELEVATION, u"-10000", u"0.000"},    {IDC_DC_TEMPERATURE, u"abc", u"0.0"},
    };
    for (const auto& c : cases) {
        // The entry number is the distance of c from the start of the array, which works only
        // because the loop takes c by reference.
        SCOPED_TRACE(testing::Message() << "field " << c.id << ", entry " << (&c - cases));
        DistCorrDialog screen;
        screen.record = start_record();
        // Both fields get a known value, because a refused entry falls back to what the record
        // held: 1.3 to 1.000000 and -10000 to 0.000.
        screen.record.scale_factor = 1.0;
        screen.record.elevation = 0.0;
        EXPECT_EQ(run(screen,
                      [&](HWND dialog) {
                          // The value is taken when the focus leaves the field, so the text is
                          // compared after moving on to another control.
                          enter(dialog, c.id, c.typed, IDC_DC_AT_START);
                          EXPECT_EQ(text(dialog, c.id), c.shown);
                          SendMessage(dialog, WM_COMMAND, IDOK, 0);
                      }),
                  IDOK);
    }
}

// The record starts away from the defaults, at 31.5, 950.0 and 0.9996, so that each restored value
// is a visible change. The taps work as toggles on switches that start ticked.
TEST_F(DistCorr, SwitchesRestoreDefaultsAndTheConstantComesBack) {
    DistCorrDialog screen;
    screen.record = start_record();
    screen.record.temperature = 31.5;
    screen.record.pressure = 950.0;
    screen.record.scale_factor = 0.9996;
    on_next_modal([&](HWND dialog) {
        // No instrument: the correction shows "---" and the pressure button is shown but greyed.
        EXPECT_EQ(text_of(GetDlgItem(dialog, IDC_DC_PPM)), u"---");
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_DC_TAKE_PRESSURE)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_DC_TAKE_PRESSURE)));
        EXPECT_EQ(text_of(GetDlgItem(dialog, IDC_DC_REFRACTION)), u" 0.2  ");
        // Shown maximised, the rows use the screen's width and run down to above the status
        // bar (the bottom 80 of the 640 pixels).
        EXPECT_GT(right_share(dialog, IDC_DC_TAKE_PRESSURE), 0.9);
        EXPECT_GT(bottom_share(dialog, IDC_DC_AT_START), 0.7);
        EXPECT_LE(bottom_share(dialog, IDC_DC_AT_START), 560.0 / 640);
        olza::testkit::save_screenshot("tslinkT_distance_correction");
        // Switching the correction off puts both fields back to their defaults at once, not just
        // on OK, and greys them.
        olza::testkit::tap(GetDlgItem(dialog, IDC_DC_ATMOSPHERIC));
        EXPECT_EQ(text_of(GetDlgItem(dialog, IDC_DC_TEMPERATURE)), u"20.0");
        EXPECT_EQ(text_of(GetDlgItem(dialog, IDC_DC_PRESSURE)), u"1013.25");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_DC_TEMPERATURE)));
        olza::testkit::tap(GetDlgItem(dialog, IDC_DC_SCALE));
        EXPECT_EQ(text_of(GetDlgItem(dialog, IDC_DC_SCALE_FACTOR)), u"1.000000");
        // Unticking the curvature forgets the constant; ticking it again takes the first one.
        olza::testkit::tap(GetDlgItem(dialog, IDC_DC_CURVATURE));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_DC_REFRACTION)));
        // The constant was 0.2 before the switch was unticked. It does not return: the list starts
        // again at its first item, 0.133.
        olza::testkit::tap(GetDlgItem(dialog, IDC_DC_CURVATURE));
        EXPECT_EQ(text_of(GetDlgItem(dialog, IDC_DC_REFRACTION)), u" 0.133");
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(screen.DoModal(), IDOK);
    // OK stores the restored defaults together with the cleared switches, so the record keeps no
    // trace of 31.5, 950.0 or 0.9996. The curvature is stored as a code and not as the constant: 2
    // was shown as 0.2, and 3 stands for 0.133.
    EXPECT_EQ(screen.record.atmospheric_on, 0);
    EXPECT_EQ(screen.record.temperature, 20.0);
    EXPECT_EQ(screen.record.pressure, 1013.25);
    EXPECT_EQ(screen.record.scale_on, 0);
    EXPECT_EQ(screen.record.scale_factor, 1.0);
    EXPECT_EQ(screen.record.curvature, 3);
}

// A reported pressure goes through the same limits as a typed one. 1e-37 and 1300 fall outside and
// leave 1013.25 in place, and 500.0, exactly on the lower limit, is taken.
TEST_F(DistCorr, InstrumentPressureIsTakenOnlyInsideTheFieldRange) {
    connect(3);
    const struct {
        double reported, kept;
    } cases[] = {{1e-37, 1013.25}, {1005.5, 1005.5}, {1300.0, 1013.25}, {500.0, 500.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reported);
        // The reading is set before the screen opens and is fetched by the tap on the button; the
        // record itself still starts at 1013.25.
        m_core->Measure().sensor2 = c.reported;
        DistCorrDialog screen;
        screen.record = start_record();
        on_next_modal([&](HWND dialog) {
            // With an instrument connected the correction is a number, and the button that was
            // greyed without a connection can be used.
            EXPECT_NE(text_of(GetDlgItem(dialog, IDC_DC_PPM)), u"---");
            ASSERT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_DC_TAKE_PRESSURE)));
            olza::testkit::tap(GetDlgItem(dialog, IDC_DC_TAKE_PRESSURE));
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(screen.DoModal(), IDOK);
        EXPECT_EQ(screen.record.pressure, c.kept);
    }
}

// Follows one OK that fails and a second that succeeds on the same open screen. The library's
// record and the screen's copy hold different prism constants, -30 and 12, so the saved file shows
// which of them each byte came from.
TEST_F(DistCorr, AFailedSettingsWriteKeepsTheScreenOpenAndSaysSo) {
    const std::filesystem::path file = root() / "Disk/olzadata/tslink.cfg";
    std::filesystem::create_directories(file); // a folder where the file goes: the write fails
    CnfUpdate([](TsCnfRecord& r) { r.prism_constant = -30.0; });
    DistCorrDialog screen;
    screen.record = start_record();
    screen.record.prism_constant = 12.0; // not one of this screen's bytes
    // These are declared outside the script because they are filled while DoModal runs and checked
    // after the dialog is gone.
    std::u16string text, caption;
    bool stayed_open = false;
    on_next_modal([&](HWND dialog) {
        enter(dialog, IDC_DC_TEMPERATURE, u"31.5", IDC_DC_AT_START);
        // The answer to the message box has to be set up before OK is sent: SendMessage returns
        // only after the failed save has been reported and the box closed, so there is no later
        // moment to tap its button.
        olza::testkit::on_next_modal([&](HWND box) {
            text = olza::testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT));
            caption = olza::testkit::text_of(box);
            olza::testkit::tap(GetDlgItem(box, IDC_TMB_OK));
        });
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
        // Taken between the two OKs, since the second one closes the window and the question could
        // no longer be asked.
        stayed_open = IsWindow(dialog) && IsWindowVisible(dialog);
        // Once the file can be written, the same OK saves and closes.
        std::filesystem::remove(file);
        // The typed 31.5 is still in its field after the failure, so OK alone is enough and
        // nothing is entered again.
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(screen.DoModal(), IDOK);
    EXPECT_TRUE(stayed_open);
    EXPECT_EQ(text, u"設定を保存できませんでした。");
    EXPECT_EQ(caption, u"エラー");
    // The size is asserted before the copy below, which takes sizeof saved bytes from the string
    // and would read past the end of a shorter file.
    ASSERT_EQ(std::filesystem::file_size(file), 256u);
    TsCnfRecord saved{};
    std::string bytes = read_host(file);
    std::memcpy(&saved, bytes.data(), sizeof saved);
    EXPECT_EQ(saved.temperature, 31.5);
    // Only the screen's bytes come from the screen; the rest is the library's record.
    EXPECT_EQ(saved.prism_constant, -30.0);
}

// The stored number selects the list item on opening, and the chosen item's number goes back on
// OK: 2 is shown as 10 seconds, and choosing item 1 stores 1. The fixture is used here only for
// its open library.
TEST_F(DistCorr, AngleSettingsSelectTheStoredValuesAndStoreAChoice) {
    AngleSetDialog screen;
    screen.record = DefaultCnfRecord();
    screen.record.least_step = 2;
    on_next_modal([&](HWND dialog) {
        EXPECT_EQ(text_of(GetDlgItem(dialog, IDC_AS_VERTICAL_ZERO)), u"天頂０度");
        EXPECT_EQ(text_of(GetDlgItem(dialog, IDC_AS_LEAST_STEP)), u" 10秒");
        EXPECT_GT(right_share(dialog, IDC_AS_LEAST_STEP), 0.75); // wide lists on the maximised screen
        olza::testkit::save_screenshot("tslinkT_angle_settings");
        // Setting the selection by message sends no notice to the dialog, so choose adds the
        // CBN_SELCHANGE that a user's choice would cause.
        choose(dialog, IDC_AS_LEAST_STEP, 1);
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(screen.DoModal(), IDOK);
    EXPECT_EQ(screen.record.least_step, 1);
}

} // namespace
} // namespace tscore_test

namespace tscore_test {
namespace {

using HAngle = CoreTest;

// Three ways to give the angle, which is held in seconds throughout. The instrument's reading is
// 360061, that is 100 degrees, 1 minute and 1 second, and differs from both typed angles, so a
// result shows where it came from.
TEST_F(HAngle, TypedZeroAndHeldAngles) {
    TestStatusBar& status_bar = bar();
    // The library is opened on the test's status bar, which records the messages that the hold
    // button sends.
    open_library(status_bar.hwnd());
    m_core->Measure().ha = 3600 * 100 + 61; // the instrument reads 100-01-01
    struct Case {
        const char* what;
        std::function<void(HWND)> act;
        int32_t value;
        bool held;
    };
    const Case cases[] = {
        {"typed ddd.mmss",
         [](HWND d) {
             // The entry 12.3045 is read as 12 degrees, 30 minutes and 45 seconds, not as a
             // decimal fraction, and gives 45045. Moving the focus to the OK button only reformats
             // the field; the command sent afterwards closes the screen.
             enter(d, IDC_HA_VALUE, u"12.3045", IDOK);
             EXPECT_EQ(text_of(GetDlgItem(d, IDC_HA_VALUE)), u" 12-30-45");
             EXPECT_GT(right_share(d, IDOK), 0.9); // the buttons at the maximised screen's right
             olza::testkit::save_screenshot("tslinkT_hangle_typed");
             SendMessage(d, WM_COMMAND, IDOK, 0);
         },
         12 * 3600 + 30 * 60 + 45, false},
        {"zero closes at once",
         [](HWND d) {
             // The 45.0000 is there to be discarded: the zero button returns 0 and ends the dialog
             // without an OK.
             SetDlgItemText(d, IDC_HA_VALUE, u"45.0000");
             olza::testkit::tap(GetDlgItem(d, IDC_HA_ZERO));
         },
         0, false},
        {"held angle, the typed one ignored",
         [](HWND d) {
             // Holding turns the screen into another state: OK now reads as release, the held text
             // appears, and the zero button and the entry field can no longer be used.
             olza::testkit::tap(GetDlgItem(d, IDC_HA_HOLD));
             EXPECT_EQ(text_of(GetDlgItem(d, IDOK)), u"解除");
             EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_HA_HELD_TEXT)));
             EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_HA_ZERO)));
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_HA_VALUE)));
             olza::testkit::save_screenshot("tslinkT_hangle_held");
             // Setting the text by program works on a disabled field too. The result must still be
             // the held reading, so OK may not read the field in this state.
             SetDlgItemText(d, IDC_HA_VALUE, u"12.3045");
             olza::testkit::tap(GetDlgItem(d, IDOK));
         },
         3600 * 100 + 61, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The status bar serves all the cases, and the count below is meant for one of them.
        status_bar.messages.clear();
        HAngleSetDialog screen;
        on_next_modal(c.act);
        EXPECT_EQ(screen.DoModal(), IDOK);
        EXPECT_EQ(screen.value, c.value);
        EXPECT_EQ(screen.Held(), c.held);
        // Only holding involves the instrument, with a single message; a typed angle and zero are
        // handed back in value and send nothing.
        EXPECT_EQ(status_bar.messages.size(), c.held ? 1u : 0u);
        if (c.held) {
            EXPECT_EQ(status_bar.messages[0], (BarMessage{WM_INSTSCREEN, 13, 0}));
        }
    }
}

} // namespace
} // namespace tscore_test

namespace tscore_test {
namespace {

// The link library's screens are shown maximised: at the device's metrics each template spans the
// screen's width, a control reaches its right part, and every control ends above the instrument
// status strip.
TEST(SettingsLayout, MaximisedScreensSpanTheScreenAboveTheStatusBar) {
    const UINT ids[] = {IDD_DIST_CORR,    IDD_ANGLE_SET,     IDD_HANGLE_SET, IDD_TURN,       IDD_ROBOT_MODE,
                        IDD_POWER_OFF,    IDD_TARGET,        IDD_NON_PRISM,  IDD_GUIDE,      IDD_SEARCH_SET,
                        IDD_SEARCH_RANGE, IDD_RADIO_SET,     IDD_INST_SET,   IDD_PRISM_LIST, IDD_AIM_SET,
                        IDD_FOCUS_SET,    IDD_JPEG_SETTINGS, IDD_WAIT,       IDD_TILT,       IDD_SNAPSHOT};
    for (UINT id : ids) {
        SCOPED_TRACE(id);
        // A null name gives the module of the running program, so the templates are looked up in
        // the test's own resources and have to be linked into it.
        const olza::DialogTemplate* t = olza::find_dialog_template(GetModuleHandle(nullptr), id);
        // Asserted because the template is dereferenced next; a missing one ends the test with its
        // number in the trace.
        ASSERT_NE(t, nullptr);
        const auto extent = olza::formkit::screen_test::expect_spans_the_screen(*t);
        // The rightmost control must reach eight ninths of the template's width. The product is
        // formed first, since 8 / 9 alone would be 0 in whole numbers: a width of 180 asks for at
        // least 160.
        EXPECT_GE(extent.right, t->cx * 8 / 9);
    }
}

} // namespace
} // namespace tscore_test
