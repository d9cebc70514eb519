// The program as the main program drives it, headless and without an instrument: the entry
// points, the work selection, the station screen's required fields, typed observations through
// a whole first set into the second, and the refusals on the way. Screenshots are saved.

#include "programs/planeobs/planeobs_resource.h"
#include "programs/planeobs/sets_resource.h"
#include "programs/planeobs/tests/program_fixture.h"
#include "programs/planeobs/tests/stored_records.h"
#include "programs/planeobs/views_resource.h"

#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"
#include "programs/setobs-common/tests/fake_instrument/wait_cursor_hold.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/full_screen_layout.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/tests/records_per_number.h"
#include "outside/VIGILANC/vigilanc.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/format.h"
#include "platform/core/utf.h"
#include "platform/files/file_ops.h"
#include "platform/kernel/module.h"
#include "platform/testkit/screen_layout.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace olza::planeobs {
namespace {

using namespace formkit::screen_test;
using testkit::find_control;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

class ProgramScreens : public ProgramTest {
protected:
    // The live screen: the top-level window holding the control.
    static HWND Screen(int control) {
        HWND c = find_control(nullptr, control);
        return c ? GetParent(c) : nullptr;
    }
    // Taps the button and answers the box it opens with OK, noting its text.
    static std::u16string TapExpectingBox(int button) {
        Box seen;
        answer_box(IDC_TMB_OK, &seen);
        tap(Item(button));
        testkit::forget_pending_answers();
        return seen.text;
    }
    // Taps the button where no box may come; one that comes anyway fails the test and is closed.
    static void TapExpectingNoBox(int button) {
        std::u16string text = TapExpectingBox(button);
        EXPECT_EQ(text, u"") << "an unexpected box";
    }
    static void SetDistances(bool on) {
        if (checked(Screen(IDC_MEASURE_DISTANCE), IDC_MEASURE_DISTANCE) != on)
            tap(Item(IDC_MEASURE_DISTANCE));
    }
    void ToStationScreen() {
        Start();
        enter_text(Item(IDC_WORK_NAME), u"W1");
        tap(Item(IDC_TO_OBSERVATION));
        ASSERT_NE(Item(IDC_STATION_NO), nullptr);
    }
    void StoreStation() {
        ToStationScreen();
        enter_text(Item(IDC_SCALE), u"1.0");
        enter_text(Item(IDC_STATION_NO), u"1");
        enter_text(Item(IDC_INSTRUMENT_HEIGHT), u"1.5");
        tap(Item(IDC_BUTTON5));
        ASSERT_NE(Item(IDC_HA), nullptr) << "the observation screen did not open";
    }
    // Types one observation and records it with the record button.
    void TypeObservation(const char16_t* no, const char16_t* ha, const char16_t* va) {
        enter_text(Item(IDC_POINT_NO), no);
        enter_text(Item(IDC_HA), ha);
        enter_text(Item(IDC_VA), va);
    }
    // Types one observation without distances and records it.
    void RecordTyped(const char16_t* no, const char16_t* ha, const char16_t* va) {
        SetDistances(false);
        TypeObservation(no, ha, va);
        TapExpectingNoBox(IDC_BUTTON5);
    }
    static std::vector<ObservationRecord> Stored() { return StoredObservations(); }
};

TEST_F(ProgramScreens, RestrictedModeTitleEndAndSettingsOfProgram31) {
    Start(30);
    ASSERT_NE(Item(IDC_TO_OBSERVATION), nullptr);
    EXPECT_EQ(text_of(Item(IDC_TITLE)), u"平面観測");
    save_screenshot("planeobs_work_select");
    tap(Item(IDC_BUTTON0));
    EXPECT_TRUE(EndRequested());
    m_exit();
    m_started = false;
    WCHAR text[260];
    EXPECT_EQ(GetAppJkn(31, u"Type", text), 0);
    EXPECT_EQ(GetAppJkn(30, u"Type", text), 1);
    EXPECT_EQ(m_event(41, 0), 0); // after the exit: dropped
}

TEST_F(ProgramScreens, FailedFirstSaveOpensNothing) {
    for (int n = 1; n <= 999; ++n)
        ASSERT_EQ(JDbPart0add(0, n, u"other", 40, u"x", 0), 0);
    Start();
    enter_text(Item(IDC_WORK_NAME), u"W1");
    EXPECT_EQ(TapExpectingBox(IDC_TO_OBSERVATION),
              u"データを書き込む事ができませんでした。本機のメモリ残量を確認してください。");
    EXPECT_TRUE(EndRequested());
    EXPECT_EQ(Item(IDC_STATION_NO), nullptr);
}

TEST_F(ProgramScreens, StationRequiredFieldsInOrder) {
    ToStationScreen();
    save_screenshot("planeobs_station_new");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5), u"縮尺係数を入力してください。");
    enter_text(Item(IDC_SCALE), u"1.0");
    enter_text(Item(IDC_ELEVATION), u"");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5), u"標高を入力してください。");
    enter_text(Item(IDC_ELEVATION), u"12.5");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5), u"器械点を入力してください。");
    enter_text(Item(IDC_STATION_NO), u"1");
    enter_text(Item(IDC_INSTRUMENT_HEIGHT), u"");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5), u"器械高を入力してください。");
    enter_text(Item(IDC_INSTRUMENT_HEIGHT), u"1.5");
    tap(Item(IDC_BUTTON5));
    ASSERT_NE(Item(IDC_HA), nullptr);
    // Without an instrument the station keeps ppm 0.
    WorkRecord w;
    int part = 0;
    ASSERT_EQ(JDbPart0first(&part, 31), 0);
    w.Open(31, u"", part);
    StationRecord st;
    ASSERT_EQ(w.ReadStation(0, &st), 1);
    EXPECT_EQ(st.stationPoint, 1);
    EXPECT_EQ(st.elevation, 12.5);
    EXPECT_EQ(st.instrumentHeight, 1.5);
    EXPECT_EQ(st.ppm, 0.0);
}

TEST_F(ProgramScreens, StationNameTypedIsStoredOnLeaving) {
    ASSERT_GE(JZaAppendNoName(7, u"K7"), 0);
    ToStationScreen();
    auto nameOf = [](int number) {
        WCHAR name[64] = {};
        const int record = JZaSearchNo(number);
        if (record < 0 || JZaGetName(record, name) != 0)
            return std::u16string(u"(none)");
        std::u16string text(name);
        return text.erase(text.find_last_not_of(u' ') + 1); // the store pads names
    };
    // A new point, and a stored one renamed; each is in the list once the name is left.
    const std::pair<const char16_t*, const char16_t*> cases[] = {{u"5", u"K5"}, {u"7", u"K7B"}};
    for (auto [number, name] : cases) {
        type_into(Item(IDC_STATION_NO), number);
        type_into(Item(IDC_STATION_NAME), name);
        focus(Item(IDC_INSTRUMENT_HEIGHT));
        EXPECT_EQ(nameOf(std::stoi(to_utf8(number))), name);
    }
}

