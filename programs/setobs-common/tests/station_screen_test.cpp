// The station screen of both programs, headless with the fake instrument: the required fields
// in order, the ppm from the instrument, the running start time fixed at storing, the weather
// sent, the pressure taken on the measure command, delete and insert, the point scroll bar, the
// station limit and the grade of 351. Screenshots are saved.

#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/tests/instrument_screens_fixture.h"
#include "programs/setobs-common/tests/spur_work_fixture.h"

#include "common/records/setobs_records.h"
#include "libs/formkit/local_time.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/pointstore_resource.h"
#include "platform/core/format.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/utf.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/scrollbar.h"

#include <cstring>
#include <functional>
#include <memory>

namespace olza::setobs {
namespace {

using formkit::screen_test::enter_text;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

class SetObsStationScreen : public InstrumentScreens {
protected:
    // Station 1 stored on to observation, and the station screen on it again.
    void StationOneStoredAndBack() {
        ASSERT_NO_FATAL_FAILURE(ToStation());
        enter_text(Item(IDC_CS_HEIGHT), u"1.5");
        EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
        ASSERT_EQ(Stations().size(), 1u);
        tap(Item(IDC_BUTTON4)); // back from the observation screen
    }
};

TEST_F(SetObsStationScreen, NewStationRequiredFieldsInOrderThenStored) {
    ASSERT_NO_FATAL_FAILURE(ToStation());
    EXPECT_EQ(text_of(Item(IDC_TITLE)), u"図根点観測");
    EXPECT_EQ(text_of(Item(IDC_CS_STATION_NO)), u"1"); // the route's start
    EXPECT_EQ(text_of(Item(IDC_CS_SCALE)), u"0.999900");
    EXPECT_EQ(text_of(Item(IDC_CS_ELEVATION)), u"12.000");
    EXPECT_EQ(text_of(Item(IDC_CS_PPM)), u"2.0");
    EXPECT_EQ(text_of(Item(IDC_CS_END)), u"[--:--:--]");
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_BUTTON2)));
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_BUTTON3)));
    // The start time runs while the station is new.
    const std::u16string first = text_of(Item(IDC_CS_START));
    testkit::advance(2000);
    EXPECT_NE(text_of(Item(IDC_CS_START)), first);
    save_screenshot("ctrlobs_station_new");

    for (int id : {IDC_CS_SCALE, IDC_CS_ELEVATION, IDC_CS_TEMPERATURE, IDC_CS_PRESSURE, IDC_CS_STATION_NO,
                   IDC_CS_HEIGHT})
        enter_text(Item(id), u"");
    const struct {
        int field;
        const char16_t* text;
        const char16_t* message;
    } required[] = {
        {IDC_CS_SCALE, u"1.0001", u"縮尺係数を入力してください。"},
        {IDC_CS_ELEVATION, u"35.5", u"標高を入力してください。"},
        {IDC_CS_TEMPERATURE, u"20.5", u"気温を入力してください。"},
        {IDC_CS_PRESSURE, u"1000", u"気圧を入力してください。"},
        {IDC_CS_STATION_NO, u"1", u"器械点を入力してください。"},
        {IDC_CS_HEIGHT, u"1.456", u"器械高を入力してください。"},
    };
    for (const auto& r : required) {
        const auto box = TapExpectingBox(IDC_BUTTON5);
        EXPECT_EQ(box.text, r.message);
        EXPECT_EQ(box.caption, u"入力エラー");
        enter_text(Item(r.field), r.text);
    }
    EXPECT_TRUE(Stations().empty());
    // Leaving the weather fields works the ppm out through the instrument.
    EXPECT_EQ(text_of(Item(IDC_CS_PPM)), u"215.0"); // 20.5 * 10 + 1000 / 100 (the fake's formula)

    instrument->Mark();
    testkit::advance(3000);
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
    auto stored = Stations();
    ASSERT_EQ(stored.size(), 1u);
    const records::StationRecord& s = stored[0];
    EXPECT_EQ(s.kind, 2);
    EXPECT_EQ(s.stationPoint, 1);
    EXPECT_EQ(s.scale, 1.0001);
    EXPECT_EQ(s.elevation, 35.5);
    EXPECT_EQ(s.temperature, 20.5);
    EXPECT_EQ(s.pressure, 1000.0);
    EXPECT_EQ(s.ppm, 215.0);
    EXPECT_EQ(s.instrumentHeight, 1.456);
    uint16_t y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    formkit::SplitLocalTime(&y, &mo, &d, &h, &mi, &sec);
    EXPECT_EQ(std::vector<int>({s.date[0], s.date[1], s.date[2], s.start[0], s.start[1], s.start[2]}),
              std::vector<int>({y % 100, mo, d, h, mi, sec}));
    // The weather goes to the instrument with the correction on.
    EXPECT_EQ(instrument->Calls("SetCnfFactor"),
              (std::vector<std::string>{"SetCnfFactor 0 20.5000", "SetCnfFactor 1 1000.0000",
                                        "SetCnfFactor 3 215.0000"}));
    EXPECT_GE(JZaSearchNo(1), 0);

    // Back on the stored station from the observation screen: the times stay as stored.
    ASSERT_NE(Item(IDC_OB_HA), nullptr) << "the observation screen did not open";
    testkit::advance(5000);
    tap(Item(IDC_BUTTON4)); // the observation screen's first step goes back
    EXPECT_EQ(text_of(Item(IDC_CS_START)), format(u"[%02d:%02d:%02d]", h, mi, sec));
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_BUTTON2)));
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_BUTTON3)));
    EXPECT_EQ(GetFocus(), Item(IDC_BUTTON5));
    save_screenshot("ctrlobs_station_stored");
}

