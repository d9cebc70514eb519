// Reference-coordinate observation as a surveyor runs it on the simulated robotic instrument:
// station 1, backsight 2 set to 0 on both faces (face right turned, locked and measured by the
// program), check points 3 and 4 observed one by one on both faces (正 until face right is stored),
// 5 to 7 sighted once for the batch and observed by the automatic run in the order 正正反反.. (中止
// answered いいえ on the way): every stored direction within
// 1" of the world and every reference coordinate within 1 mm. Killed (SIGKILL) during the run
// and restarted on the work record, the store and the safety log hold exactly the points whose
// store step finished.

#include "programs/fixobs/program_state.h"
#include "programs/fixobs/reductions.h"
#include "programs/fixobs/work_record.h"

#include "programs/fixobs/tests/e2e/surveyor_fixture.h"

#include "common/records/fix_records.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/kernel/utf.h"
#include "platform/testkit/clock_mover.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace olza::fixobs {
namespace {

using formkit::screen_test::enter_text;
using formkit::screen_test::without_line_feeds;
using shell::test::kRecordKey;
using shell::test::run_until;

constexpr double kPi = std::numbers::pi;
constexpr double kSecond = kPi / 648000;

class ObservationSurveyor : public FixObsSurveyor {
protected:
    // Menu, station 1 (instrument 1.5 m), backsight 2 set to 0 and measured on both faces:
    // screen 139 opens. Backsight by 0-set, face right turned fully automatically.
    void ToEntry() {
        ASSERT_TRUE(start_connected());
        for (const auto& [no, x, y] : {std::tuple{1, 0.0, 0.0}, std::tuple{2, 100.0, 0.0}}) {
            const int record = JZaAppendNoName(no, u"");
            ASSERT_GE(record, 0);
            ASSERT_EQ(JZaPutXY(record, x, y), 0);
            ASSERT_EQ(JZaPutZ(record, 10.0), 0);
        }
        RunSettings();
        testkit::tap(item(IDC_PRG_BUTTON1));
        ASSERT_TRUE(run_until([] { return Menu(1007) != nullptr; }, 60000));
        testkit::tap(Menu(1007));
        // The record key: face left measured and stored, face right turned to, locked, measured
        // and stored by the program, then the distance check.
        ASSERT_NO_FATAL_FAILURE(StationAndBacksight(u"基準座標観測", "fixobs_e2e_backsight",
                                                    [] { return Station(IDC_FIX_X) != nullptr; }));
        FixState s;
        s.onWriteError = [] {};
        FixLoadWork(s, 1);
        records::FixPointRecord bs;
        ASSERT_EQ(FixReadBacksight(s, &bs), 0);
        EXPECT_EQ(bs.status, records::kFixStatusComplete);
        EXPECT_NEAR(FixToRadians(bs.face[0].horizontal), 0.0, kSecond);
        EXPECT_NEAR(FixToRadians(bs.face[1].horizontal), kPi, kSecond);
    }

    // Point `no` on 139: typed, sighted, the record key; both faces stored. While face right is
    // still due the point is stored as 正, never as 済 (the data selection and the send program
    // take 済 points as observed).
    void ObserveOnEntry(int no) {
        enter_text(Station(IDC_FIX_TARGET_H), u"1.3");
        enter_text(Station(IDC_FIX_POINT_NO), std::u16string(1, static_cast<char16_t>(u'0' + no)));
        ASSERT_TRUE(m_instrument->aim_at(no));
        Pass(500);
        bool leftOnly = false, completeTooSoon = false;
        // Both faces stored, and the instrument turned back to face left for the next point.
        ASSERT_TRUE(RecordKeyUntil([&] {
            for (const records::FixPointRecord& r : Stored())
                if (r.pointNo == no && r.face[1].observed == 0) {
                    leftOnly = leftOnly || r.status == records::kFixStatusLeft;
                    completeTooSoon = completeTooSoon || r.status == records::kFixStatusComplete;
                }
            return StoredWith(no, records::kFixStatusComplete) == 1 && TSLINKGetAngleFace() == 0;
        })) << "point "
            << no << " was not stored on both faces";
        EXPECT_TRUE(leftOnly) << "point " << no << " was never seen with face left only";
        EXPECT_FALSE(completeTooSoon) << "point " << no << " was 済 with face right still due";
        Pass(500);
    }

