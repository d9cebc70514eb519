// The station screen (136) and the benchmark screen (137) in the loaded program: missing input
// with its box and focus, the work record and station stored by 次へ>, a stored station
// reopened with its conditions, the elevation typed or observed with the fake instrument.
// Screenshots are saved.

#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/program_state.h"
#include "programs/fixobs/tests/screens_fixture.h"
#include "programs/fixobs/work_record.h"
#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"
#include "programs/setobs-common/tests/fake_instrument/wait_cursor_hold.h"

#include "common/records/fix_records.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "platform/core/constants.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>

namespace olza::fixobs {
namespace {

using formkit::screen_test::Box;
using formkit::screen_test::enter_text;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

constexpr double kNotObserved = 999999999.0;

TEST_F(StationScreenTest, MissingInputThenStationStored) {
    ASSERT_NO_FATAL_FAILURE(OpenStation());
    EXPECT_EQ(text_of(Station(IDC_FIX_TITLE)), u"基準座標観測");
    EXPECT_EQ(text_of(Station(IDC_FIX_PART_NAME)), FixDateText());
    EXPECT_FALSE(Shown(Station(IDC_FIX_COND_GROUP))) << "a new work record shows no conditions";
    EXPECT_EQ(text_of(Station(IDC_FIX_HEIGHT_LABEL)), u"器械高");
    EXPECT_FALSE(Shown(Station(IDC_FIX_ELEVATION_TEXT)));
    save_screenshot("fixobs_station_new");

    SetWindowText(Station(IDC_FIX_HEIGHT), u"");
    Box b = TapNoting(Station(IDC_FIX_BUTTON5));
    EXPECT_EQ(b.text, u"器械高を入力してください。");
    EXPECT_EQ(b.caption, u"入力エラー");
    EXPECT_EQ(GetFocus(), Station(IDC_FIX_HEIGHT));
    enter_text(Station(IDC_FIX_HEIGHT), u"1.5");
    b = TapNoting(Station(IDC_FIX_BUTTON5));
    EXPECT_EQ(b.text, u"器械点を指示してください。");
    EXPECT_EQ(GetFocus(), Station(IDC_FIX_STATION_NO));
    b = TapNoting(Station(IDC_FIX_STATION_INPUT));
    EXPECT_EQ(b.text, u"器械点No/名称を入力してください。");
    EXPECT_EQ(b.caption, u"確認");

    // Without a Z the station is not known well enough for an instrument height.
    ASSERT_NO_FATAL_FAILURE(Point(1, 10.0, 20.0));
    enter_text(Station(IDC_FIX_STATION_NO), u"1");
    b = TapNoting(Station(IDC_FIX_BUTTON5));
    EXPECT_EQ(b.text, u"器械点座標が未登録です。");
    EXPECT_EQ(b.caption, u"確認");
    EXPECT_EQ(JDbPart0cnt(), 0) << "nothing stored while input is missing";

    ASSERT_EQ(JZaPutZ(JZaSearchNo(1), 5.0), 0);
    enter_text(Station(IDC_FIX_PART_NAME), u"SITE-A");
    b = TapNoting(Station(IDC_FIX_BUTTON5));
    EXPECT_EQ(b.text, u"");
    EXPECT_NE(Station(IDC_FIX_PAGE), nullptr) << "the backsight screen follows";
    WCHAR name[260] = {}, title[260] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(1, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"SITE-A");
    EXPECT_EQ(program, 360);
    records::FixStationRecord r;
    ASSERT_TRUE(StoredStation(1, &r));
    EXPECT_EQ(r.stationPoint, 1);
    EXPECT_EQ(r.instrumentHeight, 1.5);
    EXPECT_EQ(r.useElevation, 0);
}

TEST_F(StationScreenTest, StoredStationReopensWithItsConditions) {
    ASSERT_NO_FATAL_FAILURE(Point(1, 10.0, 20.0, 5.0));
    ASSERT_NO_FATAL_FAILURE(Point(7, 11.0, 21.0, 6.0));
    {
        FixState s;
        s.onWriteError = [] {};
        FixSetMode(s, 0);
        FixLoadWork(s, 0);
        s.cond = records::FixCondRecord{1, 1, 0};
        ASSERT_EQ(FixCreateWork(s, u"OLD"), 0);
        records::FixStationRecord r;
        r.stationPoint = 1;
        r.instrumentHeight = 1.234;
        ASSERT_EQ(FixWriteStation(s, r), 0);
    }
    records::FixStationRecord before;
    ASSERT_TRUE(StoredStation(1, &before));
    ASSERT_NO_FATAL_FAILURE(Start(1));
    ASSERT_NE(StationWindow(), nullptr);
    EXPECT_EQ(text_of(Station(IDC_FIX_PART_NAME)), u"OLD");
    EXPECT_EQ(text_of(Station(IDC_FIX_STATION_NO)), u"1");
    EXPECT_EQ(text_of(Station(IDC_FIX_HEIGHT)), u"1.2340");
    EXPECT_TRUE(Shown(Station(IDC_FIX_COND_GROUP)));
    EXPECT_EQ(text_of(Station(IDC_FIX_COND_GROUP)), u"本データの観測条件(変更不可)");
    EXPECT_EQ(text_of(Station(IDC_FIX_FACE_TEXT)), u"1回(正のみ)");
    EXPECT_EQ(text_of(Station(IDC_FIX_DIST_TEXT)), u"1回");
    EXPECT_EQ(text_of(Station(IDC_FIX_SET_TEXT)), u"０セット");
    save_screenshot("fixobs_station_stored");

    // 次へ> overwrites the station in place; conditions and set-up date stay.
    enter_text(Station(IDC_FIX_STATION_NO), u"7");
    enter_text(Station(IDC_FIX_HEIGHT), u"1.6");
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
    records::FixStationRecord after;
    ASSERT_TRUE(StoredStation(1, &after));
    EXPECT_EQ(after.stationPoint, 7);
    EXPECT_EQ(after.instrumentHeight, 1.6);
    EXPECT_EQ(std::memcmp(&after.year, &before.year, 4), 0);
    EXPECT_EQ(JDbPart0cnt(), 1);
    FixState s;
    s.onWriteError = [] {};
    FixLoadWork(s, 1);
    EXPECT_EQ(s.cond.faceCount, 1);
    EXPECT_EQ(s.cond.backsightSet, 0);
}

TEST_F(StationScreenTest, EndOfAStationOpenedWithItsWorkRecordEndsTheProgram) {
    ASSERT_NO_FATAL_FAILURE(Point(1, 10.0, 20.0, 5.0));
    FixState s;
    s.onWriteError = [] {};
    FixSetMode(s, 0);
    FixLoadWork(s, 0);
    ASSERT_EQ(FixCreateWork(s, u"W"), 0);
    ASSERT_NO_FATAL_FAILURE(Start(1));
    ASSERT_NE(StationWindow(), nullptr);
    EXPECT_FALSE(Shown(Station(IDC_FIX_COND_GROUP)));
    EXPECT_FALSE(EndRequested());
    tap(Station(IDC_FIX_BUTTON0));
    EXPECT_TRUE(EndRequested());
}

// Opening the program on a work record reads it with the instrument's reports held under the wait
// cursor and gives the cursor back afterwards, also when the number is not in the store.
TEST_F(StationScreenTest, OpeningAWorkRecordHoldsTheInstrumentUnderTheWaitCursor) {
    {
        FixState s;
        s.onWriteError = [] {};
        FixSetMode(s, 0);
        FixLoadWork(s, 0);
        ASSERT_EQ(FixCreateWork(s, u"OLD"), 0);
    }
    struct Case {
        int work;
        const char16_t* name;
    };
    const Case cases[] = {{1, u"OLD"}, {7, u""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.work);
        setobs::ExpectOneHoldUnderTheWaitCursor(*instrument, [&] { Start(c.work); });
        ASSERT_NE(Item(IDC_FIX_STATION_NO), nullptr) << "the station screen did not open";
        EXPECT_EQ(text_of(Item(IDC_FIX_PART_NAME)), c.name);
        Exit();
    }
}

TEST_F(StationScreenTest, ElevationByHand) {
    ASSERT_NO_FATAL_FAILURE(OpenStation());
    tap(Station(IDC_FIX_BM));
    ASSERT_NE(Benchmark(IDC_FIX_USE_ELEVATION), nullptr);
    EXPECT_FALSE(IsWindowEnabled(StationWindow())) << "the station screen waits for the benchmark";
    EXPECT_EQ(IsDlgButtonChecked(GetParent(Benchmark(IDC_FIX_USE_ELEVATION)), IDC_FIX_USE_ELEVATION),
              BST_CHECKED)
        << "no elevation yet: it is to be determined";
    tap(Benchmark(IDC_FIX_BY_HAND));
    EXPECT_TRUE(Shown(Benchmark(IDC_FIX_INSTRUMENT_ELEVATION)));
    EXPECT_FALSE(Shown(Benchmark(IDC_FIX_BM_H)));
    EXPECT_EQ(text_of(Benchmark(IDC_FIX_PROMPT)), u"器械中心までの標高を\n入力してください。");
    Box b = TapNoting(Benchmark(IDC_FIX_BUTTON5));
    EXPECT_EQ(b.text, u"器械標高を入力してください。");
    EXPECT_EQ(b.caption, u"入力エラー");
    EXPECT_EQ(GetFocus(), Benchmark(IDC_FIX_INSTRUMENT_ELEVATION));
    enter_text(Benchmark(IDC_FIX_INSTRUMENT_ELEVATION), u"12.3456");
    save_screenshot("fixobs_benchmark_hand");
    tap(Benchmark(IDC_FIX_BUTTON5));
    testkit::pump();
    EXPECT_EQ(ScreenTitled(u"ベンチマーク観測"), nullptr);
    EXPECT_TRUE(IsWindowEnabled(StationWindow()));
    EXPECT_EQ(GetFocus(), Station(IDC_FIX_STATION_NO));
    EXPECT_EQ(text_of(Station(IDC_FIX_HEIGHT_LABEL)), u"器械標高");
    EXPECT_EQ(text_of(Station(IDC_FIX_ELEVATION_TEXT)), u"12.3456");
    EXPECT_FALSE(Shown(Station(IDC_FIX_HEIGHT)));

    // 戻る leaves the station screen's record as it was.
    tap(Station(IDC_FIX_BM));
    enter_text(Benchmark(IDC_FIX_INSTRUMENT_ELEVATION), u"99.0");
    tap(Benchmark(IDC_FIX_BUTTON0));
    testkit::pump();
    EXPECT_EQ(ScreenTitled(u"ベンチマーク観測"), nullptr);
    EXPECT_EQ(text_of(Station(IDC_FIX_ELEVATION_TEXT)), u"12.3456");

    // With the elevation the station needs X and Y only; no instrument height is asked.
    records::FixStationRecord r;
    ASSERT_NO_FATAL_FAILURE(NextOnKnownXY(3, &r));
    EXPECT_EQ(r.useElevation, 1);
    EXPECT_EQ(r.elevationDetermined, 1);
    EXPECT_EQ(r.elevationSource, 1);
    EXPECT_EQ(r.elevation, 12.3456);
    for (double v : {r.benchmarkElevation, r.benchmarkTargetHeight, r.benchmarkVertical, r.benchmarkSlope})
        EXPECT_EQ(v, kNotObserved);
}

TEST_F(StationScreenTest, BenchmarkObservedWithTheInstrument) {
    instrument->Set("status0", 1);
    instrument->Set("mode10", 0); // zenith zero
    SetAppJkn(360, u"Fs0", u"2.0000");
    SetAppJkn(360, u"Fs1", u"1.2000");
    ASSERT_NO_FATAL_FAILURE(OpenStation());
    tap(Station(IDC_FIX_BM));
    ASSERT_NE(Benchmark(IDC_FIX_BM_H), nullptr);
    EXPECT_EQ(text_of(Benchmark(IDC_FIX_PROMPT)), u"ベンチマークを視準して[REC]を\n押してください。");
    EXPECT_FALSE(Shown(Benchmark(IDC_FIX_INSTRUMENT_ELEVATION)));

    // The target height starts from the program's last one; each missing field in turn, with
    // its focus.
    EXPECT_EQ(text_of(Benchmark(IDC_FIX_TARGET_H)), u"0.0000");
    enter_text(Benchmark(IDC_FIX_TARGET_H), u"1.5");
    const struct {
        int field;
        const char16_t* message;
        const char16_t* value;
    } fields[] = {{IDC_FIX_BM_H, u"BM標高を入力してください。", u"9999.0"},
                  {IDC_FIX_VERTICAL, u"鉛直角を入力してください。", nullptr},
                  {IDC_FIX_SLOPE, u"斜距離を入力してください。", nullptr}};
    for (const auto& f : fields) {
        const Box b = TapNoting(Benchmark(IDC_FIX_BUTTON5));
        EXPECT_EQ(b.text, f.message);
        EXPECT_EQ(b.caption, u"入力エラー");
        HWND focus = GetFocus();
        EXPECT_TRUE(focus == Benchmark(f.field) || GetParent(focus) == Benchmark(f.field)) << f.field;
        if (f.value != nullptr)
            enter_text(Benchmark(f.field), f.value);
        else
            break;
    }

    // The measuring key and a distance, then the record key reads the vertical angle: level
    // (90° from the zenith), so the elevation is 9999.0 + 1.5 = 10000.5, held at 9999.9999.
    instrument->Mark();
    instrument->Set("dist16", 25.0);
    instrument->Set("dist15", std::numbers::pi / 2);
    m_event(40, 0);
    m_event(22, 0);
    EXPECT_EQ(text_of(Benchmark(IDC_FIX_SLOPE)), u"25.0000");
    EXPECT_EQ(text_of(Benchmark(IDC_FIX_VERTICAL)), u"") << "after the measuring key the angle waits";
    m_event(42, 0);
    EXPECT_EQ(text_of(Benchmark(IDC_FIX_ELEVATION_TEXT)), u"9999.9999");
    EXPECT_EQ(instrument->Since(), (std::vector<std::string>{"StartDist", "StopDist"}));

    // Event 41 with a distance already taken reads only the vertical angle: 80° from the zenith
    // over 25 m rises 4.341 m (heights to the millimetre).
    instrument->Mark();
    instrument->Set("dist16", 30.0);
    instrument->Set("dist15", 80.0 * std::numbers::pi / 180);
    m_event(41, 0);
    EXPECT_EQ(text_of(Benchmark(IDC_FIX_SLOPE)), u"25.0000");
    EXPECT_EQ(instrument->Since(), (std::vector<std::string>{"StopDist"}));
    EXPECT_EQ(text_of(Benchmark(IDC_FIX_ELEVATION_TEXT)), u"9996.1590");
    testkit::pump();
    save_screenshot("fixobs_benchmark_observed");

    // Back to level: the held elevation is what is stored.
    instrument->Set("dist15", std::numbers::pi / 2);
    m_event(42, 0);
    EXPECT_EQ(text_of(Benchmark(IDC_FIX_ELEVATION_TEXT)), u"9999.9999");
    tap(Benchmark(IDC_FIX_BUTTON5));
    testkit::pump();
    ASSERT_EQ(ScreenTitled(u"ベンチマーク観測"), nullptr);
    EXPECT_EQ(text_of(Station(IDC_FIX_ELEVATION_TEXT)), u"9999.9999");
    records::FixStationRecord r;
    ASSERT_NO_FATAL_FAILURE(NextOnKnownXY(1, &r));
    EXPECT_EQ(r.elevation, 9999.9999);
    EXPECT_EQ(r.elevationSource, 0);
    EXPECT_EQ(r.benchmarkElevation, 9999.0);
    EXPECT_EQ(r.benchmarkTargetHeight, 1.5);
    EXPECT_EQ(r.benchmarkVertical, 90.0);
    EXPECT_EQ(r.benchmarkSlope, 25.0);
    // The typed height heads the history written back, the stored two follow.
    const char16_t* const written[] = {u"1.5000", u"2.0000", u"1.2000"};
    for (int i = 0; i < 3; ++i) {
        WCHAR history[64] = {};
        const std::u16string key = u"Fs" + std::u16string(1, static_cast<char16_t>(u'0' + i));
        SCOPED_TRACE(i);
        EXPECT_EQ(GetAppJkn(360, key.c_str(), history), 0);
        EXPECT_EQ(std::u16string(history), written[i]) << "the target-height history is written back";
    }
}

// The station's name typed for a number the list lacks: left after Enter, the pair is stored in
// the coordinate list; left without Enter, nothing is stored.
TEST_F(StationScreenTest, NameLeftAfterEnterStoresThePair) {
    ASSERT_NO_FATAL_FAILURE(OpenStation());
    enter_text(Station(IDC_FIX_STATION_NO), u"71");
    formkit::screen_test::type_into(Station(IDC_FIX_STATION_NAME), u"P71");
    tap(Station(IDC_FIX_HEIGHT));
    EXPECT_LT(JZaSearchNo(71), 0) << "left without Enter: nothing stored";

    enter_text(Station(IDC_FIX_STATION_NO), u"72");
    formkit::screen_test::type_into(Station(IDC_FIX_STATION_NAME), u"P72");
    SetFocus(Station(IDC_FIX_STATION_NAME));
    formkit::screen_test::press_in_focus(VK_RETURN);
    tap(Station(IDC_FIX_HEIGHT));
    const int record = JZaSearchNo(72);
    ASSERT_GE(record, 0) << "left after Enter: the pair is stored";
    WCHAR name[32] = {};
    ASSERT_EQ(JZaGetName(record, name), 0);
    EXPECT_EQ(std::u16string(name).substr(0, 3), u"P72");
}

} // namespace
} // namespace olza::fixobs
