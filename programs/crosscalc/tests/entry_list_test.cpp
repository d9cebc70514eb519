// The entry list against the real store: a work record created on first save, the list node
// made by the first append, records read back byte for byte, a block of another length ending
// the list, and the point operations on the coordinate list.

#include "programs/crosscalc/computations.h"
#include "programs/crosscalc/entry_list.h"
#include "programs/crosscalc/recompute.h"
#include "programs/crosscalc/screen_codes.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace olza::crosscalc {
namespace {

// Drives one EntryList through saving, appending, rewriting, deleting and reloading, then checks
// the outcome either through the list itself or by asking the JDb store directly. Most list tests
// start with Create, which gives them a work record number, and put Circles records into it; a
// LoadEntries with that number then replaces what the list holds in memory with what the store
// holds. ListNode leads around the list to the raw blocks, so that a test can plant or rewrite one
// behind its back. The point, rounding and division tests need no work record.
CalcRecord Circles(int noA, int noB, const char16_t* name) {
    TwoCircleRecord m;
    m.noA = noA;
    m.radiusA = 12.5;
    m.noB = noB;
    m.radiusB = 30;
    m.resultNo1 = 40;
    SetName(m.resultName1, name);
    return CalcRecord::from(m);
}

// The store pads names with blanks.
std::u16string Trimmed(std::u16string s) {
    // For a string of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole text is erased.
    s.erase(s.find_last_not_of(u' ') + 1);
    return s;
}

// Compares the full record length, so a difference in a field the test never set, such as the
// second result point, counts too.
bool SameBytes(const CalcRecord& a, const CalcRecord& b) {
    return std::memcmp(a.bytes, b.bytes, kRecordSize) == 0;
}

class CrossEntryList : public testkit::DeviceTest {
protected:
    // A failed ASSERT here keeps the test body from running, so no test works on a store that did
    // not open.
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
    }

    // A named work record, created as the menu does before a first method.
    int Create(const char16_t* name) {
        // Part 0 stands for a work record that does not exist yet; the save below gives it its
        // number.
        list.LoadEntries(kProgramNo, u"交点計算", 0);
        CalcWorkHeader h = list.GetWorkHeader();
        // copy writes at most 12 characters and no terminator; the header must already hold zeros
        // behind the name.
        std::u16string(name).copy(h.name, 12);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(list.SaveWorkRecord(h), 0);
        return list.GetWorkHeader().part;
    }

    // The list node of a work record, as the store shows it.
    static bool ListNode(int part, JDbNodeLoc* node) {
        JDbNodeLoc root{};
        // The second call needs the root found by the first, so the && order matters. False means
        // that either the root or a node below it is absent.
        return JDbNode0serch(0, &root, 2, part, u"") == 0 &&
               JDbNode0top(root.part, root.node, root.slot, node) == 0;
    }

    // Keeps its loaded work record between calls: after Create, appends go to that record until
    // another LoadEntries.
    EntryList list;
};

TEST_F(CrossEntryList, StartsWithoutWorkRecordAndCreatesItOnSave) {
    list.LoadEntries(kProgramNo, u"交点計算", 0);
    EXPECT_EQ(list.GetEntryCount(), 0);
    EXPECT_EQ(list.GetCurEntry(), 0);
    EXPECT_EQ(JDbPart0cnt(), 0) << "nothing is created before the menu saves";

    const int part = Create(u"KOUTEN-1");
    ASSERT_GT(part, 0);
    WCHAR name[15] = {}, title[21] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(part, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"KOUTEN-1");
    EXPECT_EQ(program, kProgramNo);
    EXPECT_EQ(std::u16string(title), u"交点計算");
    EXPECT_EQ(value, 1);

    JDbNodeLoc node{};
    EXPECT_FALSE(ListNode(part, &node)) << "a new work record has no list node yet";
    // Loading by number must cope with the state a save without any append leaves behind.
    list.LoadEntries(kProgramNo, u"交点計算", part);
    EXPECT_EQ(list.GetEntryCount(), 0) << "a root without list node loads empty";
    EXPECT_EQ(std::u16string(list.GetWorkHeader().name), u"KOUTEN-1");

    ASSERT_EQ(list.AppendEntry(Circles(1, 2, u"P-1")), 0);
    EXPECT_TRUE(ListNode(part, &node)) << "the first append makes the list node";
    EXPECT_EQ(list.GetEntryCount(), 1);
}

