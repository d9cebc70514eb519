// Recovery from the safety records in the running program: the screen's defaults and recorded
// period, the start button's refusals, and the replay of set-ups, sightings and GNSS chains into
// a map that lost them.

#include "programs/tableobs/tableobs_resource.h"
#include "programs/tableobs/tests/map_power_cut.h"
#include "programs/tableobs/tests/table_program_test.h"

#include "common/records/table_records.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/local_time.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/geopane/geopane.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/tableprefs.h"
#include "libs/tablestore/tablestore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/core/utf.h"
#include "platform/files/device_root.h"
#include "platform/files/object_store.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/time.h"
#include "platform/testkit/screen_layout.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/button.h"
#include "platform/user/queue.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace olza::tableobs {
namespace {

using formkit::screen_test::answer_box;
using formkit::screen_test::Box;
using testkit::tap;
using testkit::text_of;
using Points = std::map<int, std::tuple<std::u16string, double, double, double>>;

class RecoveryTest : public testing::TableProgramTest {
protected:
    static void PutPoint(int32_t number, double x, double y, double z, const char16_t* name) {
        MapPntRec p{};
        p.number = number;
        std::u16string(name).copy(p.name, 19);
        p.x = x;
        p.y = y;
        p.z = z;
        p.zKnown = 1;
        int32_t id = -1;
        ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
    }
    static Points MapPoints() {
        Points out;
        if (MapdbPnt_Top() != 0)
            return out;
        int32_t id = 0;
        MapPntRec p{};
        while (MapdbPnt_Red(&id, &p) == 0)
            out[p.number] = {p.name, p.x, p.y, p.z};
        return out;
    }
    // Station 101 backsighted on 102 and three sightings from it, logged.
    static void ObserveStation101() {
        PutPoint(101, 0, 0, 10, u"基準A");
        PutPoint(102, 100, 0, 0, u"");
        ASSERT_EQ(HeiDbPutTs(1, 0, 101, 102, 0, 1.5, 0, 0, 9998, 0.0, 90.0, 0.0, 0xFFFF), 0);
        for (int i = 1; i <= 3; ++i)
            ASSERT_EQ(HeiDbPutTs(1, 1, 101, 102, 0, 1.5, 1.5, 1, 0, 30.0 * i, 90.0, 10.0 * i, 0xFFFF), 0);
    }
    static bool HasLine(int32_t a, int32_t b) {
        int32_t ida = 0, idb = 0, id = 0;
        MapdbPnt_GetId(a, &ida);
        MapdbPnt_GetId(b, &idb);
        MapLinRec l{};
        if (MapdbLin_Top() != 0)
            return false;
        while (MapdbLin_Red(&id, &l) == 0)
            if ((l.start == ida && l.end == idb) || (l.start == idb && l.end == ida))
                return true;
        return false;
    }
    // Every line as the numbers of its two points, the smaller first.
    static std::set<std::pair<int32_t, int32_t>> LineEnds() {
        std::set<std::pair<int32_t, int32_t>> out;
        int32_t id = 0;
        MapLinRec l{};
        if (MapdbLin_Top() != 0)
            return out;
        while (MapdbLin_Red(&id, &l) == 0) {
            int32_t a = 0, b = 0;
            MapdbPnt_GetNo(l.start, &a);
            MapdbPnt_GetNo(l.end, &b);
            out.insert({std::min(a, b), std::max(a, b)});
        }
        return out;
    }
    static void ClearMap() {
        std::vector<int32_t> ids;
        if (MapdbPnt_Top() == 0) {
            int32_t id = 0;
            MapPntRec p{};
            while (MapdbPnt_Red(&id, &p) == 0)
                ids.push_back(id);
        }
        for (int32_t id : ids)
            MapdbPnt_Del(id);
        HeiDbInit();
    }
    // The recovery screen with `script` run in it; what it leaves open is cancelled.
    void Screen(std::function<void(HWND)> script) {
        testkit::on_next_modal([script](HWND screen) {
            script(screen);
            formkit::screen_test::end_if_open(screen);
        });
        Command(ID_TABLE_RECOVERY);
    }
    // The screen's start with the kinds given, confirmed; the replay window's timer let run; atBox
    // run while the closing box shows. A year given moves the whole period into it.
    void Recover(bool ts, bool gnss, Box* closing = nullptr, std::function<void()> atBox = nullptr,
                 const char16_t* year = nullptr) {
        testkit::on_next_modal([ts, gnss, year](HWND screen) {
            CheckDlgButton(screen, IDC_TABLE_RECOVERY_TS, ts ? BST_CHECKED : BST_UNCHECKED);
            CheckDlgButton(screen, IDC_TABLE_RECOVERY_GNSS, gnss ? BST_CHECKED : BST_UNCHECKED);
            // The whole day, so that records of this minute are in.
            SetWindowText(GetDlgItem(screen, 1077), u"0");
            SetWindowText(GetDlgItem(screen, 1082), u"23");
            SetWindowText(GetDlgItem(screen, 1083), u"59");
            if (year != nullptr) {
                SetWindowText(GetDlgItem(screen, IDC_TABLE_RECOVERY_FROM_YEAR), year);
                SetWindowText(GetDlgItem(screen, IDC_TABLE_RECOVERY_TO_YEAR), year);
            }
            tap(GetDlgItem(screen, IDOK));
        });
        answer_box(IDC_TMB_OC_OK);
        testkit::on_next_modal([](HWND run) {
            EXPECT_TRUE(IsWindowVisible(run)); // shown before the replay starts
            testkit::advance(100);
            testkit::pump();
        });
        testkit::on_next_modal([closing, atBox](HWND box) {
            if (atBox)
                atBox();
            if (closing)
                *closing = {formkit::screen_test::without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT))),
                            text_of(box)};
            tap(GetDlgItem(box, IDC_TMB_OK));
            formkit::screen_test::end_if_open(box);
        });
        Command(ID_TABLE_RECOVERY);
        testkit::forget_pending_answers();
    }
};

