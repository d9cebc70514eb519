// The work record of program 301 against the real store: creation, the set-up and point tables,
// insertion and deletion in store order, loading with the carried values, the defaults of a new
// record, the safety copies, and refused writes that leave the tables and the safety log as
// they were.

#include "programs/xsecobs/work_record.h"

#include "programs/profobs/tests/byte_builder.h"
#include "programs/section-common/store_walk.h"

#include "outside/VIGILANC/vigilanc.h"

#include "libs/prefstore/prefstore.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace olza::xsecobs {
namespace {

using namespace records;
using profobs::Bytes;

class XsecWorkTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        ASSERT_EQ(VigilancyStt(nullptr, 301, u"横断観測", 0), 0);
        w.onWriteError = [this] { ++writeErrors; };
    }
    void TearDown() override {
        file_ops::reset();
        VigilancyEnd();
        DeviceTest::TearDown();
    }

    static std::vector<std::vector<uint8_t>> SafetyLog() {
        std::vector<std::vector<uint8_t>> out;
        VigilancyReadInit(2000, 1, 1, 0, 0, 2099, 12, 31, 23, 59, 301);
        uint8_t buf[300] = {};
        for (int n; (n = VigilancyRead(nullptr, nullptr, nullptr, nullptr, nullptr, buf)) > 0;)
            out.emplace_back(buf, buf + n);
        return out;
    }

    static XsecObsRecord SetupRec(uint8_t method, const std::u16string& name, double height) {
        XsecSetupRecord s;
        s.method = method;
        name.copy(s.name, 6);
        s.height = height;
        return FromSetup(s);
    }
    static XsecObsRecord Point(const std::u16string& memo, double height, uint8_t method = kXsecTsObs) {
        XsecObsRecord r;
        r.method = method;
        memo.copy(r.memo, 16);
        r.height = height;
        r.connect = 1;
        return r;
    }

    // The memos stored at the current set-up's node, in store order (the set-up record as "#").
    std::vector<std::u16string> Stored(int setup) const {
        std::vector<std::u16string> out;
        const XsecSetupEntry* e = w.Setup(setup);
        if (!e)
            return out;
        section::ForEachBlock(e->node, 104, [&](int, const void* bytes) {
            XsecObsRecord r;
            std::memcpy(&r, bytes, sizeof r);
            out.push_back(r.kind == kXsecKindSetup ? u"#" : std::u16string(r.memo));
            return true;
        });
        return out;
    }

    // A new work record with one TS direct set-up on CL and the points named.
    void NewSetup(const std::vector<std::u16string>& memos) {
        ASSERT_EQ(w.Open(301, u"横断観測", 0), 0);
        w.Select(w.current());
        ASSERT_EQ(w.WritePoint(0, SetupRec(kXsecTsDirect, u"CL", 1.5)), 0);
        for (size_t i = 0; i < memos.size(); ++i)
            ASSERT_EQ(w.WritePoint(static_cast<int>(i) + 1, Point(memos[i], 1.3)), 0);
    }

    XsecWork w;
    int writeErrors = 0;
};

int PartsOf301() {
    int n = 0, part = 0;
    for (int rc = JDbPart0first(&part, 301); rc == 0; rc = JDbPart0next(&part, 301))
        ++n;
    return n;
}