TEST_F(ProgramScreens, TypedFirstSetLeadsIntoTheSecond) {
    StoreStation();
    EXPECT_EQ(text_of(Item(IDC_FACE_LABEL)), u"1r");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5), u"観測点を入力してください。");
    TypeObservation(u"2", u"0.0000", u"90.0000");
    save_screenshot("planeobs_observation_backsight");
    TapExpectingNoBox(IDC_BUTTON5);
    SetDistances(true);
    TypeObservation(u"3", u"60.0000", u"88.0000");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5), u"斜距離１を入力してください。");
    enter_text(Item(IDC_SD1), u"50.000");
    enter_text(Item(IDC_SD2), u"50.002");
    save_screenshot("planeobs_observation_target");
    TapExpectingNoBox(IDC_BUTTON5);
    RecordTyped(u"3", u"240.0000", u"272.0000");
    RecordTyped(u"2", u"180.0000", u"270.0000");
    // Set 2 starts with its backsight, which must be sighted in the reverse face.
    EXPECT_EQ(text_of(Item(IDC_FACE_LABEL)), u"2L");
    TypeObservation(u"2", u"270.0000", u"90.0000");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5), u"反側で観測してください。");
    save_screenshot("planeobs_observation_set2");

    std::vector<ObservationRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 4u);
    const int kinds[4] = {kKindBacksight, kKindTarget, kKindTarget, kKindBacksight};
    const int faces[4] = {0, 0, 1, 1};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(stored[i].kind, kinds[i]) << i;
        EXPECT_EQ(stored[i].faceStep, faces[i]) << i;
        EXPECT_EQ(stored[i].serial, static_cast<int>(i + 1)) << i;
        EXPECT_EQ(stored[i].source, 1) << i; // typed
    }
    EXPECT_EQ(stored[1].pointNo, 3);
    EXPECT_DOUBLE_EQ(stored[1].ha, 60.0);
    EXPECT_EQ(stored[1].distanceFlag, 1);
    EXPECT_DOUBLE_EQ(stored[1].sd1, 50.0);
    EXPECT_DOUBLE_EQ(stored[1].sd2, 50.002);
}

TEST_F(ProgramScreens, FaceButtonGoesToTheSamePointAtTheNextFace) {
    StoreStation();
    TypeObservation(u"2", u"0.0000", u"90.0000");
    TapExpectingNoBox(IDC_BUTTON5);
    RecordTyped(u"3", u"60.0000", u"88.0000");
    RecordTyped(u"3", u"240.0000", u"272.0000");
    // Back to point 3 at 1r (the 1L backsight is proposed now, entry 3).
    TapExpectingNoBox(IDC_BUTTON4);
    TapExpectingNoBox(IDC_BUTTON4);
    ASSERT_EQ(text_of(Item(IDC_FACE_BUTTON)), u"1r");
    ASSERT_EQ(text_of(Item(IDC_POINT_NO)), u"3");
    ASSERT_TRUE(IsWindowVisible(Item(IDC_FACE_BUTTON)));
    TapExpectingNoBox(IDC_FACE_BUTTON);
    EXPECT_EQ(text_of(Item(IDC_FACE_BUTTON)), u"1L");
    EXPECT_EQ(text_of(Item(IDC_POINT_NO)), u"3");
    EXPECT_EQ(text_of(Item(IDC_HA)), u"240.0000");
    // No 2L reading of point 3 yet: back to its 1r.
    TapExpectingNoBox(IDC_FACE_BUTTON);
    EXPECT_EQ(text_of(Item(IDC_FACE_BUTTON)), u"1r");
    EXPECT_EQ(text_of(Item(IDC_HA)), u"60.0000");
}

TEST_F(ProgramScreens, ButtonsFollowTheEntryShown) {
    StoreStation();
    const auto enabled = [](int id) { return IsWindowEnabled(Item(id)) != FALSE; };
    // 自動 asks for a reading beside the backsight, with or without the instrument.
    EXPECT_FALSE(enabled(IDC_BUTTON3)) << "no reading yet";
    TypeObservation(u"2", u"0.0000", u"90.0000");
    TapExpectingNoBox(IDC_BUTTON5);
    EXPECT_FALSE(enabled(IDC_BUTTON3)) << "the backsight alone";
    RecordTyped(u"3", u"60.0000", u"88.0000");
    EXPECT_TRUE(enabled(IDC_BUTTON3)) << "the backsight and a target";
    // An inserted reading is recorded or taken back: neither 検索 nor 対終 nor <前へ leads away.
    TapExpectingNoBox(IDC_BUTTON4);
    ASSERT_EQ(text_of(Item(IDC_POINT_NO)), u"3");
    TapExpectingNoBox(IDC_BUTTON0);
    EXPECT_TRUE(enabled(IDC_BUTTON3)) << "検索 on a stored reading";
    Box asked;
    answer_box(IDC_TMB_OC_OK, &asked);
    tap(Item(IDC_BUTTON4)); // 挿入
    EXPECT_EQ(asked.text, u"現在の観測点の前にデータを挿入します。よろしいですか？");
    EXPECT_FALSE(enabled(IDC_BUTTON1));
    EXPECT_FALSE(enabled(IDC_BUTTON4));
    TapExpectingNoBox(IDC_BUTTON0);
    ASSERT_EQ(text_of(Item(IDC_BUTTON5)), u"解除");
    EXPECT_FALSE(enabled(IDC_BUTTON3)) << "検索 on an inserted reading";
    save_screenshot("planeobs_observation_inserted_page2");
    testkit::expect_reads_whole(Screen(IDC_HA));
    std::u16string title;
    next_screen([&](HWND d) {
        title = text_of(d);
        tap(GetDlgItem(d, IDCANCEL));
    });
    tap(Item(IDC_BUTTON3));
    testkit::forget_pending_answers();
    EXPECT_EQ(title, u"") << "the search opened over an inserted reading";
    TapExpectingNoBox(IDC_BUTTON5); // 解除
    EXPECT_TRUE(enabled(IDC_BUTTON3));
    ASSERT_EQ(text_of(Item(IDC_BUTTON2)), u"確認図");
    testkit::expect_reads_whole(Screen(IDC_HA));
}