    // 一括登録, points 5 to 7 sighted with the record key, 本観測へ, 開始.
    void StartBatchRun() {
        testkit::tap(Station(IDC_FIX_BUTTON3));
        ASSERT_TRUE(run_until([] { return Station(IDC_FIX_MAIN_LIST) != nullptr; }, 60000));
        for (int no = 5; no <= 7; ++no) {
            enter_text(Station(IDC_FIX_POINT_NO), std::u16string(1, static_cast<char16_t>(u'0' + no)));
            ASSERT_TRUE(m_instrument->aim_at(no));
            Pass(500);
            const std::u16string count =
                u"登録：" + std::u16string(1, static_cast<char16_t>(u'0' + no - 4)) + u"点";
            ASSERT_TRUE(RecordKeyUntil([&] {
                return testkit::text_of(Station(IDC_FIX_SIGHT_COUNT)) == count;
            })) << "point "
                << no << " was not sighted";
        }
        testkit::save_screenshot("fixobs_e2e_batch_sighted");
        testkit::tap(Station(IDC_FIX_BUTTON5));
        // 開始 turns to the first point at once (the instrument's wait screen); the run is
        // served by whoever waits on it next.
        answer_boxes_affirmatively(m_boxes);
        testkit::tap(Station(IDC_FIX_BUTTON5));
        testkit::forget_pending_answers();
        EXPECT_EQ(testkit::text_of(Station(IDC_FIX_BUTTON5)), u"停止");
    }

    // A stored point against the world: reference coordinates to 1 mm, each stored face's
    // directions to 1".
    void ExpectWorld(const records::FixPointRecord& r) const {
        const tssim::Target* t = m_world.target(r.pointNo);
        ASSERT_NE(t, nullptr) << r.pointNo;
        SCOPED_TRACE("point " + std::to_string(r.pointNo));
        EXPECT_EQ(r.reference.valid, 1);
        EXPECT_NEAR(r.reference.x, t->x, 0.001);
        EXPECT_NEAR(r.reference.y, t->y, 0.001);
        EXPECT_NEAR(r.reference.z, t->z - kTargetHeight, 0.001);
        const double dx = t->x - m_world.station_x, dy = t->y - m_world.station_y;
        const double dz = t->z - (m_world.station_z + m_world.instrument_height);
        // Backsight 2 is due north: the circle reads the azimuth.
        double ha = std::atan2(dy, dx);
        if (ha < 0)
            ha += 2 * kPi;
        const double zenith = std::atan2(std::hypot(dx, dy), dz);
        const auto near = [](double dms, double radians) {
            double d = std::remainder(FixToRadians(dms) - radians, 2 * kPi);
            return std::fabs(d) <= kSecond;
        };
        const int faces = r.status == records::kFixStatusComplete ? 2 : 1;
        for (int f = 0; f < faces; ++f) {
            const records::FixFaceBlock& b = r.face[f];
            EXPECT_EQ(b.observed, 1) << "face " << f;
            EXPECT_TRUE(near(b.horizontal, f == 0 ? ha : ha + kPi)) << "face " << f << " " << b.horizontal;
            EXPECT_TRUE(near(b.vertical, f == 0 ? zenith : 2 * kPi - zenith))
                << "face " << f << " " << b.vertical;
            EXPECT_GT(b.slope1, 0) << "face " << f;
        }
    }
};

TEST_F(ObservationSurveyor, PointByPointThenTheBatchRun) {
    ASSERT_NO_FATAL_FAILURE(ToEntry());
    ASSERT_NO_FATAL_FAILURE(ObserveOnEntry(3));
    ASSERT_NO_FATAL_FAILURE(ObserveOnEntry(4));
    ASSERT_NO_FATAL_FAILURE(StartBatchRun());
    // 中止 once point 5 is stored on face left, answered いいえ: the run stands ready, and 開始
    // takes it on to its end.
    ASSERT_TRUE(Serve([] { return StoredWith(5, records::kFixStatusLeft) == 1; }, 120000));
    std::vector<std::u16string> asked;
    {
        // The run goes on at once with the turn to the current point, whose wait screen only
        // the clock ends: it moves while the tap is served.
        const testkit::ClockMover moving;
        asked = shell::test::tap_answering(Station(IDC_FIX_BUTTON0), 1, [](auto seen) {
            return [seen](HWND box) {
                seen->push_back(testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT)));
                testkit::save_screenshot("fixobs_e2e_batch_abort_asked");
                testkit::tap(GetDlgItem(box, IDC_TMB_YN_NO));
                formkit::screen_test::end_if_open(box);
            };
        });
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(without_line_feeds(asked[0]), u"自動観測を中止します。よろしいですか？");
    EXPECT_EQ(testkit::text_of(Station(IDC_FIX_BUTTON5)), u"開始") << "the run stands ready";
    answer_boxes_affirmatively(m_boxes);
    testkit::tap(Station(IDC_FIX_BUTTON5));
    testkit::forget_pending_answers();
    EXPECT_EQ(testkit::text_of(Station(IDC_FIX_BUTTON5)), u"停止");
    ASSERT_TRUE(
        Serve([] { return testkit::text_of(Station(IDC_FIX_PHASE)).starts_with(u"観測完了"); }, 120000))
        << to_utf8(testkit::text_of(Station(IDC_FIX_PHASE)));
    EXPECT_EQ(testkit::text_of(Station(IDC_FIX_PHASE)), u"観測完了：  3/  3点");
    testkit::save_screenshot("fixobs_e2e_batch_done");
    const std::vector<records::FixPointRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 5u);
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].pointNo, static_cast<int>(i) + 3);
        EXPECT_EQ(stored[i].status, records::kFixStatusComplete);
        ExpectWorld(stored[i]);
    }
    EXPECT_EQ(TSLINKGetAngleFace(), 0) << "the run ends on face left";
    for (const std::u16string& b : *m_boxes)
        ADD_FAILURE() << "unexpected box: " << to_utf8(b);
}