TEST_F(XsecWorkTest, NewRecordHasClNoConnectionNoSetupAndTheStoredAddedDistance) {
    SetAppJkn(301, u"NextTuikaL", u"40.0000");
    ASSERT_EQ(w.Open(301, u"横断観測", 0), 0);
    ASSERT_NE(w.workNo(), 0);
    EXPECT_EQ(w.addedDistance(), 40.0);
    EXPECT_EQ(w.KnownCount(), 1);
    XsecKnownPoint cl;
    EXPECT_EQ(w.ReadKnown(0, &cl), 0);
    EXPECT_EQ(Bytes::Of(cl), Bytes(120).text(0, u"CL").b);
    EXPECT_EQ(w.ReadKnown(1, &cl), 1);
    EXPECT_EQ(w.ConnCount(), 0);
    EXPECT_EQ(w.SetupCount(), 0);
    EXPECT_EQ(w.current(), 0);

    // In the store: the part, the station record and three children in order.
    WCHAR name[64] = {}, title[64] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(w.workNo(), name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"");
    EXPECT_EQ(program, 301);
    EXPECT_EQ(std::u16string(title), u"横断観測");
    EXPECT_EQ(value, 1);
    JDbNodeLoc root{};
    ASSERT_EQ(JDbNode0serch(1, &root, 2, w.workNo(), u""), 0);
    EXPECT_EQ(JDbData0cnt(root.part, root.node, root.slot), 1);
    EXPECT_EQ(JDbNode0cnt(root.part, root.node, root.slot), 3);
    int at = -1;
    ASSERT_EQ(JDbData0top(root.part, root.node, root.slot, &at), 0);
    XsecStationRecord s;
    ASSERT_EQ(JDbData0get(root.part, root.node, root.slot, &at, 24, &s), 0);
    EXPECT_EQ(s.addedDistance, 40.0);
    EXPECT_GE(s.year, 2020);

    // The station set from the menu: name and added distance stored, reloaded alike.
    ASSERT_EQ(w.SetStation(25.0, u"No.1+5.000"), 0);
    XsecWork again;
    ASSERT_EQ(again.Open(301, u"横断観測", w.workNo()), 0);
    EXPECT_EQ(again.stationName(), u"No.1+5.000");
    EXPECT_EQ(again.addedDistance(), 25.0);
    EXPECT_EQ(again.KnownCount(), 1);
    EXPECT_EQ(writeErrors, 0);
}

TEST_F(XsecWorkTest, EveryRefusedStepOfTheCreationLeavesNoWorkRecord) {
    for (unsigned nth = 1;; ++nth) {
        ASSERT_LT(nth, 200u);
        writeErrors = 0;
        file_ops::inject({FileOp::any, nth, ENOSPC, 0});
        const int rc = w.Open(301, u"横断観測", 0);
        const bool fired = file_ops::count(FileOp::any) >= nth;
        file_ops::reset();
        if (rc == 0) {
            XsecWork loaded;
            ASSERT_EQ(loaded.Open(301, u"横断観測", w.workNo()), 0);
            EXPECT_EQ(loaded.KnownCount(), 1) << nth;
            if (!fired)
                break;
            JDbPart0del(w.workNo());
            continue;
        }
        EXPECT_EQ(writeErrors, 1) << nth;
        EXPECT_EQ(w.workNo(), 0) << nth;
        EXPECT_EQ(PartsOf301(), 0) << nth;
    }
}

TEST_F(XsecWorkTest, InsertBeforeFiveThenWriteLandsBetweenFourAndFive) {
    NewSetup({u"P1", u"P2", u"P3", u"P4", u"P5", u"P6"});
    ASSERT_EQ(w.InsertBefore(5), 0);
    EXPECT_EQ(w.SlotKind(5), kSlotInserted);
    XsecObsRecord fresh;
    EXPECT_EQ(w.ReadPoint(5, &fresh), 1);
    EXPECT_EQ(fresh.kind, kSlotInserted);
    ASSERT_EQ(w.WritePoint(5, Point(u"NEW", 1.3)), 0);
    EXPECT_EQ(Stored(0),
              (std::vector<std::u16string>{u"#", u"P1", u"P2", u"P3", u"P4", u"NEW", u"P5", u"P6"}));
    XsecObsRecord r;
    ASSERT_EQ(w.ReadPoint(6, &r), 0);
    EXPECT_EQ(std::u16string(r.memo), u"P5");

    // A rewrite keeps its place; a delete removes the record and closes the gap.
    ASSERT_EQ(w.WritePoint(2, Point(u"P2B", 1.3)), 0);
    ASSERT_EQ(w.DeletePoint(3), 0);
    EXPECT_EQ(Stored(0), (std::vector<std::u16string>{u"#", u"P1", u"P2B", u"P4", u"NEW", u"P5", u"P6"}));
    EXPECT_EQ(w.PointCount(), 7);
    // An inserted slot never written leaves nothing; the set-up record is never deleted this way.
    ASSERT_EQ(w.InsertBefore(1), 0);
    ASSERT_EQ(w.DeletePoint(1), 0);
    EXPECT_EQ(w.DeletePoint(0), 0);
    EXPECT_EQ(Stored(0).size(), 7u);

    // After a reload the table follows the store.
    XsecWork loaded;
    ASSERT_EQ(loaded.Open(301, u"横断観測", w.workNo()), 0);
    loaded.Select(0);
    ASSERT_EQ(loaded.ReadPoint(4, &r), 0);
    EXPECT_EQ(std::u16string(r.memo), u"NEW");
    EXPECT_EQ(writeErrors, 0);
}