// A stored 1r target shows its X, Y, Z, HD and VD however the surveyor comes to it: by <前へ, or
// after a reading inserted in front of it (its point field cleared) is taken back with 解除. An
// inserted reading is proposed its point as a new one would be: the type's default point at 1r,
// the reading still to be made in set 2. Station 1 at (1000, 2000, 10), backsight 2 due north; target 3 at
// 30°, 80° zenith, 50 m (twice), target height 1.2 m, instrument height 1.5 m, scale 1, H 0:
// hd = 50 sin 80° = 49.240, vd = 50 cos 80° = 8.682, X = 1000 + 49.240 cos 30° = 1042.643,
// Y = 2000 + 49.240 sin 30° = 2024.620, Z = 1.5 + 10 + 8.682 - 1.2 = 18.982.
TEST_F(ProgramScreens, StoredTargetShowsTheSameValuesHoweverReached) {
    for (auto [no, x, y] : {std::tuple{1, 1000.0, 2000.0}, {2, 1100.0, 2000.0}}) {
        const int record = JZaAppendNoName(no, u"");
        ASSERT_GE(record, 0);
        ASSERT_EQ(JZaPutXY(record, x, y), 0);
    }
    ASSERT_EQ(JZaPutZ(JZaSearchNo(1), 10.0), 0);
    StoreStation();
    TypeObservation(u"2", u"0.0000", u"90.0000");
    TapExpectingNoBox(IDC_BUTTON5);
    SetDistances(true);
    enter_text(Item(IDC_TARGET_HEIGHT), u"1.200");
    TypeObservation(u"3", u"30.0000", u"80.0000");
    enter_text(Item(IDC_SD1), u"50.000");
    enter_text(Item(IDC_SD2), u"50.000");
    TapExpectingNoBox(IDC_BUTTON5);
    ASSERT_EQ(text_of(Item(IDC_POINT_NO)), u"4") << "the next default point";

    const std::vector<std::u16string> computed{u"1042.643", u"2024.620", u"18.982", u"49.240", u"8.682"};
    const auto shown = [] {
        std::vector<std::u16string> v;
        for (int id : {IDC_X, IDC_Y, IDC_Z, IDC_HD, IDC_VD})
            v.push_back(text_of(Item(id)));
        return v;
    };
    TapExpectingNoBox(IDC_BUTTON4); // <前へ
    ASSERT_EQ(text_of(Item(IDC_POINT_NO)), u"3");
    EXPECT_EQ(shown(), computed) << "reached by <前へ";

    TapExpectingNoBox(IDC_BUTTON0);
    answer_box(IDC_TMB_OC_OK);
    tap(Item(IDC_BUTTON4)); // 挿入
    testkit::forget_pending_answers();
    EXPECT_EQ(text_of(Item(IDC_FACE_LABEL)), u"1r");
    EXPECT_EQ(text_of(Item(IDC_POINT_NO)), u"4") << "an inserted 1r reading takes the type's default point";
    save_screenshot("planeobs_observation_inserted");
    enter_text(Item(IDC_POINT_NO), u"");
    TapExpectingNoBox(IDC_BUTTON0);
    TapExpectingNoBox(IDC_BUTTON5); // 解除
    ASSERT_EQ(text_of(Item(IDC_POINT_NO)), u"3");
    EXPECT_EQ(shown(), computed) << "reached after 解除";
    save_screenshot("planeobs_observation_after_release");

    // Set 1 closed; set 2's backsight read in 2L, target 3 in 2r (horizontal angles only).
    TapExpectingNoBox(IDC_BUTTON5); // 次へ over the stored reading
    RecordTyped(u"3", u"210.0000", u"280.0000");
    RecordTyped(u"2", u"180.0000", u"270.0000");
    ASSERT_EQ(text_of(Item(IDC_FACE_LABEL)), u"2L");
    enter_text(Item(IDC_HA), u"270.0000");
    TapExpectingNoBox(IDC_BUTTON5);
    ASSERT_EQ(text_of(Item(IDC_POINT_NO)), u"3");
    enter_text(Item(IDC_HA), u"120.0000");
    TapExpectingNoBox(IDC_BUTTON5);
    ASSERT_EQ(Stored().size(), 6u);
    // In front of 3's 2r reading, the reading still to be made in set 2: 3 in 2L.
    TapExpectingNoBox(IDC_BUTTON4);
    ASSERT_EQ(text_of(Item(IDC_FACE_BUTTON)), u"2r");
    TapExpectingNoBox(IDC_BUTTON0);
    answer_box(IDC_TMB_OC_OK);
    tap(Item(IDC_BUTTON4)); // 挿入
    testkit::forget_pending_answers();
    EXPECT_EQ(text_of(Item(IDC_POINT_NO)), u"3");
    EXPECT_EQ(text_of(Item(IDC_FACE_LABEL)), u"2L");
}

// A new target at 1r proposes its type's default point, number and name, as the type combo does:
// the name "T1" of the numbering shows beside the number, is stored with the point and steps on
// to "T2". Points entered by name ("InpHoho") take the name with a free number.
TEST_F(ProgramScreens, DefaultPointComesWithItsName) {
    SetIntJkn(u"SttNo0", 5);
    SetStrJkn(u"SttNm0", u"T1");
    StoreStation();
    TypeObservation(u"2", u"0.0000", u"90.0000");
    TapExpectingNoBox(IDC_BUTTON5);
    const auto recordProposed = [&](const char16_t* name, const char16_t* next, const char16_t* ha) {
        EXPECT_EQ(text_of(Item(IDC_POINT_NAME)), name);
        const std::u16string number = text_of(Item(IDC_POINT_NO));
        EXPECT_NE(number, u"");
        SetDistances(false);
        enter_text(Item(IDC_HA), ha);
        enter_text(Item(IDC_VA), u"88.0000");
        TapExpectingNoBox(IDC_BUTTON5);
        const ObservationRecord stored = Stored().back();
        EXPECT_EQ(format(u"%d", stored.pointNo), number);
        EXPECT_EQ(PointName(stored.pointNo), name) << "the name stored with the point";
        WCHAR kept[260] = {};
        GetStrJkn(u"SttNm0", kept);
        EXPECT_EQ(std::u16string(kept), next);
        EXPECT_EQ(text_of(Item(IDC_POINT_NAME)), next) << "the next target";
    };
    EXPECT_EQ(text_of(Item(IDC_POINT_NO)), u"5");
    recordProposed(u"T1", u"T2", u"60.0000");
    // By name: the next new target shown again (<前へ, 次へ) takes "T2" with a free number.
    SetIntJkn(u"InpHoho", 1);
    TapExpectingNoBox(IDC_BUTTON4);
    TapExpectingNoBox(IDC_BUTTON5);
    recordProposed(u"T2", u"T3", u"75.0000");
    EXPECT_EQ(Stored().size(), 3u);
}