TEST_F(RecoveryTest, DefaultsCoverTodayFromSixAndTheLabelTellsThePeriod) {
    uint16_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    formkit::SplitLocalTime(&y, &mo, &d, &h, &mi, &s);
    std::vector<std::u16string> fields;
    std::u16string label, title;
    Screen([&](HWND screen) {
        title = text_of(screen);
        for (int id = 1074; id <= 1083; ++id)
            fields.push_back(text_of(GetDlgItem(screen, id)));
        label = text_of(GetDlgItem(screen, IDC_TABLE_RECOVERY_PERIOD));
        EXPECT_TRUE(formkit::screen_test::checked(screen, IDC_TABLE_RECOVERY_TS));
        EXPECT_TRUE(formkit::screen_test::checked(screen, IDC_TABLE_RECOVERY_GNSS));
    });
    EXPECT_EQ(title, u"観測データ復旧");
    const std::vector<std::u16string> expected = {format(u"%d", y),
                                                  format(u"%d", mo),
                                                  format(u"%d", d),
                                                  u"6",
                                                  u"0",
                                                  format(u"%d", y),
                                                  format(u"%d", mo),
                                                  format(u"%d", d),
                                                  format(u"%d", h),
                                                  format(u"%d", mi)};
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(label, u"セーフティーデータは、\n記録されていません。");

    PutPoint(101, 0, 0, 10, u"");
    PutPoint(102, 100, 0, 0, u"");
    // The screen closed the safety records; a map plug-in opens them again as it starts.
    ASSERT_EQ(VigilancyStt(nullptr, records::kTableProgram, u"平板観測", 0), 0);
    ASSERT_EQ(HeiDbPutTs(1, 0, 101, 102, 0, 1.5, 0, 0, 9998, 0.0, 90.0, 0.0, 0xFFFF), 0);
    Screen([&](HWND screen) {
        label = text_of(GetDlgItem(screen, IDC_TABLE_RECOVERY_PERIOD));
        // Shown maximised, the screen uses the whole screen: the period runs across it and
        // "復旧開始" stands at its foot, above the instrument status bar (80 of the 640 pixels).
        EXPECT_GT(formkit::screen_test::screen_share(GetDlgItem(screen, IDC_TABLE_RECOVERY_PERIOD)).right,
                  0.9);
        const double start = formkit::screen_test::screen_share(GetDlgItem(screen, IDOK)).bottom;
        EXPECT_GT(start, 0.8);
        EXPECT_LE(start, 560.0 / 640);
        // The four lines of the recorded period whole, at the device's scale.
        testkit::expect_reads_whole(screen);
        testkit::save_screenshot("tableobs_recovery");
    });
    const std::u16string stamp = format(u"%4d年%02d月%02d日 %02d時%02d分", y, mo, d, h, mi);
    EXPECT_EQ(label,
              u"セーフティーデータは、\n　" + stamp + u" から\n　" + stamp + u" まで\n記録されています。");
}

