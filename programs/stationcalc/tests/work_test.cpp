// The data layer against the work store: new observations from the settings, blocks in order
// across a reload, rewrites and deletions, the two children made once, and refused writes.

#include "programs/stationcalc/tests/store_fixture.h"

#include <cstring>
#include <vector>

namespace olza::stationcalc {
namespace {

// Runs StationWork against a real store in the test device, without screens. The tests set
// `current` and then save or delete: an index inside the list rewrites or removes that entry, and
// one equal to count() appends. Reload() loads the same work number again, so later checks see
// what was stored and not what stayed in memory. File faults are injected to check that list and
// store stay in step.
constexpr int kProgram = 111;

class StationWorkTest : public StationStoreTest {
protected:
    static KnownPointObservation Obs(int point, double ha) {
        KnownPointObservation o;
        o.pointNo = point;
        o.horizontalAngle = ha;
        o.verticalAngle = 90.0;
        o.slopeDistance = 25.0;
        o.targetHeight = 1.5;
        o.distanceMeasured = 1;
        return o;
    }
    // Saves at the end of the list.
    bool Append(int point, double ha) {
        w.current = w.count();
        return w.SaveKnownPoint(Obs(point, ha));
    }
    std::vector<int> Points() const {
        std::vector<int> out;
        for (int i = 0; i < w.count(); ++i)
            out.push_back(w.ReadKnownPoint(i).pointNo);
        return out;
    }
    void Reload() { w.Load(kProgram, u"器械座標算出", w.part().workNo); }
};

TEST_F(StationWorkTest, NewObservationBytesFromTheSettings) {
    // Without the settings: both boxes on, target height 0.
    const KnownPointObservation fresh = w.ReadKnownPoint(3);
    EXPECT_EQ(fresh.distanceMeasured, 1);
    EXPECT_EQ(fresh.elevationPoint, 1);
    EXPECT_EQ(fresh.targetHeight, 0.0);

    SetAppJkn(99999, u"Fs", u"1.500");
    SetAppJkn(kProgram, u"ModeSD", u"0");
    SetAppJkn(kProgram, u"ModeD3", u"1");
    const KnownPointObservation o = w.ReadKnownPoint(0);
    std::vector<uint8_t> bytes(48);
    std::memcpy(bytes.data(), &o, 48);
    const std::vector<uint8_t> none{0x00, 0x00, 0x80, 0xFF, 0x64, 0xCD, 0xCD, 0x41};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4),
              std::vector<uint8_t>({0xFF, 0xC9, 0x9A, 0x3B}));
    // The three measured values start with the same fill pattern, not with zero. Bytes 4 to 7 of
    // the record are not compared.
    for (long at : {8, 16, 24})
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + 8), none) << at;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 32, bytes.end()),
              std::vector<uint8_t>({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F, // Fs 1.5
                                    0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}));
}

TEST_F(StationWorkTest, BlocksKeepTheirOrderThroughRewritesDeletionsAndReloads) {
    ASSERT_EQ(w.Create(u"STN"), 0);
    const int work = w.part().workNo;
    ASSERT_GT(work, 0);
    for (int p : {11, 12, 13, 14})
        ASSERT_TRUE(Append(p, p / 10.0));
    w.current = 1;
    ASSERT_TRUE(w.SaveKnownPoint(Obs(12, 45.3)));
    // Index 2 is point 13. Removing it moves 14 up, hence the expected order 11, 12, 14.
    w.current = 2;
    w.DeleteKnownPoint();
    ElevationObservation e{100.0, 90.0, 10.0, 1.5};
    ASSERT_TRUE(w.SaveElevation(e));
    e.knownElevation = 101.0;
    ASSERT_TRUE(w.SaveElevation(e)); // rewritten, not a second block
    StationRegistration r;
    r.instrumentHeight = 1.6;
    r.pointNo = 500;
    // Six bytes are two UTF-16 characters of two bytes each and the terminator.
    std::memcpy(r.pointName, u"ST", 6);
    ASSERT_TRUE(w.SaveRegistration(r));
    // A second creation (renaming) makes no more children.
    ASSERT_EQ(w.Create(u"STN2"), 0);
    EXPECT_EQ(w.part().workNo, work);

    Reload();
    EXPECT_EQ(w.part().name, u"STN2");
    EXPECT_EQ(Points(), std::vector<int>({11, 12, 14}));
    EXPECT_EQ(w.ReadKnownPoint(1).horizontalAngle, 45.3);
    EXPECT_EQ(w.elevation().knownElevation, 101.0);
    EXPECT_EQ(w.registration().pointNo, 500);
    EXPECT_EQ(std::u16string(w.registration().pointName), u"ST");
    JDbNodeLoc root{};
    ASSERT_EQ(JDbNode0serch(0, &root, 2, work, u""), 0);
    EXPECT_EQ(JDbNode0cnt(root.part, root.node, root.slot), 2);
    JDbNodeLoc child{};
    ASSERT_EQ(JDbNode0top(root.part, root.node, root.slot, &child), 0);
    EXPECT_EQ(JDbData0cnt(child.part, child.node, child.slot), 1);

    // The duplicate test looks at the other indexes only.
    w.current = 0;
    // Point 11 is itself the entry at index 0, so it does not count as its own duplicate. At index
    // 3, one past the end, no entry is left out and 11 is found.
    EXPECT_FALSE(w.IsDuplicate(11));
    EXPECT_TRUE(w.IsDuplicate(14));
    w.current = 3;
    EXPECT_TRUE(w.IsDuplicate(11));
    // Deleting at a new index does nothing.
    w.DeleteKnownPoint();
    EXPECT_EQ(w.count(), 3);
}

TEST_F(StationWorkTest, NoFreeWorkRecordTakesOverNone) {
    // Every work number from 1 to 999 is taken by another program's record. Create must then
    // return 1, leave the work number at 0 and overwrite none of them; the first, a middle and the
    // last record are looked at.
    for (int n = 1; n <= 999; ++n)
        ASSERT_EQ(JDbPart0add(0, n, u"OTHER", 31, u"平面観測", 1), 0);
    EXPECT_EQ(w.Create(u"MINE"), 1);
    EXPECT_EQ(w.part().workNo, 0);
    WCHAR name[64] = {}, title[64] = {};
    int program = 0, value = 0;
    for (int n : {1, 500, 999}) {
        ASSERT_EQ(JDbPart0inf(n, name, &program, title, &value), 0);
        EXPECT_EQ(std::u16string(name), u"OTHER");
        EXPECT_EQ(program, 31);
    }
}

TEST_F(StationWorkTest, RefusedAppendLeavesNoListEntry) {
    ASSERT_EQ(w.Create(u"STN"), 0);
    ASSERT_TRUE(Append(11, 1.0));
    // The very first file operation of the save fails as if the disk were full.
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_FALSE(Append(12, 2.0));
    EXPECT_EQ(writeErrors, 1);
    EXPECT_EQ(w.count(), 1);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    w.current = 0;
    EXPECT_FALSE(w.SaveKnownPoint(Obs(11, 33.0)));
    // A refused rewrite keeps the old angle in memory too, so the list does not show a value that
    // the store never took.
    EXPECT_EQ(w.ReadKnownPoint(0).horizontalAngle, 1.0);
    file_ops::reset();
    // The store writes again: the point is taken once, behind the first.
    ASSERT_TRUE(Append(12, 2.0));
    // The reload proves that the refused append left nothing behind in the store: 12 appears once,
    // not twice.
    Reload();
    EXPECT_EQ(Points(), std::vector<int>({11, 12}));
}

} // namespace
} // namespace olza::stationcalc