TEST_F(ProgramScreens, StationChosenBySearchIsTheCurrentOne) {
    ToStationScreen();
    for (const char16_t* no : {u"1", u"2", u"3"}) {
        enter_text(Item(IDC_SCALE), u"1.0");
        enter_text(Item(IDC_STATION_NO), no);
        enter_text(Item(IDC_INSTRUMENT_HEIGHT), u"1.5");
        tap(Item(IDC_BUTTON5));
        ASSERT_NE(Item(IDC_HA), nullptr);
        TapExpectingNoBox(IDC_BUTTON0);
        answer_box(IDC_TMB_OC_OK); // 終了 without the end time
        tap(Item(IDC_BUTTON1));
        ASSERT_NE(Item(IDC_STATION_NO), nullptr);
    }
    // The fourth, new station is shown; the search takes the second.
    next_screen([](HWND d) {
        tap_row(GetDlgItem(d, IDC_SEARCH_LIST), 1);
        tap(GetDlgItem(d, IDOK));
    });
    tap(Item(IDC_BUTTON1));
    EXPECT_EQ(text_of(Item(IDC_STATION_NO)), u"2");
    // Through the work menu and back, the station screen stands on it still.
    tap(Item(IDC_BUTTON4));
    ASSERT_NE(Item(IDC_TO_OBSERVATION), nullptr);
    tap(Item(IDC_TO_OBSERVATION));
    ASSERT_NE(Item(IDC_STATION_NO), nullptr);
    EXPECT_EQ(text_of(Item(IDC_STATION_NO)), u"2");
}

// A deletion the store refuses is said, and the station or the reading stays, on the screen and
// in the store.
TEST_F(ProgramScreens, RefusedDeletionsKeepTheStationAndTheReading) {
    StoreStation();
    TypeObservation(u"2", u"0.0000", u"90.0000");
    TapExpectingNoBox(IDC_BUTTON5);
    RecordTyped(u"3", u"60.0000", u"88.0000");
    // The target's reading, deleted from the second page.
    TapExpectingNoBox(IDC_BUTTON4);
    ASSERT_EQ(text_of(Item(IDC_POINT_NO)), u"3");
    TapExpectingNoBox(IDC_BUTTON0);
    Box refused;
    answer_box(IDC_TMB_OC_OK);
    answer_box(IDC_TMB_OK, &refused);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    tap(Item(IDC_BUTTON5));
    file_ops::reset();
    testkit::forget_pending_answers();
    EXPECT_EQ(refused.caption, u"書き込みエラー");
    EXPECT_EQ(text_of(Item(IDC_POINT_NO)), u"3");
    EXPECT_EQ(text_of(Item(IDC_HA)), u"60.0000");
    EXPECT_EQ(Stored().size(), 2u);
    // The station, deleted from the station screen.
    TapExpectingNoBox(IDC_BUTTON0);
    TapExpectingNoBox(IDC_BUTTON4);
    TapExpectingNoBox(IDC_BUTTON4);
    ASSERT_NE(Item(IDC_STATION_NO), nullptr);
    ASSERT_EQ(text_of(Item(IDC_STATION_NO)), u"1");
    refused = {};
    answer_box(IDC_TMB_OC_OK);
    answer_box(IDC_TMB_OK, &refused);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    tap(Item(IDC_BUTTON2));
    file_ops::reset();
    testkit::forget_pending_answers();
    EXPECT_EQ(refused.caption, u"書き込みエラー");
    EXPECT_EQ(text_of(Item(IDC_STATION_NO)), u"1");
    EXPECT_EQ(text_of(Item(IDC_BUTTON2)), u"削除");
    EXPECT_EQ(Stored().size(), 2u);
    save_screenshot("planeobs_station_deletion_refused");
    // Deleted again, with the store's consent, the station goes.
    answer_box(IDC_TMB_OC_OK);
    tap(Item(IDC_BUTTON2));
    testkit::forget_pending_answers();
    EXPECT_TRUE(Stored().empty());
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_BUTTON2))) << "a new station in its place";
}

// The program with the fake instrument behind the proxy (not connected unless a test says so).
class InstrumentScreens : public ProgramScreens {
protected:
    void SetUp() override {
        instrument = std::make_unique<setobs::SetObsInstrument>();
        ProgramScreens::SetUp();
    }
    void TearDown() override {
        ProgramScreens::TearDown();
        instrument.reset();
    }
    void Event(int code) { m_event(code, 0); }
    static std::u16string Setting(const char16_t* key) {
        WCHAR text[261] = {};
        return GetAppJkn(31, key, text) == 0 ? std::u16string(text) : u"(none)";
    }
    std::unique_ptr<setobs::SetObsInstrument> instrument;
};

// Sorting the stations of the field-book calculation holds the instrument's reports meanwhile.
TEST_F(InstrumentScreens, FieldBookStationSortHoldsTheInstrument) {
    WorkRecord w;
    w.Open(31, u"", 0);
    ASSERT_EQ(w.FirstSave(u"W1"), 0);
    WriteStations(w, 1, 7);
    Start(31, w.number);
    instrument->Set("noteHolds", 1);
    std::vector<std::string> during;
    next_screen([&](HWND select) {
        instrument->Mark();
        tap_header(GetDlgItem(select, IDC_CALC_STATION_LIST), 1);
        for (const std::string& line : instrument->Since())
            if (line.rfind("ProcessEnable", 0) == 0)
                during.push_back(line);
    });
    tap(Item(IDC_FIELD_BOOK));
    EXPECT_EQ(during, (std::vector<std::string>{"ProcessEnable 0", "ProcessEnable 1"}));
}