// The wall clock at a local time of the device's zone.
void LocalClock(WORD year, WORD month, WORD day, WORD hour, WORD minute) {
    const SYSTEMTIME local{year, month, 0, day, hour, minute, 0, 0};
    FILETIME l{}, u{};
    SYSTEMTIME utc{};
    ASSERT_TRUE(SystemTimeToFileTime(&local, &l));
    ASSERT_TRUE(LocalFileTimeToFileTime(&l, &u));
    ASSERT_TRUE(FileTimeToSystemTime(&u, &utc));
    ASSERT_TRUE(clock_set_wall(utc));
}

// Opened before six, the screen offers the working day that began at six the day before, not
// 06:00 of today, which would end the period before it starts: at 05:30 on the 1st of March,
// 06:00 on the 28th of February to 05:30 on the 1st. The start button takes it as offered.
TEST_F(RecoveryTest, BeforeSixThePeriodStartsAtSixTheDayBefore) {
    ASSERT_NO_FATAL_FAILURE(LocalClock(2026, 3, 1, 5, 30));
    std::vector<std::u16string> fields;
    Box asked;
    Screen([&](HWND screen) {
        for (int id = IDC_TABLE_RECOVERY_FROM_YEAR; id <= IDC_TABLE_RECOVERY_FROM_YEAR + 9; ++id)
            fields.push_back(text_of(GetDlgItem(screen, id)));
        answer_box(IDC_TMB_OC_CANCEL, &asked);
        tap(GetDlgItem(screen, IDOK));
        testkit::forget_pending_answers();
    });
    const std::vector<std::u16string> expected = {u"2026", u"2", u"28", u"6", u"0",
                                                  u"2026", u"3", u"1",  u"5", u"30"};
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(asked.text, u"観測データの復旧を開始します。よろしいですか？");
}