TEST_F(SetObsStationScreen, MeasureCommandTakesThePressureWithoutConnectionNoPpm) {
    ASSERT_NO_FATAL_FAILURE(ToStation());
    instrument->Set("dist13", 987.65);
    m_event(41, 0);
    EXPECT_EQ(text_of(Item(IDC_CS_PRESSURE)), u"987.65");
    EXPECT_EQ(text_of(Item(IDC_CS_PPM)), u"159.9"); // 15 * 10 + 9.8765
    EXPECT_EQ(GetFocus(), Item(IDC_CS_PRESSURE));
    // Other events, the correction off or an instrument that answers item 1: nothing.
    instrument->Set("dist13", 1111.0);
    m_event(40, 0);
    instrument->Set("status1", 1);
    m_event(41, 0);
    instrument->Set("status1", 0);
    instrument->Set("mode0", 0);
    m_event(41, 0);
    EXPECT_EQ(text_of(Item(IDC_CS_PRESSURE)), u"987.65");
    // Not connected: the label keeps its value and a new station stores ppm 0, nothing is sent.
    instrument->Set("status0", 0);
    enter_text(Item(IDC_CS_TEMPERATURE), u"30");
    EXPECT_EQ(text_of(Item(IDC_CS_PPM)), u"159.9");
    instrument->Mark();
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
    ASSERT_EQ(Stations().size(), 1u);
    EXPECT_EQ(Stations()[0].ppm, 0);
    EXPECT_TRUE(instrument->Calls("SetCnfFactor").empty());
}

TEST_F(SetObsStationScreen, InsertCancelAndDelete) {
    ASSERT_NO_FATAL_FAILURE(StationOneStoredAndBack());
    auto box = TapConfirming(IDC_BUTTON3);
    EXPECT_EQ(box.text, u"現在の器械点の前にデータを挿入します。よろしいですか？");
    EXPECT_EQ(box.caption, u"確認");
    // An inserted slot: 解除, and no way off the screen but storing or cancelling.
    EXPECT_EQ(text_of(Item(IDC_BUTTON2)), u"解除");
    for (int id : {IDC_BUTTON0, IDC_BUTTON1, IDC_BUTTON4})
        EXPECT_FALSE(IsWindowEnabled(Item(id))) << id;
    save_screenshot("ctrlobs_station_inserted");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON2).text, u""); // no question
    EXPECT_EQ(text_of(Item(IDC_CS_STATION_NO)), u"1");
    EXPECT_EQ(text_of(Item(IDC_BUTTON2)), u"削除");
    box = TapConfirming(IDC_BUTTON2);
    EXPECT_EQ(box.text,
              u"現在の器械点データを削除します。削除後はデータを戻す事はできません。よろしいですか？");
    EXPECT_TRUE(Stations().empty());
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_BUTTON2)));
}