TEST_F(CrossEntryList, RecordsComeBackInStoredOrderUntilABlockOfAnotherLength) {
    const int part = Create(u"W");
    const CalcRecord first = Circles(1, 2, u"P-1");
    const CalcRecord second = Circles(3, 4, u"Q9");
    ASSERT_EQ(list.AppendEntry(first), 0);
    ASSERT_EQ(list.AppendEntry(second), 0);

    // A 127-byte block, then a proper record behind it.
    JDbNodeLoc node{};
    ASSERT_TRUE(ListNode(part, &node));
    // The 2 lands in byte 0, where a record keeps its method; what ends the list is the length.
    uint8_t odd[127] = {2};
    int data = -1;
    ASSERT_EQ(JDbData0add(node.part, node.node, node.slot, &data, 127, odd), 0);
    // The append itself succeeds, so the store now holds four blocks, of which the reload below
    // counts only the two before the odd one.
    ASSERT_EQ(list.AppendEntry(Circles(5, 6, u"X")), 0);

    list.LoadEntries(kProgramNo, u"交点計算", part);
    ASSERT_EQ(list.GetEntryCount(), 2) << "the 127-byte block ends the list";
    CalcRecord read;
    ASSERT_EQ(list.ReadEntry(0, &read), 0);
    EXPECT_TRUE(SameBytes(read, first));
    ASSERT_EQ(list.ReadEntry(1, &read), 0);
    EXPECT_TRUE(SameBytes(read, second));
}

TEST_F(CrossEntryList, WriteKeepsThePositionAndDeleteMovesTheRestUp) {
    const int part = Create(u"W");
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(list.AppendEntry(Circles(i, 10 + i, u"P")), 0);
    // The first centres run 1, 2, 3; writing index 1 makes them 1, 7, 3, and deleting index 0
    // leaves 7, 3. The reload shows that the store has the same order as the list.
    const CalcRecord changed = Circles(7, 8, u"NEW");
    ASSERT_EQ(list.WriteEntry(1, changed), 0);
    list.DeleteEntry(0);
    EXPECT_EQ(list.GetEntryCount(), 2);

    list.LoadEntries(kProgramNo, u"交点計算", part);
    ASSERT_EQ(list.GetEntryCount(), 2);
    CalcRecord read;
    ASSERT_EQ(list.ReadEntry(0, &read), 0);
    EXPECT_TRUE(SameBytes(read, changed));
    ASSERT_EQ(list.ReadEntry(1, &read), 0);
    EXPECT_EQ(read.as<TwoCircleRecord>().noA, 3);
}

TEST_F(CrossEntryList, AFailedReadHandsOnAZeroRecord) {
    const int part = Create(u"W");
    ASSERT_EQ(list.AppendEntry(Circles(1, 2, u"P")), 0);
    // The block is rewritten with another length under the program: the read fails.
    JDbNodeLoc node{};
    ASSERT_TRUE(ListNode(part, &node));
    int data = -1;
    ASSERT_EQ(JDbData0top(node.part, node.node, node.slot, &data), 0);
    const uint8_t shorter[64] = {1};
    ASSERT_EQ(JDbData0put(node.part, node.node, node.slot, &data, 64, shorter), 0);
    // Filled beforehand, so that the zeros checked below can only come from the failed read.
    CalcRecord read = Circles(9, 9, u"STALE");
    EXPECT_EQ(list.ReadEntry(0, &read), -1);
    EXPECT_EQ(read.method(), 0);
    EXPECT_TRUE(SameBytes(read, CalcRecord{}));
}

