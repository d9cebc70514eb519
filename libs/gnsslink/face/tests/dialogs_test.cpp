// The child dialogs of the GNSS window headless: masks, antenna, satellite detail, the
// satellite list and plot, with a screenshot of each.

#include "libs/gnsslink/face/antenna_dialog.h"
#include "libs/gnsslink/face/gdi_helpers.h"
#include "libs/gnsslink/face/sat_dialogs.h"
#include "libs/gnsslink/face/sky_plot.h"
#include "libs/gnsslink/face/tests/face_fixture.h"

#include "platform/core/constants.h"
#include "platform/core/utf.h"
#include "platform/device/play_sound.h"
#include "platform/device/sound.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/dib_canvas.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/edit.h"
#include "platform/user/dlglayout.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace olza::gnss::face_test {
namespace {

using testkit::press;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;
using testkit::type;

// Works the GNSS window and its child dialogs as a user would, with taps and typed text, over the
// fixture's engine, whose data the tests change directly. A test usually calls ready, adjusts the
// engine's data, opens a dialog and then compares control texts, engine fields and the notices
// sent to the caller. Changed satellites reach the dialogs when step 76 is run, so the order is
// edit, run the step, then look. The plot is also painted into bitmaps for comparison by pixel,
// and the last tests measure the layout.
class DialogsTest : public FaceTest {
protected:
    // The receiver's data is filled in after the window opens but before the steps run, so that
    // the steps find it.
    void ready(int engine_mode = 2) {
        open_window(1, engine_mode);
        FillReadyReceiver(engine.data);
        run_steps({14, 64, 66, 70, 76});
    }
    // Replaces an edit's text as the user would, then leaves it with Enter.
    void enter(CWnd& dialog, int id, std::u16string_view text) {
        HWND edit = dialog_item(dialog, id);
        SetFocus(edit);
        // Selecting everything lets a single Backspace empty the field, so an empty text can be
        // entered too. The focus has to be set first because the key presses go to the focused
        // control.
        SendMessage(edit, EM_SETSEL, 0, -1);
        press(VK_BACK);
        type(text);
        press(VK_RETURN);
    }
    // Counts message beeps in the whole log and passes over other sounds. The log is not cleared
    // here, so callers clear it first and then compare running totals.
    int beeps() {
        int count = 0;
        for (const SoundEvent& e : sound_log())
            count += e.kind == SoundEvent::Kind::MessageBeep;
        return count;
    }
};

TEST_F(DialogsTest, MaskValuesAreHeldToTheirRangesAndOkTellsTheCaller) {
    ready();
    // Set before the dialog is opened, so that it is there to be read when the fields are filled.
    engine.data.age_limit = 30;
    tap(item(IDC_SAT_COUNT_ICON));
    tap(dialog_item(window->SatInfo(), IDC_SI_MASK));
    MaskDialog& mask = window->Mask();
    ASSERT_TRUE(mask.IsWindowVisible());
    EXPECT_EQ(text_of(dialog_item(mask, IDC_MK_ELEVATION)), u"15");
    EXPECT_EQ(GetFocus(), dialog_item(mask, IDC_MK_ELEVATION));
    // All rows act on the same open dialog. They leave 90, 32, 0 and 12 in the fields, and the
    // steps below start from those values.
    const struct {
        int id;
        std::u16string typed, shown;
    } cases[] = {{IDC_MK_ELEVATION, u"95", u"90"},
                 {IDC_MK_SATS, u"3", u"4"},
                 {IDC_MK_SATS, u"33", u"32"},
                 {IDC_MK_AGE, u"", u"0"},
                 {IDC_MK_PDOP, u"12", u"12"}};
    for (const auto& c : cases) {
        enter(mask, c.id, c.typed);
        EXPECT_EQ(text_of(dialog_item(mask, c.id)), c.shown) << c.id;
    }
    // The loop left the age at 0; 30 is typed back so that the button's effect on it can be seen.
    enter(mask, IDC_MK_AGE, u"30");
    save_screenshot("gnsslink_mask_settings");
    tap(dialog_item(mask, IDC_MK_PUBLIC));
    EXPECT_EQ(text_of(dialog_item(mask, IDC_MK_ELEVATION)), u"15");
    EXPECT_EQ(text_of(dialog_item(mask, IDC_MK_AGE)), u"30");
    tap(dialog_item(mask, IDOK));
    EXPECT_FALSE(mask.IsWindowVisible());
    // None of the 90, 32 and 12 entered earlier survives the button: the masks sent hold 15, 7 and
    // 5, with the age still 30.
    EXPECT_EQ(engine.masks, (std::vector<int>{15, 7, 5, 30}));
    EXPECT_EQ(notices, std::vector<int>{21});
}

TEST_F(DialogsTest, MasksOfOtherProtocolsStartOnTheSatellites) {
    ready();
    engine.data.protocol_kind = 2;
    window->OpenChildDialog(IDD_MASK);
    EXPECT_FALSE(IsWindowEnabled(dialog_item(window->Mask(), IDC_MK_ELEVATION)));
    EXPECT_FALSE(IsWindowEnabled(dialog_item(window->Mask(), IDC_MK_PDOP_SPIN)));
    // The focus cannot start on the disabled elevation field, so it goes to the satellite count.
    EXPECT_EQ(GetFocus(), dialog_item(window->Mask(), IDC_MK_SATS));
}

TEST_F(DialogsTest, AntennaHeightsFromTheBottomWithTheTypesOffset) {
    ready();
    tap(item(IDC_ANTENNA_ICON));
    AntennaDialog& antenna = window->Antennas();
    ASSERT_TRUE(antenna.IsWindowVisible());
    EXPECT_EQ(text_of(dialog_item(antenna, IDC_AN_TYPE_NAME)), u"Velmar 50/40 Internal"); // type 97
    EXPECT_EQ(text_of(dialog_item(antenna, IDC_AN_OFFSET)), u"0.065");
    // With an offset known, the phase height is calculated from the bottom height, so its field is
    // closed to typing and the update button is offered.
    EXPECT_FALSE(IsWindowEnabled(dialog_item(antenna, IDC_AN_PHASE)));
    EXPECT_TRUE(IsWindowVisible(dialog_item(antenna, IDC_AN_UPDATE)));
    // Leaving the field turns 1.5 into 1.500. The update then adds the offset, 1.500 + 0.065 =
    // 1.565.
    enter(antenna, IDC_AN_BOTTOM, u"1.5");
    EXPECT_EQ(text_of(dialog_item(antenna, IDC_AN_BOTTOM)), u"1.500");
    tap(dialog_item(antenna, IDC_AN_UPDATE));
    EXPECT_EQ(text_of(dialog_item(antenna, IDC_AN_PHASE)), u"1.565");
    EXPECT_EQ(text_of(dialog_item(antenna, IDC_AN_BOTTOM)), u"1.500");
    // 9 + 0.065 is over the limit, so the phase height becomes 8.000 and the bottom field is
    // rewritten to 8.000 - 0.065 = 7.935 to match.
    enter(antenna, IDC_AN_BOTTOM, u"9");
    tap(dialog_item(antenna, IDC_AN_UPDATE));
    EXPECT_EQ(text_of(dialog_item(antenna, IDC_AN_PHASE)), u"8.000");
    EXPECT_EQ(text_of(dialog_item(antenna, IDC_AN_BOTTOM)), u"7.935");
    save_screenshot("gnsslink_antenna");
    // The update button is left alone here: had OK taken the phase height as it stood, the engine
    // would receive 8.0 instead of 1.565.
    enter(antenna, IDC_AN_BOTTOM, u"1.5");
    tap(dialog_item(antenna, IDOK)); // OK updates first
    EXPECT_EQ(notices, std::vector<int>{31});
    EXPECT_FLOAT_EQ(engine.data.antenna_height, 1.565f);
    EXPECT_EQ(engine.data.antenna_type, 97);
    EXPECT_EQ(window->Antenna().Text(), u"1.565");
}

TEST_F(DialogsTest, AntennaWithoutOffsetTakesThePhaseHeightTyped) {
    ready();
    engine.data.antenna_type = 4242; // not in the table: the first row, which has no offset
    window->OpenChildDialog(IDD_ANTENNA);
    AntennaDialog& antenna = window->Antennas();
    EXPECT_EQ(text_of(dialog_item(antenna, IDC_AN_OFFSET)), u"--- ");
    EXPECT_EQ(text_of(dialog_item(antenna, IDC_AN_BOTTOM)), u"--- ");
    EXPECT_FALSE(IsWindowEnabled(dialog_item(antenna, IDC_AN_BOTTOM)));
    EXPECT_FALSE(IsWindowVisible(dialog_item(antenna, IDC_AN_UPDATE)));
    // Without an offset the phase height is typed directly, and its limits apply as the field is
    // left: 12 comes down to 8.000 and -1 goes up to 0.000.
    enter(antenna, IDC_AN_PHASE, u"12");
    EXPECT_EQ(text_of(dialog_item(antenna, IDC_AN_PHASE)), u"8.000");
    enter(antenna, IDC_AN_PHASE, u"-1");
    EXPECT_EQ(text_of(dialog_item(antenna, IDC_AN_PHASE)), u"0.000");
    enter(antenna, IDC_AN_PHASE, u"2.345");
    tap(dialog_item(antenna, IDOK));
    // The dialog reports the first row's type 0, not the unknown 4242 it was opened with.
    EXPECT_EQ(antenna.Type(), 0);
    EXPECT_FLOAT_EQ(engine.data.antenna_height, 2.345f);
}

TEST_F(DialogsTest, BuiltInAntennaHidesTheTypeList) {
    ready();
    // The flag has to be set before the dialog opens. Only the list to choose from goes away; the
    // name of the type is still shown.
    engine.internal_antenna = true;
    window->OpenChildDialog(IDD_ANTENNA);
    EXPECT_FALSE(IsWindowVisible(dialog_item(window->Antennas(), IDC_AN_TYPE)));
    EXPECT_EQ(text_of(dialog_item(window->Antennas(), IDC_AN_TYPE_NAME)), u"Velmar 50/40 Internal");
    save_screenshot("gnsslink_antenna_built_in");
}

// Builds one record for the detail dialog. The third flag marks the satellite as disabled, and
// GLONASS gets channel -7 so that a negative number is shown.
TrackedSatellite tracked(int id, int system, int number, bool disabled = false) {
    TrackedSatellite s;
    s.id = id;
    s.system = system;
    s.number = number;
    s.channel = system == kGlonass ? -7 : 0;
    s.flags = {1, 0, static_cast<uint8_t>(disabled), 0, 1, 1, 0, 0, 0, 0};
    return s;
}

TEST_F(DialogsTest, DetailTypedNamesAndStepping) {
    ready();
    // GPS keys equal the satellite number, while GLONASS keys are 51 plus the number: 3 gives 54
    // and 24 gives 75.
    engine.data.tracked = {tracked(1, kGps, 1), tracked(7, kGps, 7), tracked(54, kGlonass, 3, true),
                           tracked(75, kGlonass, 24)};
    run_steps({76});
    window->OpenChildDialog(IDD_SAT_DETAIL);
    SatDetailDialog& detail = window->SatDetail();
    ASSERT_TRUE(detail.IsWindowVisible());
    EXPECT_EQ(detail.Current().id, 1); // nothing selected: from key 0 up
    sound_log_clear();
    // The beep counts are running totals. Lower-case names are accepted, and each of the last
    // three entries fails, adds one beep and leaves satellite 54 current.
    const struct {
        std::u16string typed;
        int key, beeps;
    } cases[] = {{u"g7", 7, 0}, {u"r3", 54, 0}, {u"r25", 54, 1}, {u"33", 54, 2}, {u"", 54, 3}};
    for (const auto& c : cases) {
        HWND edit = dialog_item(detail, IDC_SD_NAME);
        SetFocus(edit);
        SendMessage(edit, EM_SETSEL, 0, -1);
        press(VK_BACK);
        type(c.typed);
        press(VK_RETURN);
        EXPECT_EQ(detail.Current().id, c.key) << std::string(c.typed.begin(), c.typed.end());
        EXPECT_EQ(beeps(), c.beeps);
    }
    EXPECT_EQ(text_of(dialog_item(detail, IDC_SD_NAME)), u"R3");
    EXPECT_EQ(text_of(dialog_item(detail, IDC_SD_FDMA)), u"FDMA：");
    EXPECT_EQ(text_of(dialog_item(detail, IDC_SD_CHANNEL)), u"-7");
    EXPECT_EQ(text_of(dialog_item(detail, IDC_SD_ENABLE)), u"有効にする");
    save_screenshot("gnsslink_satellite_detail");
    // A name typed and left by a tap elsewhere comes back.
    SetWindowText(dialog_item(detail, IDC_SD_NAME), u"g9");
    // Moving the focus away without Enter does not look the name up, so g9 is dropped and the
    // current satellite's name returns.
    SetFocus(dialog_item(detail, IDC_SD_NEXT));
    EXPECT_EQ(text_of(dialog_item(detail, IDC_SD_NAME)), u"R3");
    // Next goes from 54 to 75 and then wraps round to 1; Prev wraps back from 1 to 75.
    tap(dialog_item(detail, IDC_SD_NEXT));
    EXPECT_EQ(detail.Current().id, 75);
    tap(dialog_item(detail, IDC_SD_NEXT));
    EXPECT_EQ(detail.Current().id, 1);
    tap(dialog_item(detail, IDC_SD_PREV));
    EXPECT_EQ(detail.Current().id, 75);
    // 1035 asks the receiver to enable a disabled satellite (5), to disable any other (4).
    for (int key : {54, 75}) {
        detail.FindSatellite(key);
        // Cleared so that the exact comparison below sees only what this tap starts. Key and
        // action are set by the tap itself, and the job runs during the ticks.
        engine.ran.clear();
        tap(dialog_item(detail, IDC_SD_ENABLE));
        EXPECT_EQ(engine.data.satellite_key, key);
        EXPECT_EQ(engine.data.satellite_action, key == 54 ? 5 : 4);
        tick(2);
        EXPECT_EQ(engine.ran, std::vector<int>{93});
    }
}

TEST_F(DialogsTest, DetailSteppingStopsAfterOneTurnWhenNoKeyFits) {
    ready();
    // The only satellite is one that stepping cannot land on. The search therefore has to end by
    // itself, with one beep for each tap and the current record left empty.
    engine.data.tracked = {tracked(80, kSbas, 120)};
    run_steps({76});
    window->OpenChildDialog(IDD_SAT_DETAIL);
    SatDetailDialog& detail = window->SatDetail();
    sound_log_clear();
    tap(dialog_item(detail, IDC_SD_NEXT));
    tap(dialog_item(detail, IDC_SD_PREV));
    EXPECT_EQ(beeps(), 2);
    EXPECT_EQ(detail.Current().number, 0);
    EXPECT_EQ(StepKey({tracked(80, kSbas, 120)}, 5, 1), std::nullopt);
    // The search goes a full turn and includes its starting key, so stepping on from 3 comes back
    // to 3.
    EXPECT_EQ(StepKey({tracked(3, kGps, 3)}, 3, 1), 3); // a single satellite is found again
}

std::vector<int> row_keys(CListCtrl& list) {
    // Each row carries its satellite's key as item data, so this gives the keys in the order the
    // rows are shown.
    std::vector<int> keys;
    for (int row = 0; row < list.GetItemCount(); ++row)
        keys.push_back(static_cast<int>(list.GetItemData(row)));
    return keys;
}

TEST_F(DialogsTest, ListKeepsTheSelectedSatelliteThroughInsertsAndDeletes) {
    ready();
    window->OpenChildDialog(IDD_SAT_INFO);
    tap(dialog_item(window->SatInfo(), IDC_SI_VIEW));
    CListCtrl& list = window->SatInfo().List();
    EXPECT_EQ(row_keys(list), (std::vector<int>{5, 12, 15, 54}));
    SelectKey(list, 15);
    EXPECT_EQ(list.GetItemText(2, 3), u"39.5");
    testkit::pump();
    save_screenshot("gnsslink_satellite_list");

    // A reference into the engine's data: the edits below change the engine at once, but the list
    // follows only when step 76 runs.
    auto& sats = engine.data.satellites;
    sats.erase(sats.begin()); // 5 sets
    sats.push_back(Satellite(2, kGps, 2, 10, 10));
    // 0x1005 is key 5 with a further bit set. Were it taken for satellite 5, the row just removed
    // would appear again.
    sats.push_back(Satellite(0x1005, kGps, 5, 10, 10)); // a stale mark is no satellite
    sats[1].signal[0] = 41.25;                          // 15 changes in place
    run_steps({76});
    EXPECT_EQ(row_keys(list), (std::vector<int>{2, 12, 15, 54}));
    // One row was deleted and one inserted above satellite 15, so the selection is checked by key
    // and not by row number alone.
    EXPECT_EQ(SelectedKey(list), 15);
    // 41.25 is held exactly in binary, and rounding that tie to one decimal gives 41.2, not 41.3.
    EXPECT_EQ(list.GetItemText(2, 3), u"41.2");
    EXPECT_EQ(list.GetItemState(2, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1)); // dual frequency
    EXPECT_EQ(list.GetItemState(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));

    // The vector now starts with 12 and 15, so the second element is the selected satellite. A
    // selected key of 0 stands for no selection, and 2, 12 and 54 remain as rows.
    sats.erase(sats.begin() + 1); // 15 sets: nothing stays selected
    run_steps({76});
    EXPECT_EQ(SelectedKey(list), 0);
    EXPECT_EQ(list.GetItemCount(), 3);
}

TEST_F(DialogsTest, PlotSoundsOnceForANewSatelliteAndHidesUncheckedSystems) {
    ready();
    engine.data.correction_flags = 0x40; // GLONASS tracked: its box can be ticked
    window->OpenChildDialog(IDD_SAT_INFO);
    SatInfoDialog& info = window->SatInfo();
    // Cleared after the dialog has opened, so that sounds from the first filling do not count.
    wave_log_clear();
    engine.data.satellites[0].azimuth += 5; // moving is no change
    run_steps({76});
    EXPECT_TRUE(wave_log().empty());
    engine.data.satellites.push_back(Satellite(20, kGps, 20, 200, 30));
    // The step runs twice on the same data: the first run finds satellite 20 new, the second
    // already knows it and must stay silent.
    run_steps({76, 76});
    const auto sounds = wave_log();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].name, u"#481");
    EXPECT_FALSE(sounds[0].wait);

    // Kept as a copy because its position is probed again after the plot has been updated.
    SatPlotEntry glonass;
    for (const SatPlotEntry& e : info.Plot().Entries())
        if (e.key == 54)
            glonass = e;
    ASSERT_EQ(glonass.key, 54);
    HWND plot = info.Plot().GetSafeHwnd();
    // Reads one pixel 9 below the satellite's centre, where its name is drawn. It is blue while
    // the GLONASS satellite is shown, so the same probe later tells whether it has gone.
    const auto below_name = [&] {
        HDC dc = GetDC(plot);
        const COLORREF c = GetPixel(dc, glonass.x, glonass.y + 9);
        ReleaseDC(plot, dc);
        return c;
    };
    EXPECT_EQ(below_name(), RGB(0, 0, 255));
    save_screenshot("gnsslink_satellite_plot_glonass");
    // Without GLONASS tracking the ticked box is cleared: its satellites leave the plot only.
    engine.data.correction_flags = 0;
    // Opening the dialog again applies the changed flags. The shown systems drop from both bits,
    // 3, to GPS alone, 1, while the list keeps its four first satellites and the added one.
    window->OpenChildDialog(IDD_SAT_INFO);
    EXPECT_EQ(info.Plot().options.shown_systems, 1);
    EXPECT_FALSE(IsWindowEnabled(dialog_item(info, IDC_SI_GLONASS)));
    EXPECT_NE(below_name(), RGB(0, 0, 255));
    EXPECT_EQ(info.List().GetItemCount(), 5);
    // A tap on the plot selects the satellite hit and switches to the plain style.
    POINT p{glonass.x, glonass.y};
    // Entry positions are relative to the plot, but the tap is given in screen coordinates.
    ClientToScreen(plot, &p);
    testkit::tap_at(p.x, p.y);
    EXPECT_EQ(SavedPlotOptions().plain, 1);
    EXPECT_EQ(SelectedKey(info.List()), 54);
    save_screenshot("gnsslink_satellite_plot_plain");
}