// Opening the program on a work record reads it with the instrument's reports held under the wait
// cursor and gives the cursor back afterwards, also when the number is not in the store.
TEST_F(InstrumentScreens, OpeningAWorkRecordHoldsTheInstrumentUnderTheWaitCursor) {
    WorkRecord w;
    w.Open(31, u"", 0);
    ASSERT_EQ(w.FirstSave(u"W1"), 0);
    WriteStations(w, 1, 7);
    struct Case {
        int work;
        const char16_t* name;
    };
    const Case cases[] = {{w.number, u"W1"}, {w.number + 5, u""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.work);
        setobs::ExpectOneHoldUnderTheWaitCursor(*instrument, [&] { Start(31, c.work); });
        ASSERT_NE(Item(IDC_WORK_NAME), nullptr) << "the work selection did not open";
        EXPECT_EQ(text_of(Item(IDC_WORK_NAME)), c.name);
        Exit();
    }
}

TEST_F(InstrumentScreens, PrismConstantChangedOnTheInstrumentFollowsTheType) {
    SetAppJkn(31, u"PjosuFlg", u"1");
    StoreStation();
    struct Case {
        int event;
        double nonPrism, prism, reflectorless;
        const char16_t* shown;
        const char16_t* backsight; // "Type0Pjosu" after the event
    };
    const Case cases[] = {
        {24, 0, -0.030, 0.004, u"-30", u"-30"},
        {50, 0, -0.017, 0.004, u"-17", u"-17"},
        {24, 1, -0.040, 0.005, u"5", u"-17"}, // non-prism mode: shown, not kept
    };
    for (const Case& c : cases) {
        instrument->Set("msr2", c.nonPrism);
        instrument->Set("factor20", c.prism);
        instrument->Set("factor21", c.reflectorless);
        Event(c.event);
        EXPECT_EQ(text_of(Item(IDC_PRISM)), c.shown) << c.event;
        EXPECT_EQ(Setting(u"Type0Pjosu"), c.backsight) << c.event;
    }
    // A target keeps the constant of its type (多角点: slot 1).
    instrument->Set("msr2", 0);
    TypeObservation(u"2", u"0.0000", u"90.0000");
    TapExpectingNoBox(IDC_BUTTON5);
    instrument->Set("factor20", -0.025);
    Event(50);
    EXPECT_EQ(Setting(u"Type1Pjosu"), u"-25");
    EXPECT_EQ(Setting(u"Type0Pjosu"), u"-17");
    // A stored reading shown again is left alone.
    TapExpectingNoBox(IDC_BUTTON4);
    instrument->Set("factor20", -0.099);
    Event(24);
    EXPECT_EQ(Setting(u"Type0Pjosu"), u"-17");
}

// The station frame ("M") sent with the backsight: a station in the coordinate list without a
// name, as numbered points usually are, goes out with its coordinates and their status; a point
// missing from the list (the backsight here) with 10 spaces, status 0 and zeros.
TEST_F(InstrumentScreens, StationFrameTakesAListedStationWithoutAName) {
    const int station = JZaAppendNoName(1, u"");
    ASSERT_GE(station, 0);
    ASSERT_EQ(JZaPutXY(station, 1234.5678, -2345.6789), 0);
    ASSERT_EQ(JZaPutZ(station, 12.345), 0);
    StoreStation();
    TypeObservation(u"2", u"0.0000", u"90.0000");
    TapExpectingNoBox(IDC_BUTTON5);
    const std::string blank(10, ' ');
    const std::string text = "M    1" + blank + "3    1234568   -2345679      12345" + "    2" + blank +
                             "0          0          0          0";
    const std::string sent = instrument->Sent();
    EXPECT_NE(sent.find("\x02" + text + "\x03"), std::string::npos) << sent;
}

TEST_F(InstrumentScreens, TypedPointReachesTheInstrumentsFace2Text) {
    JZaAppendNoName(7, u"K7");
    StoreStation();
    TypeObservation(u"2", u"0.0000", u"90.0000");
    TapExpectingNoBox(IDC_BUTTON5);
    instrument->Mark();
    // Typed, then the angle field tapped.
    type_into(Item(IDC_POINT_NO), u"7");
    focus(Item(IDC_HA));
    EXPECT_EQ(instrument->Since(), std::vector<std::string>{"SetFace2String 1r:多角:    7"});
    // Points entered by name show their name.
    SetIntJkn(u"InpHoho", 1);
    instrument->Mark();
    type_into(Item(IDC_POINT_NAME), u"K7");
    focus(Item(IDC_HA));
    EXPECT_EQ(instrument->Since(), std::vector<std::string>{"SetFace2String 1r:多角:K7"});
}

// Known points typed by number and recorded at once with the instrument's REC key, the focus
// still in the number field: the backsight and the target keep their one record each in a list
// that already holds them, and the observations carry their numbers.
TEST_F(InstrumentScreens, KnownPointsTypedAndRecordedAtOnceKeepOneRecordEach) {
    for (auto [no, x, y] : {std::tuple{1, 1000.0, 2000.0}, {2, 1100.0, 2000.0}, {3, 1000.0, 2080.0}}) {
        const int record = JZaAppendNoName(no, format(u"K%d", no).c_str());
        ASSERT_GE(record, 0);
        ASSERT_EQ(JZaPutXY(record, x, y), 0);
    }
    StoreStation();
    struct Sight {
        const char16_t* no;
        int ha; // seconds
    };
    for (const Sight& s : {Sight{u"2", 0}, Sight{u"3", 90 * 3600}}) {
        instrument->Set("angle1", s.ha);
        instrument->Set("angle3", 90 * 3600);
        SetDistances(false);
        type_into(Item(IDC_POINT_NO), s.no);
        Box seen;
        answer_box(IDC_TMB_OK, &seen);
        Event(41);
        testkit::pump();
        testkit::forget_pending_answers();
        EXPECT_EQ(seen.text, u"") << "an unexpected box";
    }
    ASSERT_EQ(Stored().size(), 2u);
    EXPECT_EQ(Stored()[0].pointNo, 2);
    EXPECT_EQ(Stored()[1].pointNo, 3);
    EXPECT_EQ(JZaGetCnt(), 3);
    EXPECT_EQ(pointstore::test::records_per_number(), (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}}));
}

