// The work record of program 32 against the real stores: the side table through deletion and
// reopening, its limit of 300, the carry-over into a new side, the conditions block, and the
// safety copies of what was written (and only of that).

#include "programs/boundobs/bound_work.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace olza::boundobs {
namespace {

class BoundWorkTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        ASSERT_EQ(VigilancyStt(nullptr, records::kBoundProgram, u"境界点間観測", 0), 0);
        w.onWriteError = [this] { ++writeErrors; };
        w.Load(records::kBoundProgram, u"境界点間観測", 0);
        w.partName = u"BND";
    }
    void TearDown() override {
        file_ops::reset();
        VigilancyEnd();
        w.onWriteError = nullptr;
        DeviceTest::TearDown();
    }
    static SideRecord Side(int method, int a, int b, double ha = 0) {
        SideRecord s;
        s.method = method;
        s.pointA = a;
        s.pointB = b;
        s.obs1 = {ha, 90.0, 10.0, 10.0};
        s.obs2 = {ha + 1, 91.0, 20.0, 20.0};
        return s;
    }
    void Reopen() { w.Load(records::kBoundProgram, u"境界点間観測", w.workNo()); }
    std::vector<int> Bs() const {
        std::vector<int> out;
        for (int k = 0; k < w.count(); ++k)
            out.push_back(w.entry(k).pointB);
        return out;
    }
    // The safety log: each copy's first int32 (0 for the conditions block, else the method) and
    // its point B.
    static std::vector<std::pair<int, int>> Log() {
        VigilancyReadInit(2000, 1, 1, 0, 0, 2099, 12, 31, 23, 59, records::kBoundProgram);
        std::vector<std::pair<int, int>> out;
        uint16_t y = 0;
        uint8_t mo = 0, d = 0, h = 0, mi = 0;
        uint8_t buffer[256];
        for (int size; (size = VigilancyRead(&y, &mo, &d, &h, &mi, buffer)) > 0;) {
            EXPECT_EQ(size, 120);
            int32_t first = 0, b = 0;
            std::memcpy(&first, buffer, 4);
            std::memcpy(&b, buffer + 8, 4);
            out.emplace_back(first, first == 0 ? 0 : b);
        }
        return out;
    }

    BoundWork& w = BoundWork::Get();
    int writeErrors = 0;
};

TEST_F(BoundWorkTest, DeletingSideTwoOfFiveKeepsTheOrderAfterReopening) {
    ASSERT_EQ(w.EnsureRecord(), 0);
    for (int k = 0; k < 5; ++k)
        ASSERT_EQ(w.SaveSide(k, Side(2, 10 + k, 11 + k)), k + 1);
    w.DeleteSide(1);
    EXPECT_EQ(w.count(), 4);
    EXPECT_EQ(Bs(), (std::vector<int>{11, 13, 14, 15}));
    EXPECT_EQ(w.entry(4).method, SideEntry::kEmptyMethod);
    // A stored side rewritten in place after the deletion.
    ASSERT_EQ(w.SaveSide(2, Side(2, 13, 99)), 4);
    Reopen();
    EXPECT_EQ(Bs(), (std::vector<int>{11, 13, 99, 15}));
    EXPECT_EQ(w.position, 4);
    SideRecord s;
    int carried = 0;
    ASSERT_EQ(w.ReadSide(3, &s, &carried), 1);
    EXPECT_EQ(s.pointB, 15);
}

TEST_F(BoundWorkTest, ThreeHundredSidesAndNoMore) {
    ASSERT_EQ(w.EnsureRecord(), 0);
    for (int k = 0; k < 300; ++k)
        ASSERT_EQ(w.SaveSide(k, Side(2, k + 1, k + 2)), k + 1);
    Reopen();
    EXPECT_EQ(w.count(), 300);
    EXPECT_EQ(w.position, 299) << "the last side shows, not a new one";
    // Two blocks more than the table holds, put there by another writer: 300 are loaded.
    JDbNodeLoc root{}, sides{};
    ASSERT_EQ(JDbNode0serch(0, &root, 2, w.workNo(), u""), 0);
    ASSERT_EQ(JDbNode0top(root.part, root.node, root.slot, &sides), 0);
    for (int extra = 0; extra < 2; ++extra) {
        int at = -1;
        const SideRecord s = Side(2, 900, 901);
        ASSERT_EQ(JDbData0add(sides.part, sides.node, sides.slot, &at, 120, &s), 0);
    }
    Reopen();
    EXPECT_EQ(w.count(), 300);
    EXPECT_EQ(w.entry(299).pointB, 301);
}