// The plot's pixels painted into a 32-bit DIB of its size.
std::vector<COLORREF> painted(SkyPlot& plot) {
    RECT client{};
    plot.GetClientRect(&client);
    test::DibCanvas canvas(client.right, client.bottom);
    plot.PaintSkyPlot(canvas.dc());
    return canvas.snapshot();
}

// The plot keeps its rings, axes and mask circle between paints and draws the satellites over
// them: after satellites move, the mask circle or the style change, a plot painted many times
// shows what a plot painted once shows.
TEST_F(DialogsTest, PlotKeptBackgroundPaintsAsAFreshPlot) {
    ready();
    // Makes the same twelve satellites for the same shift: nine GPS with keys 1 to 9 and three
    // GLONASS with keys 61 to 63. The remainders keep azimuth below 360 and elevation below 90;
    // for i = 10 and shift 1 they are 381 % 360 = 21 and 135 % 90 = 45.
    const auto sky = [](int shift) {
        std::vector<SatelliteRecord> sats;
        for (int i = 0; i < 12; ++i)
            sats.push_back(Satellite(i < 9 ? 1 + i : 52 + i, i < 9 ? kGps : kGlonass, i < 9 ? 1 + i : 1 + i,
                                     (i * 37 + shift * 11) % 360, (i * 13 + shift * 5) % 90));
        return sats;
    };
    // Each state differs visibly from the one before. A mask of -1 leaves the circle unset and is
    // used only before the first circle is drawn; later rows repeat the mask because each fresh
    // plot starts without one.
    const struct {
        const char* what;
        int shift, mask, plain;
        bool symbols;
        int systems;
    } states[] = {{"first paint", 0, -1, 0, false, 3},     {"satellites moved", 1, -1, 0, false, 3},
                  {"mask circle set", 1, 15, 0, false, 3}, {"moved again", 2, 15, 0, false, 3},
                  {"plain style", 2, 15, 1, false, 3},     {"coloured, symbols", 3, 15, 0, true, 3},
                  {"another mask", 3, 30, 0, true, 1},     {"discs again", 4, 30, 0, false, 3}};
    const auto set = [&](SkyPlot& plot, const auto& s) {
        plot.options.plain = s.plain;
        plot.options.symbols = s.symbols;
        plot.options.shown_systems = s.systems;
        if (s.mask >= 0)
            plot.SetMaskCircle(s.mask);
        plot.UpdateEntries(sky(s.shift));
    };
    SatInfoDialog kept;
    ASSERT_TRUE(kept.Create(IDD_SAT_INFO, nullptr));
    std::vector<COLORREF> before;
    for (const auto& s : states) {
        SCOPED_TRACE(s.what);
        SatInfoDialog fresh;
        ASSERT_TRUE(fresh.Create(IDD_SAT_INFO, nullptr));
        set(kept.Plot(), s);
        set(fresh.Plot(), s);
        // The sun's place depends on the time, and the kept plot was updated first. Updating it
        // again brings both to the same sun before their pixels are compared.
        if (kept.Plot().Sun().rays != fresh.Plot().Sun().rays) // the sun moved on in between
            kept.Plot().UpdateEntries(sky(s.shift));
        // All twelve entries stay even in the state that shows one system, so hiding a system
        // affects the painting and not the entries.
        ASSERT_EQ(kept.Plot().Entries().size(), 12u);
        const std::vector<COLORREF> again = painted(kept.Plot());
        // Proves that the new state changed the picture; otherwise a background kept too long
        // could pass unnoticed. In the first round the earlier picture is empty, so this holds at
        // once.
        EXPECT_NE(again, before);
        EXPECT_EQ(again, painted(fresh.Plot()));
        before = again;
        fresh.DestroyWindow();
    }
    kept.DestroyWindow();
}