// Code 100 opens the current entry in its method's screen; what cannot be shown goes back to
// the menu instead of looping without a screen.
TEST_F(CrossEntryList, AStoredEntryOpensItsMethodsScreenOrTheMenu) {
    const int part = Create(u"W");
    EXPECT_EQ(StoredEntryScreen(list), kCodeMenu) << "no entries";
    ASSERT_EQ(list.AppendEntry(Circles(1, 2, u"P")), 0);
    CalcRecord unknown = Circles(1, 2, u"P");
    // Byte 0 is the method; the rest stays a valid two-circle record of the right length, so the
    // read succeeds and only the method is unknown.
    unknown.bytes[0] = 7;
    ASSERT_EQ(list.AppendEntry(unknown), 0);
    ASSERT_EQ(list.AppendEntry(Circles(1, 2, u"P")), 0);
    list.SetCurEntry(0);
    EXPECT_EQ(StoredEntryScreen(list), 131);
    list.SetCurEntry(1);
    EXPECT_EQ(StoredEntryScreen(list), kCodeMenu) << "method 7";
    // With three entries at 0 to 2, index 3 is the place of a calculation not stored yet.
    list.SetCurEntry(3);
    EXPECT_EQ(StoredEntryScreen(list), kCodeMenu) << "a new calculation has no record";
    JDbNodeLoc node{};
    ASSERT_TRUE(ListNode(part, &node));
    int data = -1;
    ASSERT_EQ(JDbData0top(node.part, node.node, node.slot, &data), 0);
    // Entry 0 opened its screen above; only its block has changed since, and the list is not
    // reloaded, so it still counts the entry.
    const uint8_t shorter[64] = {2};
    ASSERT_EQ(JDbData0put(node.part, node.node, node.slot, &data, 64, shorter), 0);
    list.SetCurEntry(0);
    EXPECT_EQ(StoredEntryScreen(list), kCodeMenu) << "a failed read";
}

// A division count from the store beyond what a record may hold has no result, however large.
TEST(CrossRecompute, DivisionCountsOutsideTwoToNinetyNineHaveNoResult) {
    const XY points[4] = {{0, 0}, {10, 20}, {}, {}};
    // 1 and 100 lie just outside the permitted range; the largest int would overflow if one were
    // added to it.
    for (int n : {-5, 0, 1, 100, 2147483647}) {
        DivideLineRecord m;
        m.divisions = n;
        Outcome o;
        EXPECT_EQ(Recompute(Rounding{0, 4, 1, 3, 1}, CalcRecord::from(m), points, &o), -1) << n;
        EXPECT_TRUE(o.xs.empty()) << n;
    }
    EXPECT_EQ(NextDivisionNo(10, 0, 0), 11) << "a step of 0 counts as 1";
    // The last argument sets the direction: 0 counts up, 1 counts down.
    EXPECT_EQ(NextDivisionNo(10, 0, 1), 9);
    EXPECT_EQ(NextDivisionNo(10, 3, 0), 13);
}