TEST_F(SetObsStationScreen, ScrollBarStaysWithinThePointRange) {
    ASSERT_NO_FATAL_FAILURE(ToStation());
    const struct {
        const char16_t* no;
        const char16_t* name;
        int code;
        const char16_t* wantNo;
        const char16_t* wantName;
    } cases[] = {
        {u"5", u"T5", SB_LINEUP, u"6", u"T6"},     {u"5", u"T5", SB_LINEDOWN, u"4", u"T4"},
        {u"99999", u"", SB_LINEUP, u"99999", u""}, {u"1", u"", SB_LINEDOWN, u"1", u""},
        {u"9", u"A09", SB_LINEUP, u"10", u"A10"},  {u"7", u"T7", SB_THUMBTRACK, u"7", u"T7"},
    };
    for (const auto& c : cases) {
        enter_text(Item(IDC_CS_STATION_NO), c.no);
        enter_text(Item(IDC_CS_STATION_NAME), c.name);
        Scroll(IDC_CS_SCROLL, c.code);
        EXPECT_EQ(text_of(Item(IDC_CS_STATION_NO)), c.wantNo) << to_utf8(c.no);
        EXPECT_EQ(text_of(Item(IDC_CS_STATION_NAME)), c.wantName) << to_utf8(c.no);
    }
}

// The station point's own ways in: "器械点" asks for a point first, then opens the point's
// coordinate input with its height; a name left with Enter is stored in the coordinate list.
TEST_F(SetObsStationScreen, TheStationButtonAndANameLeftWithEnter) {
    ASSERT_NO_FATAL_FAILURE(ToStation());
    enter_text(Item(IDC_CS_STATION_NO), u"");
    const formkit::screen_test::Box empty = TapExpectingBox(IDC_CS_STATION_BUTTON);
    EXPECT_EQ(empty.text, u"器械点No/名称を入力してください。");
    EXPECT_EQ(empty.caption, u"確認");
    EXPECT_EQ(GetFocus(), Item(IDC_CS_STATION_NO));

    enter_text(Item(IDC_CS_STATION_NO), u"1");
    formkit::screen_test::type_into(Item(IDC_CS_STATION_NAME), u"ST1");
    formkit::screen_test::press_in_focus(VK_RETURN);
    const int record = JZaSearchNo(1);
    ASSERT_GE(record, 0) << "the pair was not stored";
    WCHAR name[64] = {};
    JZaGetName(record, name);
    std::u16string stored(name);
    stored.erase(stored.find_last_not_of(u' ') + 1); // the list pads names with blanks
    EXPECT_EQ(stored, u"ST1");

    std::u16string caption;
    bool height = false;
    formkit::screen_test::next_screen([&](HWND d) {
        caption = text_of(d);
        height = IsWindowVisible(GetDlgItem(d, IDC_ZA_Z)) != FALSE;
    });
    tap(Item(IDC_CS_STATION_BUTTON));
    EXPECT_EQ(caption, u"座標入力");
    EXPECT_TRUE(height);
}