// The five full-screen dialogs, shown maximised, fill the work area above the GNSS window, which
// is docked at the foot of the caller's screen over the work area above the instrument's strip:
// the template covers the client area under the caption to within one dialog unit, and every
// control lies inside it, so nothing lies under the GNSS window or the strip.
TEST_F(DialogsTest, FullScreenDialogsFillTheScreen) {
    // The strip has to be in place before the window opens, because the window docks above it: a
    // bottom edge of 560 leaves 80 of the screen's 640 rows.
    testkit::show_status_strip_stand_in();
    ready();
    RECT gnss{};
    window->GetWindowRect(&gnss);
    EXPECT_EQ(gnss.bottom, 560) << "docked at the foot of the caller's screen";
    const struct {
        int id;
        CWnd& dialog;
    } dialogs[] = {{IDD_RECV_INFO, window->RecvInfo()},
                   {IDD_SAT_INFO, window->SatInfo()},
                   {IDD_ANTENNA, window->Antennas()},
                   {IDD_MASK, window->Mask()},
                   {IDD_SAT_DETAIL, window->SatDetail()}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.id);
        window->OpenChildDialog(d.id);
        HWND h = d.dialog.GetSafeHwnd();
        ASSERT_TRUE(IsWindowVisible(h));
        // A rectangle of 4 by 8 dialog units maps to the width and height of one base unit in
        // pixels, which is the largest gap tolerated below.
        RECT frame{}, client{}, unit{0, 0, 4, 8};
        GetWindowRect(h, &frame);
        EXPECT_TRUE(frame.left == 0 && frame.top == 0 && frame.right == 480 && frame.bottom == gnss.top);
        GetClientRect(h, &client);
        MapDialogRect(h, &unit);
        const DialogTemplate* t = find_dialog_template(FaceModule(), static_cast<UINT>(d.id));
        ASSERT_NE(t, nullptr);
        RECT size{0, 0, t->cx, t->cy};
        MapDialogRect(h, &size);
        EXPECT_LE(size.right, client.right);
        EXPECT_LT(client.right - size.right, unit.right);
        EXPECT_LE(size.bottom, client.bottom);
        EXPECT_LT(client.bottom - size.bottom, unit.bottom);
        // Walks the direct children, hidden ones included, so controls that take turns in one
        // place are all measured.
        for (HWND c = GetWindow(h, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
            RECT r{};
            GetWindowRect(c, &r);
            EXPECT_LE(r.bottom, gnss.top) << GetDlgCtrlID(c);
            // Converts from screen to client coordinates; a RECT passes as two points, hence the
            // count of 2.
            MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&r), 2);
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= size.right && r.bottom <= size.bottom)
                << GetDlgCtrlID(c);
        }
        testkit::save_screenshot("gnsslink_full_screen_" + std::to_string(d.id));
        // Hidden again so that it does not cover the next dialog or its screenshot.
        d.dialog.ShowWindow(SW_HIDE);
    }
    // The plot's circle is 40 % of the plot's smaller side (its height, above the row of choices
    // over the GNSS window): two thirds of the screen's width.
    RECT plot{};
    window->SatInfo().Plot().GetClientRect(&plot);
    // The radius reaches 160 when the smaller side is 400: 400 * 8 / 10 = 320 across, two thirds
    // of 480.
    EXPECT_GE(std::min(plot.right, plot.bottom) * 8 / 10 / 2, 160);
}