TEST_F(XsecWorkTest, HundredSetupsMakeTheLastCurrentAndDeletingMovesTheSuccessorDown) {
    ASSERT_EQ(w.Open(301, u"横断観測", 0), 0);
    for (int s = 0; s < 100; ++s) {
        w.SetCurrent(s);
        w.Select(s);
        ASSERT_EQ(w.WritePoint(0, SetupRec(kXsecTsDirect, u"S" + std::u16string(1, u'0' + s % 10), 1.0)), 0);
    }
    EXPECT_EQ(w.SetupCount(), 100);
    // No 101st set-up: its node is refused before anything is stored.
    w.Select(100);
    EXPECT_EQ(w.WritePoint(0, SetupRec(kXsecTsDirect, u"X", 1.0)), 1);
    EXPECT_EQ(w.SetupCount(), 100);

    XsecWork loaded;
    ASSERT_EQ(loaded.Open(301, u"横断観測", w.workNo()), 0);
    EXPECT_EQ(loaded.SetupCount(), 100);
    EXPECT_EQ(loaded.current(), 99);

    const JDbNodeLoc fifth = loaded.Setup(5)->node;
    ASSERT_EQ(loaded.DeleteSetup(4), 0);
    EXPECT_EQ(loaded.SetupCount(), 99);
    EXPECT_EQ(loaded.Setup(4)->node.node, fifth.node);
    EXPECT_EQ(std::u16string(loaded.Setup(4)->name), u"S5");
    XsecWork reloaded;
    ASSERT_EQ(reloaded.Open(301, u"横断観測", w.workNo()), 0);
    EXPECT_EQ(reloaded.SetupCount(), 99);
    EXPECT_EQ(std::u16string(reloaded.Setup(4)->name), u"S5");
}

TEST_F(XsecWorkTest, DefaultsOfNewRecordsFromTheCarriedValues) {
    SetAppJkn(99999, u"Fs", u"1.600");
    NewSetup({});
    XsecObsRecord r;
    // First observation of a TS set-up: TS, the shared target height, connect 1.
    EXPECT_EQ(w.ReadPoint(1, &r), 1);
    EXPECT_EQ(r.kind, kSlotFree);
    EXPECT_EQ(r.method, kXsecTsObs);
    EXPECT_EQ(r.height, 1.6);
    EXPECT_EQ(r.connect, 1);

    // A pole point with its flags carries over to the next point …
    XsecObsRecord pole = Point(u"POLE", 0.25, kXsecPoleObs);
    pole.continuous = 1;
    pole.auxiliary = 1;
    pole.connect = 0;
    pole.side = 1;
    ASSERT_EQ(w.WritePoint(1, pole), 0);
    ASSERT_EQ(w.ReadPoint(2, &r), 1);
    EXPECT_EQ(r.method, kXsecPoleObs);
    EXPECT_EQ(r.height, 0.0);
    EXPECT_EQ(Bytes::Of(r), Bytes(104).u32(0, 3).u8(4, 2).u8(54, 1).u8(55, 1).u8(56, 0).u8(57, 1).b);
    // … but is dropped at point 1 of the next set-up, flags 0, 0, 1 (side kept).
    w.Advance();
    w.Select(w.current());
    ASSERT_EQ(w.WritePoint(0, SetupRec(kXsecLevelSetup, u"CL", 1.2)), 0);
    ASSERT_EQ(w.ReadPoint(1, &r), 1);
    EXPECT_EQ(r.method, kXsecLevelObs);
    EXPECT_EQ(r.height, 999999999.0); // no foresight height yet
    EXPECT_EQ(r.continuous, 0);
    EXPECT_EQ(r.auxiliary, 0);
    EXPECT_EQ(r.connect, 1);
    EXPECT_EQ(r.side, 1);

    // A TP point: the name joins the list once and becomes the next set-up's default name.
    XsecObsRecord tp = Point(u"", 1.45, kXsecLevelObs);
    tp.tp = 1;
    std::u16string(u"TP1").copy(tp.tpName, 6);
    ASSERT_EQ(w.WritePoint(1, tp), 0);
    ASSERT_EQ(w.WritePoint(2, tp), 0);
    EXPECT_EQ(w.tpNames(), std::vector<std::u16string>{u"TP1"});
    ASSERT_EQ(w.ReadPoint(3, &r), 1);
    EXPECT_EQ(r.height, 1.45);
    w.Advance();
    w.SetSetupMethod(kXsecTsIndirect);
    w.Select(w.current());
    ASSERT_EQ(w.ReadPoint(0, &r), 1);
    const XsecSetupRecord s = AsSetup(r);
    EXPECT_EQ(s.kind, kSlotFree);
    EXPECT_EQ(std::u16string(s.name), u"TP1");
    EXPECT_EQ(s.height, 1.6); // the last target height for TS indirect

    // On open only the method, heights and TP name are carried; flags start at their initials.
    XsecWork loaded;
    ASSERT_EQ(loaded.Open(301, u"横断観測", w.workNo()), 0);
    EXPECT_EQ(loaded.lastForesight(), 1.45);
    EXPECT_EQ(loaded.tpNames(), std::vector<std::u16string>{u"TP1"});
    EXPECT_EQ(loaded.current(), 2);
}