// The station search from the station screen: the chosen station becomes the one the screen
// opens on next time; a new station after the search is prefilled from the last station it
// listed; a cancelled search shows the stored station again, edits dropped.
TEST_F(SetObsStationScreen, SearchChoosesTheStationAndPrefillsTheNextNewOne) {
    Start(351);
    enter_text(Item(IDC_WORK_NAME), u"W1");
    tap(Item(IDC_MENU1));
    ASSERT_NE(Item(IDC_SS_GRADE), nullptr) << "the station screen did not open";
    // Two stations, each stored and ended at once from the observation screen's 終了.
    const struct {
        const char16_t* no;
        int weather;
        const char16_t* temperature;
    } stations[] = {{u"7", 2, u"25"}, {u"8", 3, u"5"}};
    for (const auto& s : stations) {
        SendMessage(Item(IDC_SS_WEATHER), CB_SETCURSEL, static_cast<WPARAM>(s.weather), 0);
        enter_text(Item(IDC_SS_STATION_NO), s.no);
        enter_text(Item(IDC_SS_HEIGHT), u"1.3");
        enter_text(Item(IDC_SS_TEMPERATURE), s.temperature);
        EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
        ASSERT_NE(Item(IDC_KS_POINT_NO), nullptr) << "the observation screen did not open";
        tap(GetDlgItem(Screen(IDC_KS_POINT_NO), IDC_BUTTON1));
        ASSERT_NE(Item(IDC_SS_GRADE), nullptr) << "the station screen did not come back";
    }
    ASSERT_EQ(Stations().size(), 2u);

    // Search the first station.
    const auto search = [](const std::function<void(HWND)>& choose) {
        formkit::screen_test::next_screen(choose);
        tap(Item(IDC_BUTTON1));
        testkit::pump();
    };
    search([](HWND d) {
        HWND list = GetDlgItem(d, IDC_SSR_LIST);
        LVITEM state{};
        state.stateMask = LVIS_SELECTED;
        state.state = LVIS_SELECTED;
        SendMessage(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(text_of(Item(IDC_SS_STATION_NO)), u"7");
    // Off to the menu and back: the screen opens on the station chosen.
    tap(Item(IDC_BUTTON0));
    tap(Item(IDC_MENU1));
    ASSERT_NE(Item(IDC_SS_GRADE), nullptr);
    EXPECT_EQ(text_of(Item(IDC_SS_STATION_NO)), u"7");

    // A new station from the search takes the weather of the last station listed, not of the
    // station shown before.
    search([](HWND d) { tap(GetDlgItem(d, IDC_SSR_NEW)); });
    EXPECT_EQ(text_of(Item(IDC_SS_END)), u"[--:--:--]");
    EXPECT_EQ(SendMessage(Item(IDC_SS_WEATHER), CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(text_of(Item(IDC_SS_TEMPERATURE)), u"5.0");

    // A cancelled search shows the station again: what was typed meanwhile goes.
    enter_text(Item(IDC_SS_TEMPERATURE), u"30");
    search([](HWND d) { SendMessage(d, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(text_of(Item(IDC_SS_TEMPERATURE)), u"5.0");
}

// 図根点観測's own station search: its list and counter, and "新規器械点へ" to a new station after
// the last.
TEST_F(SetObsStationScreen, ControlPointSearchGoesToANewStation) {
    ASSERT_NO_FATAL_FAILURE(StationOneStoredAndBack());
    ASSERT_EQ(text_of(Item(IDC_CS_STATION_NO)), u"1");
    int rows = 0;
    std::u16string counter;
    bool enabled = false;
    formkit::screen_test::next_screen([&](HWND d) {
        rows = static_cast<int>(SendMessage(GetDlgItem(d, IDC_SR_LIST), LVM_GETITEMCOUNT, 0, 0));
        counter = text_of(GetDlgItem(d, IDC_SR_COUNTER));
        enabled = IsWindowEnabled(GetDlgItem(d, IDC_SR_NEW)) != FALSE;
        tap(GetDlgItem(d, IDC_SR_NEW));
    });
    tap(Item(IDC_BUTTON1));
    testkit::pump();
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(counter, u"  1/  1");
    EXPECT_TRUE(enabled);
    EXPECT_NE(text_of(Item(IDC_CS_STATION_NO)), u"1") << "still on the stored station";
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_BUTTON2))) << "a new station has nothing to delete";
    EXPECT_EQ(Stations().size(), 1u);
}

TEST_F(SetObsStationScreen, ProjectionProgramStoresTheGradeAndHasNoBack) {
    Start(351);
    enter_text(Item(IDC_WORK_NAME), u"W1");
    tap(Item(IDC_MENU1));
    ASSERT_NE(Item(IDC_SS_GRADE), nullptr) << "the station screen did not open";
    EXPECT_EQ(text_of(Item(IDC_TITLE)), u"突出点観測");
    EXPECT_EQ(text_of(Item(IDC_BUTTON4)), u"");
    tap(Item(IDC_BUTTON4)); // does nothing
    ASSERT_NE(Item(IDC_SS_GRADE), nullptr);
    SendMessage(Item(IDC_SS_GRADE), CB_SETCURSEL, 4, 0);
    SendMessage(Item(IDC_SS_WEATHER), CB_SETCURSEL, 2, 0);
    SendMessage(Item(IDC_SS_WIND), CB_SETCURSEL, 3, 0);
    enter_text(Item(IDC_SS_STATION_NO), u"7");
    enter_text(Item(IDC_SS_HEIGHT), u"1.3");
    save_screenshot("spurobs_station");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
    auto stored = Stations();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].kind, 0);
    EXPECT_EQ(stored[0].spurAccuracyClass, 4);
    EXPECT_EQ(stored[0].weather, 2);
    EXPECT_EQ(stored[0].wind, 3);
    EXPECT_EQ(stored[0].stationPoint, 7);
    EXPECT_EQ(stored[0].instrumentHeight, 1.3);
    // The record's bytes: grade at 88, end flag at 92.
    uint8_t bytes[104];
    std::memcpy(bytes, &stored[0], 104);
    EXPECT_EQ(bytes[88], 4);
    EXPECT_EQ(bytes[92], 0);
}

// 99 stations stored: a slot inserted before the first makes the hundredth entry, so it cannot be
// stored; cancelled, the station after the last is stored as the hundredth.
TEST_F(SetObsStationScreen, ASlotInsertedBeforeTheHundredthIsRefused) {
    std::vector<SpurStation> stations;
    for (int i = 0; i < 99; ++i)
        stations.push_back({100 + i, 0, {}, 0.9999});
    const int part = SpurWork(stations);
    ASSERT_NO_FATAL_FAILURE(Start(351, part));
    tap(Item(IDC_MENU1));
    ASSERT_NE(Item(IDC_SS_GRADE), nullptr) << "the station screen did not open";
    formkit::screen_test::next_screen([](HWND d) {
        formkit::screen_test::tap_row(GetDlgItem(d, IDC_SSR_LIST), 0);
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    tap(Item(IDC_BUTTON1)); // 検索: the first station
    testkit::forget_pending_answers();
    ASSERT_EQ(text_of(Item(IDC_SS_STATION_NO)), u"100");
    TapConfirming(IDC_BUTTON3);
    ASSERT_EQ(text_of(Item(IDC_BUTTON2)), u"解除");
    enter_text(Item(IDC_SS_STATION_NO), u"7");
    enter_text(Item(IDC_SS_HEIGHT), u"1.3");
    std::u16string text, caption;
    testkit::on_next_modal([&](HWND box) {
        text = formkit::screen_test::without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT)));
        caption = text_of(box);
        save_screenshot("spurobs_station_slot_over_the_limit");
        tap(GetDlgItem(box, IDC_TMB_OK));
    });
    tap(Item(IDC_BUTTON5));
    testkit::forget_pending_answers();
    EXPECT_EQ(text, u"最大器械点数の制限を超える為、登録できません。");
    EXPECT_EQ(caption, u"制限オーバー");
    ASSERT_NE(Item(IDC_SS_GRADE), nullptr) << "the screen stays";
    EXPECT_EQ(text_of(Item(IDC_BUTTON2)), u"解除");
    ASSERT_EQ(Stations(part).size(), 99u);
    EXPECT_EQ(Stations(part)[0].stationPoint, 100);

    // 解除, then a new station after the last: the hundredth.
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON2).text, u"");
    formkit::screen_test::next_screen([](HWND d) { tap(GetDlgItem(d, IDC_SSR_NEW)); });
    tap(Item(IDC_BUTTON1));
    testkit::forget_pending_answers();
    enter_text(Item(IDC_SS_STATION_NO), u"7");
    enter_text(Item(IDC_SS_HEIGHT), u"1.3");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
    const auto stored = Stations(part);
    ASSERT_EQ(stored.size(), 100u);
    EXPECT_EQ(stored[99].stationPoint, 7);
}

} // namespace
} // namespace olza::setobs