// The writer half of the next test: killed once points 5 and 6 are stored on face left, while
// the run goes on.
TEST_F(ObservationSurveyor, CHILD_WriterKilledDuringTheRun) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_NO_FATAL_FAILURE(ToEntry());
    ASSERT_NO_FATAL_FAILURE(ObserveOnEntry(3));
    ASSERT_NO_FATAL_FAILURE(ObserveOnEntry(4));
    ASSERT_NO_FATAL_FAILURE(StartBatchRun());
    ASSERT_TRUE(Serve([] { return StoredWith(6, records::kFixStatusLeft) == 1; }, 120000));
    say("five and six stored\n");
    Serve([] { return false; }, 120000);
}

TEST_F(ObservationSurveyor, KilledDuringTheRunLosesNothingStored) {
    const std::string said =
        run_killed_writer("ObservationSurveyor.CHILD_WriterKilledDuringTheRun", "five and six stored\n");
    ASSERT_NE(said.find("five and six stored\n"), std::string::npos) << said;
    JDbInit(); // the store read afresh, as after a restart: this process knew it before the writer

    // Every point whose store step finished is in the store, as its last safety copy has it,
    // and the safety log names no other point.
    const std::vector<records::FixPointRecord> stored = Stored();
    ASSERT_GE(stored.size(), 4u);
    const std::vector<std::vector<uint8_t>> log = shell::test::read_safety_log(360);
    std::map<int, records::FixPointRecord> lastCopy;
    std::vector<int32_t> kinds;
    for (const std::vector<uint8_t>& entry : log) {
        ASSERT_EQ(entry.size(), sizeof(records::FixSafetyRecord));
        records::FixSafetyRecord one;
        std::memcpy(&one, entry.data(), sizeof one);
        kinds.push_back(one.kind);
        if (one.kind == records::kFixSafetyPoint) {
            records::FixPointRecord r;
            std::memcpy(&r, one.body, sizeof r);
            lastCopy[r.pointNo] = r;
        }
    }
    ASSERT_GE(kinds.size(), 4u);
    EXPECT_EQ(kinds[0], records::kFixSafetyConditions);
    EXPECT_EQ(kinds[1], records::kFixSafetyStation);
    EXPECT_EQ(kinds[2], records::kFixSafetyBacksight);
    EXPECT_EQ(lastCopy.size(), stored.size()) << "a point in the safety log that is not stored";
    for (size_t i = 0; i < stored.size(); ++i) {
        const records::FixPointRecord& r = stored[i];
        EXPECT_EQ(r.pointNo, static_cast<int>(i) + 3);
        ASSERT_EQ(lastCopy.count(r.pointNo), 1u) << r.pointNo;
        EXPECT_EQ(std::memcmp(&lastCopy[r.pointNo], &r, sizeof r), 0) << "point " << r.pointNo;
        ExpectWorld(r);
    }
    EXPECT_EQ(stored[0].status, records::kFixStatusComplete);
    EXPECT_EQ(stored[1].status, records::kFixStatusComplete);

    // Restarted on the work record: the station it was stored with, and nothing lost.
    ASSERT_TRUE(start_connected());
    ASSERT_NO_FATAL_FAILURE(continue_work_record(0, 1));
    ASSERT_TRUE(run_until([] { return Station(IDC_FIX_STATION_NO) != nullptr; }, 60000));
    EXPECT_EQ(testkit::text_of(Station(IDC_FIX_STATION_NO)), u"1");
    testkit::save_screenshot("fixobs_e2e_run_restarted");
    const std::vector<records::FixPointRecord> reopened = Stored();
    ASSERT_EQ(reopened.size(), stored.size());
    for (size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(std::memcmp(&reopened[i], &stored[i], sizeof stored[i]), 0) << i;
    EXPECT_EQ(shell::test::read_safety_log(360).size(), log.size());
}

} // namespace
} // namespace olza::fixobs