TEST_F(XsecWorkTest, SafetyCopyAfterEveryWriteAndNoneAfterARefusal) {
    NewSetup({});
    ASSERT_EQ(w.SetStation(25.0, u"No.1+5.000"), 0);
    XsecObsRecord p = Point(u"HB1.5W0.3", 1.3);
    p.horizontal = 90.0;
    p.vertical = 90.0;
    p.distance = 5.0;
    ASSERT_EQ(w.WritePoint(1, p), 0);
    auto log = SafetyLog();
    ASSERT_EQ(log.size(), 2u);
    // The set-up record before the station was set: added distance 0.
    EXPECT_EQ(std::vector<uint8_t>(log[0].begin() + 8, log[0].begin() + 16), std::vector<uint8_t>(8, 0));
    Bytes want(120);
    want.u32(0, static_cast<uint32_t>(w.workNo())).f64(8, 25.0);
    want.u32(16, 1).u8(16 + 4, 0).text(16 + 20, u"HB1.5W0.3").u8(16 + 56, 1);
    want.f64(16 + 64, 1.3).f64(16 + 80, 90.0).f64(16 + 88, 90.0).f64(16 + 96, 5.0);
    ASSERT_EQ(log[1].size(), 120u);
    EXPECT_EQ(std::vector<uint8_t>(log[1].begin(), log[1].begin() + 4),
              std::vector<uint8_t>(want.b.begin(), want.b.begin() + 4));
    EXPECT_EQ(std::vector<uint8_t>(log[1].begin() + 8, log[1].end()),
              std::vector<uint8_t>(want.b.begin() + 8, want.b.end()));

    // A refused point write: the slot stays free, nothing new in the safety log, the index is
    // where the surveyor left it.
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_EQ(w.WritePoint(2, Point(u"LOST", 1.3)), 1);
    file_ops::reset();
    EXPECT_EQ(writeErrors, 1);
    EXPECT_EQ(w.SlotKind(2), kSlotFree);
    EXPECT_EQ(w.PointCount(), 2);
    EXPECT_EQ(SafetyLog().size(), 2u);
    ASSERT_EQ(w.WritePoint(2, Point(u"AGAIN", 1.3)), 0);
    EXPECT_EQ(Stored(0), (std::vector<std::u16string>{u"#", u"HB1.5W0.3", u"AGAIN"}));

    // A refused set-up write leaves no set-up node behind and no set-up registered.
    w.Advance();
    w.Select(w.current());
    for (unsigned nth = 1; nth < 50; ++nth) {
        file_ops::inject({FileOp::any, nth, ENOSPC, 0});
        const int rc = w.WritePoint(0, SetupRec(kXsecTsDirect, u"CL", 1.5));
        const bool fired = file_ops::count(FileOp::any) >= nth;
        file_ops::reset();
        if (rc == 0) {
            EXPECT_EQ(w.SetupCount(), 2) << nth;
            break;
        }
        ASSERT_TRUE(fired);
        EXPECT_EQ(w.SetupCount(), 1) << nth;
        XsecWork loaded;
        ASSERT_EQ(loaded.Open(301, u"横断観測", w.workNo()), 0);
        EXPECT_EQ(loaded.SetupCount(), 1) << nth;
        JDbNodeLoc root{};
        ASSERT_EQ(JDbNode0serch(1, &root, 2, w.workNo(), u""), 0);
        const auto children = section::ChildNodes(root);
        ASSERT_EQ(children.size(), 3u);
        EXPECT_EQ(JDbNode0cnt(children[2].part, children[2].node, children[2].slot), 1) << nth;
    }
}