TEST_F(ProgramScreens, TargetHeightAndAttributeKeepTheirHistories) {
    SetAppJkn(99999, u"Fs0", u"1.500");
    SetAppJkn(31, u"Zk0", u"12");
    SetAppJkn(31, u"Zk1", u"34");
    StoreStation();
    HWND height = Item(IDC_TARGET_HEIGHT);
    HWND attribute = Item(IDC_ATTRIBUTE);
    EXPECT_EQ(SendMessage(height, CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessage(attribute, CB_GETCOUNT, 0, 0), 2);
    // Left empty, the height is 0; an attribute 0 is none.
    type_into(height, u"");
    type_into(attribute, u"0");
    focus(Item(IDC_HA));
    EXPECT_EQ(text_of(height), u"0.000");
    EXPECT_EQ(text_of(attribute), u"");
    save_screenshot("planeobs_observation_histories");
    type_into(height, u"1.65");
    type_into(attribute, u"56");
    TypeObservation(u"2", u"0.0000", u"90.0000");
    TapExpectingNoBox(IDC_BUTTON5);
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_DOUBLE_EQ(Stored()[0].targetHeight, 1.65);
    EXPECT_EQ(Stored()[0].attribute, 56);
    // Closing the screen keeps the lists, newest first.
    tap(Item(IDC_BUTTON4));
    tap(Item(IDC_BUTTON4));
    ASSERT_NE(Item(IDC_STATION_NO), nullptr) << "back on the station screen";
    WCHAR text[261] = {};
    const std::tuple<int, const char16_t*, const char16_t*> kept[] = {
        {99999, u"Fs0", u"1.650"}, {99999, u"Fs1", u"1.500"}, {31, u"Zk0", u"56"},
        {31, u"Zk1", u"12"},       {31, u"Zk2", u"34"},
    };
    for (auto [program, key, value] : kept) {
        ASSERT_EQ(GetAppJkn(program, key, text), 0) << to_utf8(key);
        EXPECT_EQ(std::u16string(text), value) << to_utf8(key);
    }
}

// A target typed with the backsight's number is stored as typed, with no question: a target
// record of its own beside the backsight's, which stays as it was stored.
TEST_F(ProgramScreens, TargetUnderTheBacksightsNumberLeavesTheBacksightAsStored) {
    StoreStation();
    TypeObservation(u"2", u"0.0000", u"90.0000");
    TapExpectingNoBox(IDC_BUTTON5);
    ASSERT_EQ(Stored().size(), 1u);
    const ObservationRecord backsight = Stored()[0];
    SetDistances(false);
    TypeObservation(u"2", u"60.0000", u"88.0000");
    TapExpectingNoBox(IDC_BUTTON5);
    const std::vector<ObservationRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(std::memcmp(&stored[0], &backsight, sizeof backsight), 0);
    EXPECT_EQ(stored[1].kind, kKindTarget);
    EXPECT_EQ(stored[1].faceStep, 0);
    EXPECT_EQ(stored[1].pointNo, 2);
    EXPECT_DOUBLE_EQ(stored[1].ha, 60.0);
}

TEST_F(ProgramScreens, FiguresSearchesAndRouteOpenFromTheirButtons) {
    StoreStation();
    TypeObservation(u"2", u"0.0000", u"90.0000");
    TapExpectingNoBox(IDC_BUTTON5);
    SetDistances(true);
    TypeObservation(u"3", u"60.0000", u"90.0000");
    enter_text(Item(IDC_SD1), u"50.000");
    enter_text(Item(IDC_SD2), u"50.000");
    TapExpectingNoBox(IDC_BUTTON5);
    // The confirmation figure: the backsight stands in 10 m north, the target at 60 degrees.
    tap(Item(IDC_BUTTON2));
    for (int tick = 0; tick < 5; ++tick)
        testkit::advance(5);
    ASSERT_NE(KakWin_Wnd(), nullptr);
    EXPECT_TRUE(IsWindowVisible(KakWin_Wnd()));
    double x = 0, y = 0;
    ASSERT_EQ(KakWin_GetPntCrd(3, &x, &y), 0);
    EXPECT_NEAR(x, 25.0, 0.001);
    EXPECT_NEAR(y, 43.301, 0.001);
    save_screenshot("planeobs_observation_confirm_figure");
    tap(find_control(nullptr, IDC_FIGURE_CLOSE));
    EXPECT_FALSE(IsWindowVisible(KakWin_Wnd()));
    // The observation search on the second page, the station search on the station screen.
    TapExpectingNoBox(IDC_BUTTON0);
    std::u16string title;
    next_screen([&](HWND d) {
        title = text_of(d);
        tap(GetDlgItem(d, IDCANCEL));
    });
    tap(Item(IDC_BUTTON3));
    EXPECT_EQ(title, u"観測点検索");
    TapExpectingNoBox(IDC_BUTTON0);
    tap(Item(IDC_BUTTON4));
    tap(Item(IDC_BUTTON4));
    tap(Item(IDC_BUTTON4));
    ASSERT_NE(Item(IDC_STATION_NO), nullptr);
    EXPECT_EQ(KakWin_Wnd(), nullptr) << "the figure went with the observation screen";
    next_screen([&](HWND d) {
        title = text_of(d);
        tap(GetDlgItem(d, IDOK));
    });
    tap(Item(IDC_BUTTON1));
    EXPECT_EQ(title, u"器械点検索");
    // The overall figure from the work menu.
    tap(Item(IDC_BUTTON4));
    ASSERT_NE(Item(IDC_OVERALL_FIGURE), nullptr);
    next_screen([&](HWND d) {
        title = text_of(d);
        testkit::advance(60);
        EXPECT_EQ(KakWin_GetPntCrd(3, &x, &y), 0);
        tap(GetDlgItem(d, IDOK));
    });
    tap(Item(IDC_OVERALL_FIGURE));
    EXPECT_EQ(title, u"全体図");
    next_screen([&](HWND d) {
        title = text_of(d);
        tap(GetDlgItem(d, IDCANCEL));
    });
    tap(Item(IDC_ROUTE));
    EXPECT_EQ(title, u"路線情報入力");
    // The prism constants from the observation conditions.
    next_screen([&](HWND d) { tap(GetDlgItem(d, IDC_COND_PRISM)); });
    next_screen([&](HWND d) {
        title = text_of(d);
        tap(GetDlgItem(d, IDCANCEL));
    });
    tap(Item(IDC_CONDITIONS));
    EXPECT_EQ(title, u"プリズム定数個別設定");
}

TEST_F(ProgramScreens, DiscriminationWithoutAMatchStopsTheStep) {
    StoreStation();
    TypeObservation(u"2", u"0.0000", u"90.0000");
    TapExpectingNoBox(IDC_BUTTON5);
    // The record key on a new target: the instrument's reverse-face reading matches nothing.
    Box seen;
    answer_box(IDC_TMB_OK, &seen);
    m_event(41, 0);
    testkit::pump();
    testkit::forget_pending_answers();
    EXPECT_EQ(seen.text, u"対回データ見つかりません");
    EXPECT_EQ(Stored().size(), 1u);
}

// The surveyor's choice in a combo, with the notification the control sends.
void Choose(HWND dialog, int combo, int index) {
    SendMessage(GetDlgItem(dialog, combo), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, combo)));
    testkit::pump();
}
int Count(HWND dialog, int combo) {
    return static_cast<int>(SendMessage(GetDlgItem(dialog, combo), CB_GETCOUNT, 0, 0));
}
int Selected(HWND dialog, int combo) {
    return static_cast<int>(SendMessage(GetDlgItem(dialog, combo), CB_GETCURSEL, 0, 0));
}
// A tap on the spin's upper (up) or lower (down) arrow.
void Spin(HWND dialog, int spin, bool up, int times) {
    HWND control = GetDlgItem(dialog, spin);
    RECT r{};
    GetClientRect(control, &r);
    for (int i = 0; i < times; ++i)
        tap_client(control, POINT{r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4});
}
bool Enabled(HWND dialog, int id) {
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// A work record of 100 stations, the last with a backsight and a target in the direct face,
// written as another run of the program would have; the work record's number.
int FullWorkRecord() {
    WorkRecord w;
    w.Open(31, u"", 0);
    EXPECT_EQ(w.FirstSave(u"FULL"), 0);
    for (int i = 0; i < kMaxStations; ++i) {
        StationRecord st;
        st.stationPoint = i + 1;
        st.instrumentHeight = 1.5;
        st.scale = 1.0;
        EXPECT_EQ(w.WriteStation(i, st), i + 1);
    }
    w.currentStation = kMaxStations - 1;
    w.LoadStationObservations(kMaxStations - 1);
    EXPECT_EQ(w.WriteObservation(kMaxStations - 1, 0, Observation(kKindBacksight, 0, 0, 99, 0.0, 90.0)), 1);
    EXPECT_EQ(w.WriteObservation(kMaxStations - 1, 1, Observation(kKindTarget, 0, 0, 300, 60.0, 88.0)), 2);
    return w.number;
}

TEST_F(ProgramScreens, HundredStationsTakeNoFurther) {
    const int part = FullWorkRecord();
    Start(31, part);
    tap(Item(IDC_TO_OBSERVATION));
    ASSERT_NE(Item(IDC_STATION_NO), nullptr);
    // The station screen stands on the hundredth, stored; inserting a 101st is refused.
    EXPECT_EQ(text_of(Item(IDC_STATION_NO)), u"100");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON3), u"最大器械点数の制限を超える為、登録できません。");
    save_screenshot("planeobs_station_full");
    WorkRecord w;
    w.Open(31, u"", part);
    EXPECT_EQ(w.stationCount, kMaxStations);
    StationRecord last;
    ASSERT_EQ(w.ReadStation(kMaxStations - 1, &last), 1);
    EXPECT_EQ(last.stationPoint, 100);
}