// Every template of the library keeps the layout rules on the device's screen. Controls that take
// turns in one place are shown one at a time.
TEST(GnssLayout, TemplatesKeepTheLayoutRules) {
    // Tells whether two controls share a place by design. The pair matches in either order, since
    // the layout check may report the two either way round.
    const auto alternatives = [](int a, int b) {
        const std::pair<int, int> pairs[] = {{IDC_SI_PLOT, IDC_SI_LIST},
                                             {IDC_SI_GLONASS, IDC_SI_DETAIL},
                                             {IDC_STATUS_LINE1, IDC_STATUS_LINE2},
                                             {IDC_RECEIVER_ICON, IDC_ANTENNA_ICON}};
        for (auto [x, y] : pairs)
            if ((a == x && b == y) || (a == y && b == x))
                return true;
        return false;
    };
    auto templates = all_dialog_templates(FaceModule());
    // Without a minimum the loop would pass on an empty set of templates.
    EXPECT_GE(templates.size(), 8u);
    for (const DialogTemplate* t : templates) {
        SCOPED_TRACE(t->caption.empty() ? std::string("(no caption)") : to_utf8(t->caption));
        auto controls = t->controls();
        for (const LayoutProblem& p : check_dialog_layout(*t, dialog_base_units(*t), SIZE{480, 640})) {
            // Only overlaps between known alternatives are excused; another kind of problem with
            // the same two controls still fails. The problem's first and second are indices into
            // the control list.
            if (p.kind == LayoutProblem::Kind::overlap &&
                alternatives(controls[static_cast<size_t>(p.first)].id,
                             controls[static_cast<size_t>(p.second)].id))
                continue;
            ADD_FAILURE() << p.text;
        }
    }
}