// A copy the safety log refuses is told once a run; the points themselves are stored.
TEST_F(XsecWorkTest, ARefusedSafetyCopyIsToldOnce) {
    std::vector<int> told;
    w.safety.show = [&told](int code) { told.push_back(code); };
    w.safety.Start(false);
    NewSetup({});
    EXPECT_TRUE(told.empty());
    VigilancyEnd();
    ASSERT_EQ(w.WritePoint(1, Point(u"A", 1.3)), 0);
    ASSERT_EQ(w.WritePoint(2, Point(u"B", 1.3)), 0);
    EXPECT_EQ(told, std::vector<int>{kVigilancyCannotOpen});
    EXPECT_EQ(writeErrors, 0);
    EXPECT_EQ(Stored(0), (std::vector<std::u16string>{u"#", u"A", u"B"}));
    ASSERT_EQ(VigilancyStt(nullptr, 301, u"横断観測", 0), 0);
}

TEST_F(XsecWorkTest, KnownAndConnectionPoints) {
    ASSERT_EQ(w.Open(301, u"横断観測", 0), 0);
    XsecKnownPoint k;
    std::u16string(u"K1").copy(k.name, 6);
    k.crossDistance = 5.0;
    ASSERT_EQ(w.WriteKnown(1, k), 0);
    k.groundHeight = 10.0;
    ASSERT_EQ(w.WriteKnown(1, k), 0); // in place
    EXPECT_EQ(w.KnownCount(), 2);
    for (int i = 2; i < 9; ++i)
        ASSERT_EQ(w.WriteKnown(i, k), 0);
    EXPECT_EQ(w.WriteKnown(9, k), 1); // nine at most
    ASSERT_EQ(w.DeleteKnown(0), 0);
    XsecKnownPoint back;
    ASSERT_EQ(w.ReadKnown(0, &back), 0);
    EXPECT_EQ(back.groundHeight, 10.0);

    XsecConnPoint c;
    c.rest[5] = 0xAB;
    for (int i = 0; i < 12; ++i) {
        c.crossDistance = i;
        ASSERT_TRUE(w.Write(i, c));
    }
    XsecWork loaded;
    ASSERT_EQ(loaded.Open(301, u"横断観測", w.workNo()), 0);
    EXPECT_EQ(loaded.KnownCount(), 8);
    EXPECT_EQ(loaded.ConnCount(), 12);
    XsecConnPoint got;
    ASSERT_EQ(loaded.ReadConn(11, &got), 0);
    EXPECT_EQ(got.crossDistance, 11.0);
    EXPECT_EQ(got.rest[5], 0xAB);
    loaded.DeleteFrom(0);
    EXPECT_EQ(loaded.ConnCount(), 0);
    XsecWork empty;
    ASSERT_EQ(empty.Open(301, u"横断観測", w.workNo()), 0);
    EXPECT_EQ(empty.ConnCount(), 0);
}

TEST_F(XsecWorkTest, ARefusedDeletionOfConnectionPointsIsToldAndTheTableKeepsWhatIsStored) {
    ASSERT_EQ(w.Open(301, u"横断観測", 0), 0);
    XsecConnPoint c;
    for (int i = 0; i < 6; ++i) {
        c.crossDistance = i;
        ASSERT_TRUE(w.Write(i, c));
    }
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_FALSE(w.DeleteFrom(2));
    ASSERT_GE(file_ops::count(FileOp::any), 1u);
    file_ops::reset();
    EXPECT_EQ(writeErrors, 1);
    XsecWork loaded;
    ASSERT_EQ(loaded.Open(301, u"横断観測", w.workNo()), 0);
    EXPECT_GT(loaded.ConnCount(), 2); // the store kept them
    EXPECT_EQ(w.ConnCount(), loaded.ConnCount());
    XsecConnPoint last;
    ASSERT_EQ(w.ReadConn(w.ConnCount() - 1, &last), 0);
    EXPECT_EQ(last.crossDistance, loaded.ConnCount() - 1.0);

    EXPECT_TRUE(w.DeleteFrom(2)); // once the store takes it
    EXPECT_EQ(w.ConnCount(), 2);
}

} // namespace
} // namespace olza::xsecobs
