// The work record of program 113 against the real store: the header kept across rewrites, the
// slot table, point numbering, the end stamp, the safety copies, and the refused writes and full
// tables that must lose nothing and take over nothing.

#include "programs/coordgrab/tests/store_fixture.h"

#include <cerrno>

namespace olza::coordgrab {
namespace {

class GrabWorkTest : public GrabStoreTest {
protected:
    std::vector<int> Slots() const {
        std::vector<int> out;
        for (int i = 0; i < w.count(); ++i)
            out.push_back(w.slot(i).pointNo);
        return out;
    }
    static std::u16string Setting(int program, const char16_t* key) {
        WCHAR text[260] = {};
        return GetAppJkn(program, key, text) == 0 ? std::u16string(text) : u"<none>";
    }
    JDbNodeLoc Root() const {
        JDbNodeLoc root{};
        JDbNode0serch(0, &root, 2, w.workNo(), u"");
        return root;
    }
};

TEST_F(GrabWorkTest, FirstStartDefaults) {
    GrabHeader h;
    std::u16string name = u"x";
    EXPECT_EQ(w.ReadHeader(&h, &name), 1);
    EXPECT_EQ(h.kind, 2);
    EXPECT_EQ(h.measure3D, 1);
    EXPECT_EQ(name, u"");
    GrabObservation o;
    EXPECT_EQ(w.ReadObservation(0, &o, &name), 1);
    EXPECT_EQ(o.kind, 2);
    EXPECT_EQ(o.recordMode, 0);
    EXPECT_EQ(o.targetHeight, 0.0);
    EXPECT_EQ(o.pointNo, 0);
    EXPECT_EQ(name, u"");
    // Without 3-D a new observation records XY with target height 0 whatever was current.
    SetAppJkn(113, u"D3Flg", u"0");
    SetAppJkn(113, u"KirokuHoho", u"2");
    SetAppJkn(99999, u"Fs", u"1.250");
    w.Load(113, u"座標コレクタ", 0);
    w.ReadObservation(0, &o, &name);
    EXPECT_EQ(o.recordMode, 1);
    EXPECT_EQ(o.targetHeight, 0.0);
}

TEST_F(GrabWorkTest, HeaderSavedReadAndRewrittenKeepingReservedBytes) {
    ASSERT_NO_FATAL_FAILURE(NewWork());
    ASSERT_EQ(w.workNo(), 1);
    WCHAR name[64] = {}, title[64] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(1, name, &program, title, &value), 0);
    EXPECT_EQ(program, 113);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(std::u16string(title), u"座標コレクタ");

    // Bytes nobody reads, put in by hand, survive a rename.
    JDbNodeLoc root = Root();
    int at = -1;
    ASSERT_EQ(JDbData0top(root.part, root.node, root.slot, &at), 0);
    std::array<uint8_t, 48> raw{};
    int p = at;
    ASSERT_EQ(JDbData0get(root.part, root.node, root.slot, &p, 48, raw.data()), 0);
    raw[12] = 0xAA;
    raw[40] = 0xBB;
    raw[47] = 0xCC;
    p = at;
    ASSERT_EQ(JDbData0put(root.part, root.node, root.slot, &p, 48, raw.data()), 0);