// A period that ends before it starts selects nothing: the start button says so under "エラー"
// and keeps the screen, the focus on the field where the two first differ; nothing is asked. An
// end at the start's own minute is a period.
TEST_F(RecoveryTest, AnEndBeforeItsStartIsRefused) {
    const struct {
        std::array<const char16_t*, 5> end;
        int focus; // 0: taken, the question asked
    } cases[] = {
        {{u"2026", u"3", u"1", u"5", u"59"}, 1077},
        {{u"2026", u"2", u"28", u"23", u"59"}, 1075},
        {{u"2025", u"12", u"31", u"23", u"59"}, IDC_TABLE_RECOVERY_FROM_YEAR},
        {{u"2026", u"3", u"1", u"6", u"0"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(to_utf8(c.end[3]) + ":" + to_utf8(c.end[4]));
        Box told;
        bool open = false;
        int focus = 0;
        Screen([&](HWND screen) {
            const std::array<const char16_t*, 5> start{u"2026", u"3", u"1", u"6", u"0"};
            for (int i = 0; i < 5; ++i) {
                SetWindowText(GetDlgItem(screen, IDC_TABLE_RECOVERY_FROM_YEAR + i),
                              start[static_cast<size_t>(i)]);
                SetWindowText(GetDlgItem(screen, IDC_TABLE_RECOVERY_TO_YEAR + i),
                              c.end[static_cast<size_t>(i)]);
            }
            answer_box(c.focus == 0 ? IDC_TMB_OC_CANCEL : IDC_TMB_OK, &told);
            tap(GetDlgItem(screen, IDOK));
            testkit::forget_pending_answers();
            open = IsWindowVisible(screen) != 0;
            focus = GetDlgCtrlID(GetFocus());
        });
        EXPECT_TRUE(open);
        if (c.focus == 0) {
            EXPECT_EQ(told.text, u"観測データの復旧を開始します。よろしいですか？");
            continue;
        }
        EXPECT_EQ(told.text, u"終了日時が開始日時より前になっています。日時を確認してください。");
        EXPECT_EQ(told.caption, u"エラー");
        EXPECT_EQ(focus, c.focus);
    }
}

TEST_F(RecoveryTest, StartDoesNothingWithAnEmptyFieldOrNoKind) {
    int boxes = 0;
    Screen([&](HWND screen) {
        SetWindowText(GetDlgItem(screen, 1080), u"");
        tap(GetDlgItem(screen, IDOK));
        EXPECT_TRUE(IsWindowVisible(screen));
        SetWindowText(GetDlgItem(screen, 1080), u"1");
        CheckDlgButton(screen, IDC_TABLE_RECOVERY_TS, BST_UNCHECKED);
        CheckDlgButton(screen, IDC_TABLE_RECOVERY_GNSS, BST_UNCHECKED);
        tap(GetDlgItem(screen, IDOK));
        EXPECT_TRUE(IsWindowVisible(screen));
        boxes = testkit::find_window_by_text(u"確認") != nullptr ? 1 : 0;
    });
    EXPECT_EQ(boxes, 0);
}

// Safety records that cannot be opened: the screen says why under "セーフティーデータエラー" and
// closes, and no replay runs.
TEST_F(RecoveryTest, SafetyRecordsThatCannotBeOpenedAreToldAndNothingRuns) {
    PutPoint(101, 0, 0, 10, u"");
    PutPoint(102, 100, 0, 0, u"");
    ASSERT_EQ(HeiDbPutTs(1, 0, 101, 102, 0, 1.5, 0, 0, 9998, 0.0, 90.0, 0.0, 0xFFFF), 0);
    VigilancyEnd();
    // The log's file taken by a folder: no log can be opened there.
    const auto file = map_device_path(u"\\Disk\\olzadata\\VIGILANC.db", true);
    ASSERT_TRUE(file.has_value());
    std::error_code ec;
    std::filesystem::rename(*file, std::filesystem::path(*file) += ".aside", ec);
    ASSERT_FALSE(ec) << ec.message();
    ASSERT_TRUE(std::filesystem::create_directory(*file));
    const int32_t rowsBefore = [] {
        int32_t n = 0;
        MapdbHvd_GetCnt(&n);
        return n;
    }();
    Box told;
    answer_box(IDC_TMB_OK, &told);
    Command(ID_TABLE_RECOVERY);
    testkit::forget_pending_answers();
    EXPECT_EQ(told.caption, u"セーフティーデータエラー");
    EXPECT_EQ(told.text, u"セーフティーデータを開けませんでした。");
    EXPECT_EQ(testkit::find_window_by_text(u"観測データ復旧"), nullptr);
    int32_t rows = 0;
    MapdbHvd_GetCnt(&rows);
    EXPECT_EQ(rows, rowsBefore);
}

TEST_F(RecoveryTest, TheReplayRebuildsWhatTheMapLost) {
    JknPutKessen(1);
    ASSERT_NO_FATAL_FAILURE(ObserveStation101());
    // A GNSS chain of two after the sightings, started afresh (chain count 0): replayed, it must
    // not join the last sighting.
    HeiDbInit();
    records::GnssObservation g{};
    g.latitude = 35.681236;
    g.longitude = 139.767125;
    g.height = 12.0;
    g.antennaHeight = 1.8;
    g.connect = -1;
    ASSERT_EQ(HeiDbPutGps(1, g), 0);
    g.latitude = 35.6815;
    ASSERT_EQ(HeiDbPutGps(1, g), 0);
    const Points before = MapPoints();
    ASSERT_EQ(before.size(), 7u);
    const auto lines = LineEnds();
    ASSERT_FALSE(lines.empty());

    // GNSS only: the station points and the sightings stay away.
    ClearMap();
    Box gnssOnly;
    Recover(false, true, &gnssOnly);
    EXPECT_EQ(gnssOnly.text, u"観測データの復旧を終了しました。");
    Points after = MapPoints();
    ASSERT_EQ(after.size(), 2u);
    std::vector<int> gnss;
    for (const auto& [no, p] : after) {
        EXPECT_EQ(before.count(no), 1u) << no;
        gnss.push_back(no);
    }

    // Both, on a map that still holds the station with another name.
    ClearMap();
    PutPoint(101, 0, 0, 10, u"既存");
    Box closing;
    Recover(true, true, &closing);
    EXPECT_EQ(closing.text, u"観測データの復旧を終了しました。");
    after = MapPoints();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [no, p] : before) {
        SCOPED_TRACE(no);
        ASSERT_EQ(after.count(no), 1u);
        EXPECT_NEAR(std::get<1>(after[no]), std::get<1>(p), 0.001);
        EXPECT_NEAR(std::get<2>(after[no]), std::get<2>(p), 0.001);
        EXPECT_NEAR(std::get<3>(after[no]), std::get<3>(p), 0.001);
    }
    EXPECT_EQ(std::get<0>(after[101]), u"既存");
    EXPECT_EQ(std::get<0>(after[102]), u"後視点");
    // The same lines: each chain continues where its records say.
    EXPECT_EQ(LineEnds(), lines);
    EXPECT_TRUE(HasLine(gnss[0], gnss[1]));
}

// The chosen period decides what comes back: a morning set-up and an afternoon set-up, then a
// period from the afternoon's hour to the end of the day brings back only the afternoon's.
TEST_F(RecoveryTest, OnlyTheChosenPeriodIsReplayed) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Late in the evening the afternoon would fall on the next day: the morning starts tomorrow.
    if (now.wHour > 20)
        testkit::advance(static_cast<uint64_t>(24 - now.wHour + 6) * 3600 * 1000);
    PutPoint(101, 0, 0, 10, u"");
    PutPoint(102, 100, 0, 0, u"");
    ASSERT_EQ(HeiDbPutTs(1, 0, 101, 102, 0, 1.5, 0, 0, 9998, 0.0, 90.0, 0.0, 0xFFFF), 0);
    ASSERT_EQ(HeiDbPutTs(1, 1, 101, 102, 0, 1.5, 1.5, 1, 0, 30.0, 90.0, 10.0, 0xFFFF), 0);
    const Points morning = MapPoints();
    testkit::advance(2 * 3600 * 1000);
    GetLocalTime(&now);
    ASSERT_EQ(HeiDbPutTs(1, 0, 101, 102, 0, 1.5, 0, 0, 9998, 0.0, 90.0, 0.0, 0xFFFF), 0);
    ASSERT_EQ(HeiDbPutTs(1, 1, 101, 102, 0, 1.5, 1.5, 1, 0, 120.0, 90.0, 20.0, 0xFFFF), 0);
    const Points all = MapPoints();
    ASSERT_EQ(all.size(), morning.size() + 1);
    int afternoon = 0;
    for (const auto& [no, p] : all)
        if (morning.count(no) == 0)
            afternoon = no;

    ClearMap();
    testkit::on_next_modal([&now](HWND screen) {
        const int from[5] = {now.wYear, now.wMonth, now.wDay, now.wHour, 0};
        const int to[5] = {now.wYear, now.wMonth, now.wDay, 23, 59};
        for (int i = 0; i < 5; ++i) {
            SetWindowText(GetDlgItem(screen, IDC_TABLE_RECOVERY_FROM_YEAR + i),
                          format(u"%d", from[i]).c_str());
            SetWindowText(GetDlgItem(screen, IDC_TABLE_RECOVERY_TO_YEAR + i), format(u"%d", to[i]).c_str());
        }
        tap(GetDlgItem(screen, IDOK));
    });
    answer_box(IDC_TMB_OC_OK);
    testkit::on_next_modal([](HWND) {
        testkit::advance(100);
        testkit::pump();
    });
    Box closing;
    testkit::on_next_modal([&closing](HWND box) {
        closing = {formkit::screen_test::without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT))),
                   text_of(box)};
        tap(GetDlgItem(box, IDC_TMB_OK));
        formkit::screen_test::end_if_open(box);
    });
    Command(ID_TABLE_RECOVERY);
    testkit::forget_pending_answers();
    EXPECT_EQ(closing.text, u"観測データの復旧を終了しました。");
    const Points after = MapPoints();
    EXPECT_EQ(after.count(afternoon), 1u);
    for (const auto& [no, p] : morning) {
        if (no != 101 && no != 102) {
            EXPECT_EQ(after.count(no), 0u) << "the morning's sighting " << no;
        }
    }
}