TEST_F(ProgramScreens, Program30StepsThroughStoredValuesWithoutChangingThem) {
    const int part = FullWorkRecord();
    Start(30, part);
    tap(Item(IDC_TO_OBSERVATION));
    TapExpectingNoBox(IDC_BUTTON5); // the stored station, unchanged
    ASSERT_NE(Item(IDC_HA), nullptr);
    // The values come from the instrument only.
    for (int id : {IDC_HA, IDC_VA, IDC_SD1, IDC_SD2})
        EXPECT_NE(GetWindowLong(Item(id), GWL_STYLE) & ES_READONLY, 0) << id;
    // The station goes on at its first free reading; back to the first stored one, recording
    // one unchanged goes on.
    TapExpectingNoBox(IDC_BUTTON4);
    TapExpectingNoBox(IDC_BUTTON4);
    EXPECT_EQ(text_of(Item(IDC_POINT_NO)), u"99");
    TapExpectingNoBox(IDC_BUTTON5);
    EXPECT_EQ(text_of(Item(IDC_POINT_NO)), u"300");
    // A value changed all the same (as an instrument reading would) is refused.
    const std::u16string before = text_of(Item(IDC_HA));
    SetWindowText(Item(IDC_HA), u"61.0000");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5), u"観測データの変更は、行えません。");
    EXPECT_EQ(text_of(Item(IDC_HA)), before) << "the stored value is shown again";
    // The second page has neither insert nor delete.
    TapExpectingNoBox(IDC_BUTTON0);
    EXPECT_EQ(text_of(Item(IDC_BUTTON4)), u"");
    EXPECT_EQ(text_of(Item(IDC_BUTTON5)), u"");
    TapExpectingNoBox(IDC_BUTTON4);
    TapExpectingNoBox(IDC_BUTTON5);
    save_screenshot("planeobs_observation_program30");
    WorkRecord w;
    w.Open(31, u"", part);
    w.LoadStationObservations(kMaxStations - 1);
    ObservationRecord stored;
    ASSERT_EQ(w.ctx.entries.size(), 2u);
    ASSERT_TRUE(w.ReadObservation(1, &stored));
    EXPECT_DOUBLE_EQ(stored.ha, 60.0);
}