TEST_F(CrossEntryList, RenamingKeepsTheNumberAndNoFreeNumberTakesNothingOver) {
    const int part = Create(u"OLD");
    CalcWorkHeader h = list.GetWorkHeader();
    // No terminator is written here either: RENAMED covers OLD entirely, but a shorter name would
    // leave the old tail standing.
    std::u16string(u"RENAMED").copy(h.name, 12);
    ASSERT_EQ(list.SaveWorkRecord(h), 0);
    EXPECT_EQ(list.GetWorkHeader().part, part);
    WCHAR name[15] = {}, title[21] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(part, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"RENAMED");

    // Every other number taken by another program's work records.
    int next = 0;
    // Each number found is taken at once, and the loop ends when the store has no free one left.
    while (JDbNext0partno(&next, 1) == 0)
        ASSERT_EQ(JDbPart0add(0, next, u"OTHER", 31, u"平面観測", 1), 0) << next;
    list.LoadEntries(kProgramNo, u"交点計算", 0);
    CalcWorkHeader fresh = list.GetWorkHeader();
    std::u16string(u"NEW").copy(fresh.name, 12);
    // 1 reports that no number was free; the header keeps part 0, so the list does not pass for a
    // saved work record.
    EXPECT_EQ(list.SaveWorkRecord(fresh), 1);
    EXPECT_EQ(list.GetWorkHeader().part, 0);
    for (int p : {1, 500, 999}) {
        // The test's own work record belongs to this program, not to 31.
        if (p == part)
            continue;
        ASSERT_EQ(JDbPart0inf(p, name, &program, title, &value), 0);
        EXPECT_EQ(std::u16string(name), u"OTHER") << p;
        EXPECT_EQ(program, 31) << p;
    }
}

TEST_F(CrossEntryList, LookupAndRegisterPoints) {
    ASSERT_EQ(JZaAppendNoName(1, u"A1"), 0);
    // JZaPutXY takes the record index, here 0, whereas LookupPoint takes the point number, here 1.
    ASSERT_EQ(JZaPutXY(0, 100.5, -20.25), 0);
    ASSERT_EQ(JZaAppendNoName(2, u"NOXY"), 1);

    std::u16string name;
    double x = 9, y = 9;
    EXPECT_EQ(LookupPoint(1, &name, &x, &y), 0);
    EXPECT_EQ(Trimmed(name), u"A1");
    EXPECT_EQ(x, 100.5);
    EXPECT_EQ(y, -20.25);
    EXPECT_EQ(LookupPoint(2, &name, &x, &y), -1) << "listed without coordinates";
    EXPECT_EQ(Trimmed(name), u"NOXY") << "the name is still filled";
    // x still held 100.5 from the lookup before, so the 0 shows that a failed lookup clears it.
    EXPECT_EQ(x, 0);
    EXPECT_EQ(LookupPoint(3, &name, &x, &y), -1);
    EXPECT_EQ(name, u"");

    EXPECT_EQ(RegisterPoint(3, u"NEW", 1.5, 2.5), 0) << "a new number is appended";
    EXPECT_EQ(LookupPoint(3, &name, &x, &y), 0);
    EXPECT_EQ(Trimmed(name), u"NEW");
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, 2.5);
    EXPECT_EQ(RegisterPoint(2, u"RENAMED", 7, 8), 0) << "a known number gets name and coordinates";
    EXPECT_EQ(LookupPoint(2, &name, &x, &y), 0);
    EXPECT_EQ(Trimmed(name), u"RENAMED");
    EXPECT_EQ(x, 7);
    // Points 1, 2 and 3: registering number 2 again changed its record and added none.
    EXPECT_EQ(JZaGetCnt(), 3);
}

TEST_F(CrossEntryList, RoundingComesFromTheCommonSettings) {
    SetIntJkn(u"ZhyCmp", 1);
    SetIntJkn(u"ZhyKeta", 4);
    SetIntJkn(u"ZhyHoho", 2);
    SetIntJkn(u"DisKeta", 3);
    SetIntJkn(u"DisHoho", 0);
    const Rounding r = ReadRounding();
    EXPECT_EQ(r.zhyCmp, 1);
    EXPECT_EQ(r.zhyKeta, 4);
    EXPECT_EQ(r.zhyHoho, 2);
    EXPECT_EQ(r.disKeta, 3);
    EXPECT_EQ(r.disHoho, 0);
    double length = 1.23456;
    r.Length(&length);
    // Rounding to the nearest would give 1.235, so 1.234 tells the two methods apart.
    EXPECT_NEAR(length, 1.234, 1e-12) << "cut off to mm";
}

} // namespace
} // namespace olza::crosscalc