// A second run over the same period stores no observation twice and says how many were already
// on the map; a sighting the reduction cannot place (its station backsighted on a point with the
// station's own coordinates) is counted, not reported as recovered.
TEST_F(RecoveryTest, ASecondRunStoresNothingTwiceAndUnplacedRecordsAreCounted) {
    JknPutKessen(1);
    PutPoint(101, 0, 0, 10, u"A");
    PutPoint(102, 100, 0, 0, u"B");
    PutPoint(103, 0, 0, 0, u"C"); // on top of 101
    ASSERT_EQ(HeiDbPutTs(1, 0, 101, 102, 0, 1.5, 0, 0, 9998, 0.0, 90.0, 0.0, 0xFFFF), 0);
    for (int i = 1; i <= 2; ++i)
        ASSERT_EQ(HeiDbPutTs(1, 1, 101, 102, 0, 1.5, 1.5, 1, 0, 30.0 * i, 90.0, 10.0 * i, 0xFFFF), 0);
    ASSERT_EQ(HeiDbPutTs(1, 0, 101, 103, 0, 1.5, 0, 0, 9998, 0.0, 90.0, 0.0, 0xFFFF), 0);
    ASSERT_EQ(HeiDbPutTs(1, 1, 101, 103, 0, 1.5, 1.5, 1, 0, 45.0, 90.0, 10.0, 0xFFFF), 1);
    HeiDbInit();
    records::GnssObservation g{};
    g.latitude = 35.681236;
    g.longitude = 139.767125;
    g.height = 12.0;
    g.antennaHeight = 1.8;
    g.connect = -1;
    ASSERT_EQ(HeiDbPutGps(1, g), 0);
    const auto rows = [] {
        int32_t hvd = 0, gps = 0, points = 0;
        MapdbHvd_GetCnt(&hvd);
        MapdbGps_GetCnt(&gps);
        MapdbPnt_GetCnt(&points);
        return std::tuple{hvd, gps, points};
    };
    const auto before = rows();
    const auto lines = LineEnds();

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Box closing;
        Recover(true, true, &closing);
        EXPECT_EQ(closing.text,
                  u"観測データの復旧を終了しました。復旧できなかったデータ：1件既に地図にあったデータ：3件");
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(LineEnds(), lines);
    }
}