TEST_F(BoundWorkTest, NewSidesCarryFromThePreviousOne) {
    ASSERT_EQ(w.EnsureRecord(), 0);
    ASSERT_EQ(w.SaveSide(0, Side(1, 1, 2, 30.0)), 1);
    SideRecord s;
    int carried = 0;
    // Continuous: A = previous B, its observation the new A observation.
    w.radial = 0;
    ASSERT_EQ(w.ReadSide(1, &s, &carried), 0);
    EXPECT_EQ(s.method, 1);
    EXPECT_EQ(s.pointA, 2);
    EXPECT_EQ(s.pointB, 0);
    EXPECT_EQ(carried, 1);
    EXPECT_EQ(s.obs1.ha, 31.0);
    EXPECT_EQ(s.obs1.sd1, 20.0);
    // Radial: A and its observation kept.
    w.radial = 1;
    ASSERT_EQ(w.ReadSide(1, &s, &carried), 0);
    EXPECT_EQ(s.pointA, 1);
    EXPECT_EQ(s.obs1.ha, 30.0);
    // A tape side after a method-1 side carries A only.
    w.radial = 0;
    w.methodIndex = 3;
    ASSERT_EQ(w.ReadSide(1, &s, &carried), 0);
    EXPECT_EQ(s.method, 4);
    EXPECT_EQ(s.pointA, 2);
    EXPECT_EQ(carried, 0);
    EXPECT_EQ(s.tape.elevationA, 0.0);
    // The first side starts empty.
    ASSERT_EQ(w.ReadSide(0, &s, &carried), 1) << "stored";
    w.Load(records::kBoundProgram, u"", 0);
    ASSERT_EQ(w.ReadSide(0, &s, &carried), 0);
    EXPECT_EQ(s.pointA, 0);
}

TEST_F(BoundWorkTest, ConditionsFromTheBlockNotTheSettings) {
    BoundConditions c;
    c.meanElevation = 100.0;
    c.toleranceDivisor = 1000;
    ASSERT_TRUE(w.SaveConditions(c));
    BoundConditions other;
    other.toleranceDivisor = 3000;
    SetAppJkn(records::kBoundProgram, u"Seido", u"3000f");
    Reopen();
    EXPECT_EQ(w.LoadConditions().toleranceDivisor, 1000);
    EXPECT_EQ(w.LoadConditions().meanElevation, 100.0);
    w.Load(records::kBoundProgram, u"", 0);
    EXPECT_EQ(w.LoadConditions().toleranceDivisor, 3000) << "no work record: the settings";
}

// Sides are copied to the safety log only when stored; the conditions, which the program goes on
// with whether or not their write was refused, always.
TEST_F(BoundWorkTest, SafetyCopiesOfStoredSidesAndOfEveryAcceptedCondition) {
    ASSERT_TRUE(w.SaveConditions(BoundConditions{}));
    ASSERT_EQ(w.SaveSide(0, Side(2, 1, 2)), 1);
    // A refused append: the count stays, no copy.
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    bool stored = true;
    EXPECT_EQ(w.SaveSide(1, Side(2, 2, 3), &stored), 1);
    EXPECT_FALSE(stored);
    EXPECT_EQ(writeErrors, 1);
    EXPECT_EQ(w.entry(1).method, SideEntry::kEmptyMethod);
    // A refused rewrite of a stored side: reported, no copy.
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_EQ(w.SaveSide(0, Side(2, 1, 7), &stored), 1);
    EXPECT_FALSE(stored);
    EXPECT_EQ(writeErrors, 2);
    EXPECT_EQ(w.entry(0).pointB, 2);
    // The conditions' own write, past the rename of the part entry that comes first.
    file_ops::reset();
    ASSERT_EQ(w.EnsureRecord(), 0);
    const unsigned renameOps = file_ops::count(FileOp::any);
    file_ops::inject({FileOp::any, renameOps + 1, ENOSPC, 0});
    BoundConditions refused;
    refused.toleranceDivisor = 1234;
    EXPECT_FALSE(w.SaveConditions(refused));
    EXPECT_EQ(writeErrors, 3);
    EXPECT_EQ(w.conditions().toleranceDivisor, 1234) << "kept in memory";
    file_ops::reset();
    ASSERT_EQ(w.SaveSide(1, Side(2, 2, 3), &stored), 2);
    EXPECT_TRUE(stored);
    EXPECT_EQ(Log(), (std::vector<std::pair<int, int>>{{0, 0}, {2, 2}, {0, 0}, {2, 3}}));
}

TEST_F(BoundWorkTest, NoFreeWorkRecordTakesOverNone) {
    for (int n = 1; n <= 999; ++n)
        ASSERT_EQ(JDbPart0add(0, n, u"OTHER", 31, u"平面観測", 1), 0);
    EXPECT_EQ(w.EnsureRecord(), 1);
    EXPECT_EQ(writeErrors, 1);
    EXPECT_EQ(w.workNo(), 0);
    WCHAR name[64] = {}, title[64] = {};
    int program = 0, value = 0;
    for (int n : {1, 999}) {
        ASSERT_EQ(JDbPart0inf(n, name, &program, title, &value), 0);
        EXPECT_EQ(std::u16string(name), u"OTHER");
    }
}

} // namespace
} // namespace olza::boundobs