TEST_F(ProgramScreens, ConditionsPerTypeCombosSpinsAndClasses) {
    Start();
    bool ran = false;
    next_screen([&](HWND d) {
        ran = true;
        EXPECT_EQ(text_of(d), u"観測条件");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_COND_NO_LABEL)), u"多角点No");
        // Type 0 by default: two sets, distances of both faces.
        EXPECT_EQ(Selected(d, IDC_COND_SETS), 2);
        EXPECT_EQ(Selected(d, IDC_COND_DISTANCE), 2);
        Choose(d, IDC_COND_SETS, 0);
        EXPECT_EQ(Count(d, IDC_COND_DISTANCE), 2) << "no distances of face 2 without a second face";
        EXPECT_EQ(Selected(d, IDC_COND_DISTANCE), 0);
        EXPECT_FALSE(Enabled(d, IDC_COND_VERTICAL));
        Choose(d, IDC_COND_SETS, 1);
        EXPECT_TRUE(Enabled(d, IDC_COND_VERTICAL));
        EXPECT_EQ(Count(d, IDC_COND_DISTANCE), 2) << "the vertical count is still 0";
        Choose(d, IDC_COND_VERTICAL, 1);
        EXPECT_EQ(Count(d, IDC_COND_DISTANCE), 3);
        Choose(d, IDC_COND_DISTANCE, 2);
        Choose(d, IDC_COND_VERTICAL, 0);
        EXPECT_EQ(Count(d, IDC_COND_DISTANCE), 2);
        EXPECT_EQ(Selected(d, IDC_COND_DISTANCE), 0);
        // Spins stop at their ends; a class fills the four tolerances.
        enter_text(GetDlgItem(d, IDC_COND_TOLERANCE0), u"119");
        Spin(d, IDC_COND_SPIN0, true, 3);
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_COND_TOLERANCE0)), u"120");
        enter_text(GetDlgItem(d, IDC_COND_TOLERANCE0 + 2), u"998");
        Spin(d, IDC_COND_SPIN0 + 2, true, 2);
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_COND_TOLERANCE0 + 2)), u"999");
        enter_text(GetDlgItem(d, IDC_COND_TOLERANCE0 + 4), u"479");
        Spin(d, IDC_COND_SPIN0 + 4, true, 2);
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_COND_TOLERANCE0 + 4)), u"480");
        enter_text(GetDlgItem(d, IDC_COND_TOLERANCE0 + 1), u"1");
        Spin(d, IDC_COND_SPIN0 + 1, false, 2);
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_COND_TOLERANCE0 + 1)), u"0");
        tap(GetDlgItem(d, IDC_COND_CLASS1 + 1));
        const char16_t* grade2[4] = {u"20", u"30", u"20", u"30"};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(text_of(GetDlgItem(d, IDC_COND_TOLERANCE0 + k)), grade2[k]) << k;
        save_screenshot("planeobs_conditions");
        // The fourth type keeps its number and name editable, nothing else.
        TapTab(d, IDC_COND_TAB, 3);
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_COND_NO_LABEL)), u"現況点No");
        EXPECT_TRUE(Enabled(d, IDC_COND_NO));
        EXPECT_TRUE(Enabled(d, IDC_COND_NAME));
        for (int id : {IDC_COND_SETS, IDC_COND_VERTICAL, IDC_COND_DISTANCE, IDC_COND_TOLERANCE0,
                       IDC_COND_SPIN0, IDC_COND_CLASS1, IDC_COND_CLASS1 + 3})
            EXPECT_FALSE(Enabled(d, id)) << id;
        enter_text(GetDlgItem(d, IDC_COND_NO), u"500");
        save_screenshot("planeobs_conditions_type3");
        tap(GetDlgItem(d, IDOK));
    });
    tap(Item(IDC_CONDITIONS));
    ASSERT_TRUE(ran);
    EXPECT_EQ(GetIntJkn(u"Htuikai0"), 1);
    EXPECT_EQ(GetIntJkn(u"Vtuikai0"), 0);
    EXPECT_EQ(GetIntJkn(u"Dsetsuu0"), 0);
    EXPECT_EQ(GetIntJkn(u"KansokuSa0"), 20);
    EXPECT_EQ(GetIntJkn(u"JyosuSa0"), 30);
    EXPECT_EQ(GetIntJkn(u"AutoH"), 480);
    EXPECT_EQ(GetIntJkn(u"SttNo3"), 500);
}

TEST_F(ProgramScreens, ConditionsCountsFrozenOnceAStationIsStored) {
    StoreStation();
    m_exit();
    m_started = false;
    int part = 0;
    ASSERT_EQ(JDbPart0first(&part, 31), 0);
    Start(31, part);
    bool ran = false;
    next_screen([&](HWND d) {
        ran = true;
        EXPECT_FALSE(Enabled(d, IDC_COND_SETS));
        EXPECT_FALSE(Enabled(d, IDC_COND_DISTANCE));
        EXPECT_FALSE(Enabled(d, IDC_COND_VERTICAL));
        EXPECT_TRUE(Enabled(d, IDC_COND_TOLERANCE0)) << "tolerances stay editable";
        Choose(d, IDC_COND_SETS, 3); // as a message could, past the disabled combo
        tap(GetDlgItem(d, IDOK));
    });
    tap(Item(IDC_CONDITIONS));
    ASSERT_TRUE(ran);
    EXPECT_EQ(GetIntJkn(u"Htuikai0"), 2);
}

TEST_F(ProgramScreens, SetEndConditionKeepsTensOfSeconds) {
    Start();
    Box seen;
    next_screen([&](HWND d) {
        EXPECT_EQ(text_of(d), u"対回終了条件");
        EXPECT_TRUE(checked(d, IDC_SET_END_BACKSIGHT)) << "the default ends a set on its backsight";
        enter_text(GetDlgItem(d, IDC_SET_END_HA2L), u"");
        answer_box(IDC_TMB_OK, &seen);
        tap(GetDlgItem(d, IDOK));
        EXPECT_EQ(seen.text, u"2L後視水平角を入力してください。");
        EXPECT_EQ(seen.caption, u"入力エラー");
        enter_text(GetDlgItem(d, IDC_SET_END_HA2L), u"90.3015");
        tap(GetDlgItem(d, IDC_SET_END_BUTTON));
        save_screenshot("planeobs_set_end");
        tap(GetDlgItem(d, IDOK));
    });
    tap(Item(IDC_SET_END));
    WCHAR text[260] = {};
    ASSERT_EQ(GetAppJkn(31, u"TuiEndHa2l", text), 0);
    EXPECT_EQ(std::u16string(text), u"90301");
    ASSERT_EQ(GetAppJkn(31, u"TuiEndJoken", text), 0);
    EXPECT_EQ(std::u16string(text), u"0");
    ASSERT_EQ(GetAppJkn(31, u"TuiEndHa3r", text), 0);
    EXPECT_EQ(std::u16string(text), u"120000");
    // Opened again, the angle reads back to tens of seconds.
    next_screen([&](HWND d) { EXPECT_EQ(text_of(GetDlgItem(d, IDC_SET_END_HA2L)), u"90.3010"); });
    tap(Item(IDC_SET_END));
}

// The screens shown maximised are laid out across the screen down to the instrument status bar;
// the work selection, station and observation screens keep the work area's portrait size.
TEST_F(ProgramScreens, MaximisedScreensUseTheScreen) {
    HMODULE module = GetModuleHandle(u"planeobs");
    ASSERT_NE(module, nullptr);
    for (UINT id :
         {IDD_SAME_POINT, IDD_CONDITIONS, IDD_SET_END, IDD_ACCURACY_CHECK, IDD_CALC_STATIONS, IDD_AUTO_START,
          IDD_STATION_SEARCH, IDD_OBS_SEARCH, IDD_ROUTE_INFO, IDD_OVERALL_FIGURE, IDD_PRISM_CONST})
        expect_spread_over_the_screen(module, id);
}

} // namespace
} // namespace olza::planeobs