// A run whose period holds nothing of the chosen kinds says so rather than that it recovered:
// total-station records with only "GPS観測データ" chosen, and a period in a year without records.
TEST_F(RecoveryTest, ARunThatFindsNothingSaysSo) {
    ASSERT_NO_FATAL_FAILURE(ObserveStation101());
    const Points observed = MapPoints();
    const struct {
        bool ts, gnss;
        const char16_t* year;
    } cases[] = {{false, true, nullptr}, {true, true, u"2020"}};
    for (const auto& c : cases) {
        Box closing;
        Recover(c.ts, c.gnss, &closing, nullptr, c.year);
        EXPECT_EQ(closing.text, u"指定された日時の範囲に復旧するデータがありませんでした。");
        EXPECT_EQ(closing.caption, u"確認");
        EXPECT_EQ(MapPoints(), observed);
    }
}

// The closing box says the observations are back: a power cut while it shows, or at any moment
// after it, leaves the map as the replay made it.
using RecoveryPowerCutTest = testing::MapPowerCut<RecoveryTest>;

TEST_F(RecoveryPowerCutTest, TheClosingBoxComesOnceTheReplayedObservationsAreOnTheDisk) {
    m_cut->call([] {
        ObserveStation101();
        ClearMap();
        ASSERT_TRUE(CeFlushDBVol(nullptr));
    });
    Box closing;
    ExpectTheMapAtTheBoxOnTheDisk(
        [&](const std::function<void()>& atBox) { Recover(true, false, &closing, atBox); });
    EXPECT_EQ(closing.text, u"観測データの復旧を終了しました。");
}

} // namespace
} // namespace olza::tableobs
