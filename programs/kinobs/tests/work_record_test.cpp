// The rover work record against the real store: creation, limits, refused writes that must leave
// no trace, daily session numbers, deletions, reopening, the nearest observation and baselines.

#include "programs/kinobs/open_record_mark.h"
#include "programs/kinobs/tests/store_fixture.h"

#include "outside/gnsscalc/gnsscalc.h"
#include "platform/testkit/sync_recorder.h"

#include <filesystem>
#include <functional>

namespace olza::kinobs {
namespace {

using WorkRecordTest = StoreTest;

TEST_F(WorkRecordTest, HeaderCreatesTheRecordAndOtherVersionsAreRefused) {
    Settings().zone = 9;
    Settings().check.initMsg = 1;
    Settings().check.showDiff = 1;
    Settings().check.distLimit = 500;
    NewWork();
    const int part = Work().Part();
    ASSERT_GT(part, 0);
    WCHAR name[260] = {}, title[260] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(part, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"W1");
    EXPECT_EQ(program, kProgramRtk);
    EXPECT_EQ(value, 2);
    JDbNodeLoc root{};
    ASSERT_EQ(JDbNode0serch(0, &root, 2, part, u""), 0);
    int p = -1;
    std::array<uint8_t, 12> header{};
    ASSERT_EQ(JDbData0top(root.part, root.node, root.slot, &p), 0);
    ASSERT_EQ(JDbData0get(root.part, root.node, root.slot, &p, 12, header.data()), 0);
    EXPECT_EQ(header, (std::array<uint8_t, 12>{9, 0, 0, 0, 1, 0, 1, 1, 0xF4, 0x01, 0, 0}));
    EXPECT_EQ(JDbNode0cnt(root.part, root.node, root.slot), 2);
    // A rename rewrites the table entry; the header stays one block.
    Work().SetName(u"W2");
    ASSERT_EQ(Work().SaveHeader(), 0);
    ASSERT_EQ(JDbPart0inf(part, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"W2");
    EXPECT_EQ(JDbData0cnt(root.part, root.node, root.slot), 1);

    for (int version : {1, 3}) {
        ASSERT_EQ(JDbPart0add(0, 50 + version, u"old", kProgramRtk, u"t", version), 0);
        boxes.clear();
        EXPECT_EQ(Work().Open(nullptr, 50 + version), -1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], u"エラー|旧バージョンのデータのため、\nオープン出来ません。");
    }
}

TEST_F(WorkRecordTest, EleventhBaseIsRefusedAndAUsedBaseIsRewrittenInPlace) {
    NewWork();
    for (int n = 1; n <= 10; ++n)
        ASSERT_EQ(Work().PutBaseUse(BaseUse(n)), 0);
    EXPECT_EQ(Work().PutBaseUse(BaseUse(11)), 1);
    EXPECT_EQ(Work().BaseUseCount(), 10);
    EXPECT_EQ(SafetyLog().size(), 10u) << "a refused base-use record has no safety copy";
    EXPECT_EQ(Work().PutBaseUse(BaseUse(4, 35.0)), 0);
    EXPECT_EQ(Work().BaseUseCount(), 10);
    records::BaseUseRec back;
    ASSERT_EQ(Work().GetBaseUse(3, &back), 0);
    EXPECT_EQ(back.number, 4);
    EXPECT_EQ(back.a, 35.0);
    const auto log = SafetyLog();
    ASSERT_EQ(log.size(), 11u);
    EXPECT_EQ(log.back()[0], 0);
    EXPECT_EQ(std::memcmp(log.back().data() + 8, &back, 40), 0);
}

TEST_F(WorkRecordTest, FiveHundredFirstSessionAndObservationAreRefused) {
    NewWork();
    ASSERT_EQ(Work().PutBaseUse(BaseUse(7)), 0);
    for (int i = 1; i <= 500; ++i)
        ASSERT_EQ(Work().AddSession(Session(i, 7)), 0) << i;
    EXPECT_EQ(Work().AddSession(Session(501, 7)), 1);
    EXPECT_EQ(Work().SessionCount(), 500);
    Work().LoadObservations(7);
    for (int i = 1; i <= 500; ++i)
        ASSERT_EQ(Work().AddObservation(Observation(500, i)), 0) << i;
    EXPECT_EQ(Work().AddObservation(Observation(500, 501)), 1);
    EXPECT_EQ(Work().ObservationCount(), 500);
    EXPECT_EQ(SafetyLog().size(), 1u + 500 + 500);
}

// A battery pulled after the screen moved on must not take what it reported stored: the base in
// use, a session and an observation, each with its safety copy and the daily session counter it
// drew, are on the disk when the call returns.
TEST_F(WorkRecordTest, EveryStoredRecordAndItsSafetyCopyAreOnTheDiskWhenTheCallReturns) {
    NewWork();
    auto& recorder = testkit::SyncRecorder::get();
    const std::function<int()> steps[] = {
        [&] { return Work().PutBaseUse(BaseUse(7)); },
        [&] { return Work().AddSession(Session(1, 7)); },
        [&] {
            Work().LoadObservations(7);
            return Work().AddObservation(Observation(1, 100));
        },
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        recorder.start(root());
        EXPECT_EQ(steps[i](), 0);
        recorder.stop();
        // The settings too: the daily session counter lives only there.
        EXPECT_EQ(recorder.not_durable(root()), std::vector<std::string>{});
        EXPECT_TRUE(recorder.synced_file_with("VIGILANC"));
    }
}

// A copy the safety log refuses is told once a run: crash recovery is off from then on, and the
// stores themselves go on. A run whose start already told of the log tells nothing more.
TEST_F(WorkRecordTest, ARefusedSafetyCopyIsToldOnce) {
    std::vector<int> told;
    Work().safety.show = [&told](int code) { told.push_back(code); };
    Work().safety.Start(false);
    NewWork();
    ASSERT_EQ(Work().PutBaseUse(BaseUse(7)), 0);
    EXPECT_TRUE(told.empty());
    VigilancyEnd();
    ASSERT_EQ(Work().AddSession(Session(1, 7)), 0);
    Work().LoadObservations(7);
    ASSERT_EQ(Work().AddObservation(Observation(1, 100)), 0);
    EXPECT_EQ(told, std::vector<int>{kVigilancyCannotOpen});
    EXPECT_EQ(Work().SessionCount(), 1) << "the work record took both";
    EXPECT_EQ(Work().ObservationCount(), 1);

    told.clear();
    Work().safety.Start(true);
    ASSERT_EQ(Work().AddObservation(Observation(1, 101)), 0);
    EXPECT_TRUE(told.empty());
    Work().safety.show = nullptr;
    ASSERT_EQ(VigilancyStt(nullptr, kProgramRtk, u"RTK観測", 0), 0);
}

// The work record a run creates is marked open until the run ends; a killed run leaves the mark,
// kept through olza's restore of the site's backup, and it names the record only on its day and
// while it is still a work record of the program.
TEST_F(WorkRecordTest, TheRecordARunCreatesIsMarkedOpenForARestartThatDay) {
    PutAppInt(kProgramRtk, u"OpenWork", 0); // the last run ended as it should
    std::filesystem::create_directories(root() / "Disk/olzadata/00");
    ASSERT_EQ(BackupJkn(-1), 0); // as olza starts
    EXPECT_EQ(KilledRunRecord(kProgramRtk), 0);
    NewWork();
    const int part = Work().Part();
    ASSERT_GT(part, 0);
    ASSERT_EQ(RestoreJkn(-1), 0); // killed, and olza started again
    EXPECT_EQ(KilledRunRecord(kProgramRtk), part);
    EXPECT_EQ(KilledRunRecord(kProgramVrs), 0) << "the other program's own mark";

    ASSERT_EQ(JDbPart0add(0, 60, u"V1", kProgramVrs, u"VRS観測", kWorkFormat), 0);
    ASSERT_EQ(JDbPart0add(0, 61, u"OLD", kProgramRtk, u"RTK観測", 1), 0);
    struct Case {
        const char* what;
        int part;
        int date; // 0: today
        int found;
    } cases[] = {
        {"today's record", part, 0, part},
        {"yesterday's", part, 20000101, 0},
        {"another program's", 60, 0, 0},
        {"of another format", 61, 0, 0},
        {"gone", 62, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MarkOpenRecord(kProgramRtk, c.part);
        if (c.date != 0)
            PutAppInt(kProgramRtk, u"OpenDate", c.date);
        EXPECT_EQ(KilledRunRecord(kProgramRtk), c.found);
        if (c.found == 0) {
            EXPECT_EQ(AppInt(kProgramRtk, u"OpenWork", -1), 0) << "a stale mark is taken away";
        }
    }
    // A run that ends takes its mark away.
    MarkOpenRecord(kProgramRtk, part);
    MarkOpenRecord(kProgramRtk, 0);
    EXPECT_EQ(KilledRunRecord(kProgramRtk), 0);
}

// A write the store refuses leaves no index entry and no safety copy, which recovery would revive.
TEST_F(WorkRecordTest, RefusedWritesLeaveNoTrace) {
    NewWork();
    ASSERT_EQ(Work().PutBaseUse(BaseUse(7)), 0);
    ASSERT_EQ(Work().AddSession(Session(1, 7)), 0);
    Work().LoadObservations(7);
    ASSERT_EQ(Work().AddObservation(Observation(1, 100)), 0);
    const size_t before = SafetyLog().size();

    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_EQ(Work().PutBaseUse(BaseUse(8)), 1);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_EQ(Work().AddSession(Session(2, 7)), 1);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_EQ(Work().AddObservation(Observation(1, 101)), 1);
    file_ops::reset();

    EXPECT_EQ(Work().BaseUseCount(), 1);
    EXPECT_EQ(Work().SessionCount(), 1);
    EXPECT_EQ(Work().NextId(), 2);
    EXPECT_EQ(Work().ObservationCount(), 1);
    EXPECT_EQ(SafetyLog().size(), before);
    // What reopening finds is what the indexes said.
    const int part = Work().Part();
    ASSERT_EQ(Work().Open(nullptr, part), 0);
    Work().LoadObservations(7);
    EXPECT_EQ(Work().BaseUseCount(), 1);
    EXPECT_EQ(Work().SessionCount(), 1);
    EXPECT_EQ(Work().ObservationCount(), 1);
}

// The daily counter a session drew is kept in the site's backup at once: olza started again after
// a kill restores the settings from it and must not hand the number out a second time.
TEST_F(WorkRecordTest, ADailyNumberDrawnOutlivesAKilledProgram) {
    // Three sessions that day before olza started.
    PutAppInt(kCheckProgram, u"SVYDATE", 20241015);
    PutAppInt(kCheckProgram, u"SVYSSNO", 3);
    std::filesystem::create_directories(root() / "Disk/olzadata/00");
    ASSERT_EQ(BackupJkn(-1), 0); // as olza starts
    NewWork();
    ASSERT_EQ(Work().PutBaseUse(BaseUse(7)), 0);
    ASSERT_EQ(Work().AddSession(Session(1, 7)), 0);
    Work().LoadObservations(7);
    ASSERT_EQ(Work().AddObservation(Observation(1, 100)), 0);
    ASSERT_EQ(RestoreJkn(-1), 0); // killed, and olza started again
    EXPECT_EQ(AppInt(kCheckProgram, u"SVYSSNO", 0), 4);
    ASSERT_EQ(Work().AddSession(Session(2, 7)), 0);
    ASSERT_EQ(Work().AddObservation(Observation(2, 101)), 0);
    records::RtkObsRec back;
    ASSERT_EQ(Work().GetObservation(1, &back), 0);
    EXPECT_EQ(back.daily, 5) << "the next session's number, not the killed one's again";
}

TEST_F(WorkRecordTest, DailySessionNumbers) {
    NewWork();
    ASSERT_EQ(Work().PutBaseUse(BaseUse(7)), 0);
    ASSERT_EQ(Work().AddSession(Session(1, 7)), 0);
    Work().LoadObservations(7);
    struct Step {
        int id, kind, remeasure;
        int32_t date;
        int daily;
    };
    // Session 1: one kind shares a number; a new kind or remeasure number draws the next one.
    // Session 2 draws again for a kind already seen; a new date starts at 1.
    const Step steps[] = {{1, 0, 0, 20241015, 1}, {1, 0, 0, 20241015, 1}, {1, 1, 0, 20241015, 2},
                          {1, 2, 1, 20241015, 3}, {1, 2, 2, 20241015, 4}, {1, 0, 0, 20241015, 1},
                          {2, 0, 0, 20241015, 5}, {2, 1, 0, 20241015, 6}, {2, 0, 0, 20241015, 5},
                          {3, 0, 0, 20241016, 1}, {3, 1, 0, 20241016, 2}};
    int index = 0;
    for (const Step& s : steps) {
        if (s.id != Work().LastId()) {
            ASSERT_EQ(Work().AddSession(Session(s.id, 7, s.date)), 0);
        }
        ASSERT_EQ(Work().AddObservation(Observation(s.id, 100 + index, s.kind, s.remeasure, s.date)), 0);
        records::RtkObsRec back;
        ASSERT_EQ(Work().GetObservation(index, &back), 0);
        EXPECT_EQ(back.daily, s.daily) << "step " << index;
        ++index;
    }
    // Reloading picks the numbers of the current session up again.
    Work().LoadObservations(7);
    ASSERT_EQ(Work().AddObservation(Observation(3, 300, 1, 0, 20241016)), 0);
    records::RtkObsRec back;
    ASSERT_EQ(Work().GetObservation(Work().ObservationCount() - 1, &back), 0);
    EXPECT_EQ(back.daily, 2);
}

TEST_F(WorkRecordTest, DeletingSessionsAndBasesAndReopening) {
    NewWork();
    ASSERT_EQ(Work().PutBaseUse(BaseUse(7)), 0);
    ASSERT_EQ(Work().PutBaseUse(BaseUse(8)), 0);
    ASSERT_EQ(Work().AddSession(Session(1, 7)), 0);
    Work().LoadObservations(7);
    ASSERT_EQ(Work().AddObservation(Observation(1, 100)), 0);
    ASSERT_EQ(Work().AddSession(Session(2, 8)), 0);
    Work().LoadObservations(8);
    ASSERT_EQ(Work().AddObservation(Observation(2, 200)), 0);
    ASSERT_EQ(Work().AddSession(Session(3, 8)), 0);
    ASSERT_EQ(Work().AddObservation(Observation(3, 201)), 0);
    ASSERT_EQ(Work().AddObservation(Observation(3, 202)), 0);

    // Base 8 keeps its other ID; only ID 3's records go.
    ASSERT_EQ(Work().DeleteSession(8, 3), 0);
    EXPECT_TRUE(Work().BaseInUse(8));
    EXPECT_EQ(Work().SessionCount(), 2);
    ASSERT_EQ(Work().ObservationCount(), 1);
    EXPECT_EQ(Work().IndexEntry(0).point, 200);

    // The only ID of base 7 takes the base and its observation node with it.
    ASSERT_EQ(Work().DeleteSession(7, 1), 0);
    EXPECT_FALSE(Work().BaseInUse(7));
    EXPECT_EQ(Work().SessionCount(), 1);
    Work().LoadObservations(7);
    EXPECT_EQ(Work().ObservationCount(), 0);

    const int part = Work().Part();
    ASSERT_EQ(Work().Open(nullptr, part), 0);
    EXPECT_EQ(Work().BaseUseCount(), 1);
    EXPECT_EQ(Work().SessionCount(), 1);
    EXPECT_EQ(Work().LastId(), 2);
    EXPECT_EQ(Work().NextId(), 3);
    Work().LoadObservations(8);
    ASSERT_EQ(Work().ObservationCount(), 1);
    EXPECT_EQ(Work().IndexEntry(0).point, 200);
    JDbNodeLoc root{};
    ASSERT_EQ(JDbNode0serch(0, &root, 2, part, u""), 0);
    EXPECT_EQ(JDbNode0cnt(root.part, root.node, root.slot), 3) << "base-use, sessions and base 8's node";
}

// A deletion the store refuses part way reports the refusal and leaves the base (or the ID)
// listed with what is left of it, to be deleted again; it never reports done over sessions or
// observations still stored, nor leaves them without their base. Each write fails once in turn.
TEST_F(WorkRecordTest, RefusedDeletionsLeaveTheBaseOrTheIdListed) {
    struct Case {
        const char* name;
        bool wholeBase;
    };
    for (const Case c : {Case{"base", true}, Case{"ID", false}}) {
        bool done = false;
        for (unsigned nth = 1; nth <= 200 && !done; ++nth) {
            Work().Open(nullptr, 0);
            NewWork();
            ASSERT_EQ(Work().PutBaseUse(BaseUse(7)), 0);
            for (int id : {1, 3}) {
                ASSERT_EQ(Work().AddSession(Session(id, 7)), 0);
                Work().LoadObservations(7);
                for (int32_t point : {100 * id, 100 * id + 1})
                    ASSERT_EQ(Work().AddObservation(Observation(id, point)), 0);
            }
            file_ops::inject({FileOp::any, nth, ENOSPC, 0});
            const int result = c.wholeBase ? Work().DeleteBase(7) : Work().DeleteSession(7, 3);
            const bool struck = file_ops::count(FileOp::any) >= nth;
            file_ops::reset();
            const int part = Work().Part();
            ASSERT_EQ(Work().Open(nullptr, part), 0);
            Work().LoadObservations(7);
            int sessionsOf3 = 0;
            for (int i = 0; i < Work().SessionCount(); ++i) {
                records::ObsRunRec run;
                ASSERT_EQ(Work().GetSession(i, &run), 0);
                sessionsOf3 += run.id == 3;
            }
            int pointsOf3 = 0;
            for (int i = 0; i < Work().ObservationCount(); ++i)
                pointsOf3 += Work().IndexEntry(i).id == 3;
            if (result == 0) {
                EXPECT_FALSE(struck) << c.name << ": a failed write " << nth << " reported as done";
                EXPECT_EQ(Work().BaseInUse(7), !c.wholeBase) << c.name << " " << nth;
                EXPECT_EQ(sessionsOf3, 0) << c.name << " " << nth;
                EXPECT_EQ(pointsOf3, 0) << c.name << " " << nth;
                EXPECT_EQ(Work().ObservationCount(), c.wholeBase ? 0 : 2) << c.name << " " << nth;
                done = true;
                continue;
            }
            // Refused: what it was to delete is still listed, and deleting again finishes it.
            EXPECT_TRUE(Work().BaseInUse(7)) << c.name << ": the base went before its data, write " << nth;
            if (!c.wholeBase) {
                EXPECT_EQ(sessionsOf3, 1) << c.name << ": the ID went before its data, write " << nth;
            }
            ASSERT_EQ(c.wholeBase ? Work().DeleteBase(7) : Work().DeleteSession(7, 3), 0)
                << c.name << " " << nth;
            Work().LoadObservations(7);
            EXPECT_EQ(Work().ObservationCount(), c.wholeBase ? 0 : 2) << c.name << " " << nth;
        }
        EXPECT_TRUE(done) << c.name;
    }
}

TEST_F(WorkRecordTest, NearestObservationWithinTwoMetres) {
    NewWork();
    ASSERT_EQ(Work().PutBaseUse(BaseUse(7)), 0);
    ASSERT_EQ(Work().AddSession(Session(1, 7)), 0);
    Work().LoadObservations(7);
    // Points 2.1 m north and 2.1 m east of (x, y) are beyond reach; 1.5 m north-east and 1.0 m
    // south-west are within it, the nearer found.
    double x = 0, y = 0, h = 0;
    ASSERT_EQ(gc_GnssToPlane(0, 9, 36.103, 140.087, 50.0, &x, &y, &h), 0);
    struct Offset {
        int32_t point;
        double dx, dy;
    };
    auto add = [&](const Offset& o) {
        double lat = 0, lon = 0, hh = 0;
        ASSERT_EQ(gc_PlaneToGnss(0, 9, x + o.dx, y + o.dy, 50.0, &lat, &lon, &hh), 0);
        records::RtkObsRec r = Observation(1, o.point);
        r.latitude = lat;
        r.longitude = lon;
        ASSERT_EQ(Work().AddObservation(r), 0);
    };
    add({11, 2.1, 0});
    add({12, 0, 2.1});
    int32_t point = 99;
    EXPECT_EQ(Work().Nearest(36.103, 140.087, 50.0, false, &point), -1);
    EXPECT_EQ(point, 0);
    add({14, 1.2, 0.9});
    EXPECT_EQ(Work().Nearest(36.103, 140.087, 50.0, false, &point), 0);
    EXPECT_EQ(point, 14);
    add({13, -0.8, -0.6});
    EXPECT_EQ(Work().Nearest(36.103, 140.087, 50.0, false, &point), 0);
    EXPECT_EQ(point, 13);
    EXPECT_EQ(Work().Nearest(36.103, 140.087, 50.0, true, &point), 0);
    EXPECT_EQ(point, 13);
}

TEST(Baselines, PairingCheckAndLists) {
    Baselines b;
    auto obs = [](int32_t point, int kind, int remeasure, bool start) {
        records::RtkObsRec r;
        r.point = point;
        r.kind = static_cast<uint8_t>(kind);
        r.remeasure = static_cast<uint8_t>(remeasure);
        r.baselineStart = start ? 1 : 0;
        return r;
    };
    EXPECT_EQ(b.Check(0, 0, 1, 2), 1) << "no pending start";
    b.Pair(obs(1, 0, 0, true));
    b.Pair(obs(2, 0, 0, false));
    ASSERT_EQ(b.OutboundCount(), 1);
    b.Pair(obs(1, 0, 0, true));
    struct Case {
        int kind, remeasure;
        int32_t start, end;
        int result;
    };
    for (const Case& c : {Case{0, 0, 1, 3, 0}, Case{0, 0, 1, 1, 2}, Case{1, 0, 5, 3, 3}, Case{0, 0, 1, 2, 4},
                          Case{1, 0, 1, 3, 1}, Case{2, 1, 1, 3, 1}})
        EXPECT_EQ(b.Check(c.kind, c.remeasure, c.start, c.end), c.result)
            << c.kind << " " << c.remeasure << " " << c.start << " " << c.end;

    // Another kind forms nothing and keeps the pending start; a remeasure number outside 1 to 5
    // forms nothing and ends it.
    b.Pair(obs(3, 1, 0, false));
    EXPECT_TRUE(b.Pending());
    b.Pair(obs(2, 2, 7, true));
    b.Pair(obs(1, 2, 7, false));
    EXPECT_FALSE(b.Pending());

    // A return from 2 to 1 covers outbound 0 in reverse; undo gives its start back.
    b.Pair(obs(2, 1, 0, true));
    b.Pair(obs(1, 1, 0, false));
    EXPECT_TRUE(b.Coverage(0).reverseReturn);
    EXPECT_FALSE(b.Coverage(0).forwardReturn);
    Baseline got;
    bool found = false;
    ASSERT_EQ(b.Get(1, 0, 0, &got, &found), 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(got.start.point, 2);
    ASSERT_EQ(b.Get(3, 0, 0, &got, &found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(got.start.point, 1);
    EXPECT_EQ(got.end.point, 2);
    EXPECT_EQ(b.Get(0, 0, 5, &got, &found), -2);
    b.Undo(1, 0, false);
    EXPECT_TRUE(b.Pending());
    EXPECT_EQ(b.PendingPoint(), 2);
    EXPECT_FALSE(b.Coverage(0).reverseReturn);
}

} // namespace
} // namespace olza::kinobs