    GrabWork other;
    other.Load(113, u"座標コレクタ", 1);
    GrabHeader h;
    std::u16string n;
    ASSERT_EQ(other.ReadHeader(&h, &n), 0);
    EXPECT_EQ(n, u"W1");
    EXPECT_EQ(h.kind, 0);
    EXPECT_EQ(h.stationNo, 1);
    EXPECT_EQ(h.instrumentHeight, 1.5);
    h.instrumentHeight = 1.6;
    ASSERT_EQ(other.SaveHeader(h, u"RENAMED"), 0);
    p = at;
    std::array<uint8_t, 48> after{};
    ASSERT_EQ(JDbData0get(root.part, root.node, root.slot, &p, 48, after.data()), 0);
    EXPECT_EQ(after[12], 0xAA);
    EXPECT_EQ(after[40], 0xBB);
    EXPECT_EQ(after[47], 0xCC);
    EXPECT_EQ(std::memcmp(after.data() + 25, raw.data() + 25, 6), 0); // start stamp kept
    ASSERT_EQ(JDbPart0inf(1, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"RENAMED");
    EXPECT_EQ(JDbPart0cnt(), 1);
    // Each save left its header in the safety log.
    EXPECT_EQ(SafetyLog().size(), 2u);
}

TEST_F(GrabWorkTest, EndStampedOnce) {
    ASSERT_NO_FATAL_FAILURE(NewWork());
    w.StampEnd();
    GrabHeader h;
    std::u16string n;
    w.ReadHeader(&h, &n);
    const std::array<uint8_t, 3> first{h.endHour, h.endMinute, h.endSecond};
    // Change the stamp by hand: a second end must leave it.
    JDbNodeLoc root = Root();
    h.endHour = 5;
    int at = -1;
    JDbData0top(root.part, root.node, root.slot, &at);
    JDbData0put(root.part, root.node, root.slot, &at, 48, &h);
    w.StampEnd();
    w.ReadHeader(&h, &n);
    EXPECT_EQ(h.endHour, 5);
    EXPECT_EQ(h.endMinute, first[1]);
}

TEST_F(GrabWorkTest, SlotsAfterDeleteAndReload) {
    ASSERT_NO_FATAL_FAILURE(NewWork());
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(w.WriteObservation(i, Obs(i + 1), u""), i + 1);
    w.DeleteObservation(2);
    EXPECT_EQ(Slots(), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(w.slot(4).state, 2);
    GrabWork reloaded;
    reloaded.Load(113, u"座標コレクタ", w.workNo());
    ASSERT_EQ(reloaded.count(), 4);
    GrabObservation o;
    std::u16string n;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(reloaded.ReadObservation(i, &o, &n), 0);
        EXPECT_EQ(o.pointNo, Slots()[size_t(i)]);
    }
    // The deleted point stays in the list.
    EXPECT_GE(JZaSearchNo(3), 0);
}

TEST_F(GrabWorkTest, FullTableCopiesTheLastAndAnswersMinusOne) {
    ASSERT_NO_FATAL_FAILURE(NewWork());
    SetAppJkn(113, u"KirokuHoho", u"0");
    for (int i = 0; i < 899; ++i)
        ASSERT_EQ(w.WriteObservation(i, Obs(i + 1), u""), i + 1);
    EXPECT_EQ(w.WriteObservation(899, Obs(900), u""), -1);
    EXPECT_EQ(w.count(), 900);
    EXPECT_EQ(w.WriteObservation(900, Obs(901), u""), -1);
    // A rewrite answers the count, but the last slot of a full table has no next one: rewritten
    // too, it answers the maximum.
    EXPECT_EQ(w.WriteObservation(0, Obs(1, 20.0), u""), 900);
    EXPECT_EQ(w.WriteObservation(899, Obs(900, 20.0), u""), -1);
    EXPECT_EQ(w.count(), 900);
    const auto log = SafetyLog();
    ASSERT_EQ(log.size(), 1u + 900u + 2u);
    EXPECT_EQ(Int32At(log[900], 4), 900); // the 900th observation reached the log
    EXPECT_EQ(Int32At(log[902], 4), 900); // and its rewrite
}

TEST_F(GrabWorkTest, Numbering) {
    ASSERT_NO_FATAL_FAILURE(NewWork());
    struct Case {
        int noMov, noCount;
        int point;
        const char16_t* name;
        const char16_t *nextNo, *nextNm;
    } cases[] = {
        {1, 0, 10, u"A9", u"11", u"A10"},
        {2, 1, 10, u"P", u"8", u"P"},
        {0, 0, 20, u"B1", u"21", u"B2"}, // 0 counts as 1: never the same number again
        {1, 1, 1, u"C1", u"21", u"B2"},  // 0 is no number: the last offer stays
    };
    int slot = 0;
    for (const Case& c : cases) {
        SetIntJkn(u"NoMov", c.noMov);
        SetIntJkn(u"NoCount", c.noCount);
        ASSERT_EQ(w.WriteObservation(slot, Obs(c.point), c.name), slot + 1);
        ++slot;
        EXPECT_EQ(Setting(99999, u"NextNo"), c.nextNo) << c.point;
        EXPECT_EQ(Setting(99999, u"NextNm"), c.nextNm) << c.point;
    }
    // A rewrite with another number adds nothing to the list and moves nothing.
    ASSERT_EQ(w.WriteObservation(0, Obs(555), u"Z"), slot);
    EXPECT_LT(JZaSearchNo(555), 0);
    EXPECT_EQ(Setting(99999, u"NextNo"), u"21");
}

TEST_F(GrabWorkTest, RefusedWritesLoseNothingAndCopyNothing) {
    ASSERT_NO_FATAL_FAILURE(NewWork());
    ASSERT_EQ(w.WriteObservation(0, Obs(1), u"P1"), 1);
    const size_t copies = SafetyLog().size();
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_EQ(w.WriteObservation(1, Obs(2), u"P2"), GrabWork::kWriteRefused);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_EQ(w.WriteObservation(0, Obs(1, 33.0), u"P1"), GrabWork::kWriteRefused);
    file_ops::reset();
    EXPECT_EQ(writeErrors, 2);
    EXPECT_EQ(w.count(), 1);
    EXPECT_EQ(w.slot(1).state, 2);
    EXPECT_LT(JZaSearchNo(2), 0); // no point without its observation
    EXPECT_EQ(SafetyLog().size(), copies);
    GrabObservation o;
    std::u16string n;
    ASSERT_EQ(w.ReadObservation(0, &o, &n), 0);
    EXPECT_EQ(o.horizontalAngle, 10.0);
    // The store writes again: the slot is taken at last.
    EXPECT_EQ(w.WriteObservation(1, Obs(2), u"P2"), 2);
}

TEST_F(GrabWorkTest, NoFreeWorkRecordTakesOverNone) {
    for (int n = 1; n <= 999; ++n)
        ASSERT_EQ(JDbPart0add(0, n, u"OTHER", 31, u"平面観測", 1), 0);
    GrabHeader h;
    h.stationNo = 1;
    EXPECT_EQ(w.SaveHeader(h, u"MINE"), 1);
    EXPECT_EQ(writeErrors, 1);
    EXPECT_EQ(w.workNo(), 0);
    WCHAR name[64] = {}, title[64] = {};
    int program = 0, value = 0;
    for (int n : {1, 500, 999}) {
        ASSERT_EQ(JDbPart0inf(n, name, &program, title, &value), 0);
        EXPECT_EQ(std::u16string(name), u"OTHER");
        EXPECT_EQ(program, 31);
    }
    EXPECT_TRUE(SafetyLog().empty());
}

} // namespace
} // namespace olza::coordgrab