// The satellite dialog's check boxes show their whole label beside the box, and the list's columns
// share out the list window's width (border and scroll bar included) in fourteenths.
TEST_F(DialogsTest, SatelliteChoicesAreReadableAndColumnsFollowTheWindowWidth) {
    ready();
    window->OpenChildDialog(IDD_SAT_INFO);
    SatInfoDialog& info = window->SatInfo();
    for (int id : {IDC_SI_NAMES, IDC_SI_GPS, IDC_SI_GLONASS}) {
        SCOPED_TRACE(id);
        HWND box = dialog_item(info, id);
        const std::u16string label = text_of(box);
        HDC dc = GetDC(box);
        // A window's device context starts with the default font, so the control's own font is
        // selected to measure the label as it is drawn.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(box, WM_GETFONT, 0, 0)));
        SIZE extent{};
        GetTextExtentPoint32(dc, label.c_str(), static_cast<int>(label.size()), &extent);
        SelectObject(dc, old);
        ReleaseDC(box, dc);
        RECT r{};
        GetClientRect(box, &r);
        EXPECT_LE(13 + 4 + extent.cx, r.right); // the box, the gap, the label
    }
    RECT glonass{}, mask{};
    GetWindowRect(dialog_item(info, IDC_SI_GLONASS), &glonass);
    GetWindowRect(dialog_item(info, IDC_SI_MASK), &mask);
    EXPECT_LT(glonass.right, mask.left);

    CListCtrl& list = info.List();
    RECT frame{};
    list.GetWindowRect(&frame);
    // The division is done once and its result multiplied, so rounding matters: for a width of 480
    // the unit is 34 and the last column 136, whereas 480 * 4 / 14 would give 137.
    const int unit = (frame.right - frame.left) / 14;
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(list.GetColumnWidth(c), (c == 6 ? 4 : 3) * unit) << c;
    tap(dialog_item(info, IDC_SI_VIEW));
    save_screenshot("gnsslink_satellite_list_full");
}

} // namespace
} // namespace olza::gnss::face_test
