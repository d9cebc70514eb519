/*
 * Drives the service through its exported calls in the order a caller needs: open, feed a run,
 * compute the field book, compute the results, read back. Entries are built by byte offset and
 * most records are read the same way, so the binary layout is tested together with the arithmetic.
 * The service keeps one state for the whole process, so the fixture closes it after each test and
 * nothing carries over to the next.
 */
#include "outside/profserv/profserv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr double kNone = 999999999.0;

// Entries laid out byte by byte as the profile program fills them.
struct EntryBytes {
    JdnSokDat e;
    // Jdn_NulSokDat writes all 120 bytes, so the entry needs no initializer of its own.
    explicit EntryBytes(int ts) { Jdn_NulSokDat(ts, &e); }
    EntryBytes& At(size_t offset, double v) {
        std::memcpy(e.bytes + offset, &v, sizeof v);
        return *this;
    }
    EntryBytes& Byte(size_t offset, uint8_t v) {
        e.bytes[offset] = v;
        return *this;
    }
    // No terminator is copied; the zeroed entry supplies it. The field has 15 units, so a name may
    // have at most 14, or it would run into the distance at offset 32.
    EntryBytes& Name(const std::u16string& n) {
        std::memcpy(e.bytes + 2, n.data(), n.size() * 2);
        return *this;
    }
};

// Builds a total-station entry with the horizontal angle at zero, since the heights and lengths
// tested here do not depend on it. For a pole entry (type 14) dist is the pole length and target
// the height difference.
JdnSokDat Ts(uint8_t type, const std::u16string& name, double dist, double target, double va, double sd,
             double pile = kNone) {
    EntryBytes b(1);
    b.Byte(1, type).Name(name).At(32, dist).At(40, target).At(48, 0.0).At(56, va).At(64, sd);
    // Types from 11 up are observations and carry a pile length; TP entries keep the zero left
    // there by Jdn_NulSokDat.
    if (type >= 11)
        b.At(72, pile);
    return b.e;
}

// With mode 1 the pile value is a length taken off the pile top; with mode 0 it is a staff reading
// at the foot, taken off the instrument height.
JdnSokDat Level(uint8_t type, const std::u16string& name, double dist, double staff, uint8_t mode = 1,
                double pile = kNone) {
    EntryBytes b(0);
    b.Byte(1, type).Name(name).At(32, dist).At(40, staff);
    if (type >= 11)
        b.Byte(48, mode).At(56, pile);
    return b.e;
}

double D(const uint8_t* p, size_t offset) {
    double v;
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}

// Reads at most the given number of units and stops at a zero, so a full field without a
// terminator is handled too.
std::u16string Name(const uint8_t* p, size_t offset, size_t units) {
    std::u16string t;
    for (size_t i = 0; i < units; ++i) {
        char16_t c;
        std::memcpy(&c, p + 2 * i + offset, 2);
        if (c == 0)
            break;
        t.push_back(c);
    }
    return t;
}

// Plain bytes instead of JdnSyuboInf, so the checks rest on offsets written out in the tests and
// not on the struct's own members.
struct Summary {
    uint8_t b[152];
};
Summary GetSummary(int run) {
    Summary s{};
    // EXPECT is used because the fatal ASSERT macros need a function returning void. After a
    // failure the caller gets a zeroed record.
    EXPECT_EQ(Jdn_GetSyuboInf(run, s.b), 0);
    return s;
}

struct Book {
    uint8_t b[184];
};
Book GetBook(int run, int i) {
    Book r{};
    EXPECT_EQ(Jdn_GetSyubo(run, i, r.b), 0) << i;
    return r;
}

class ProfservBook : public ::testing::Test {
protected:
    void TearDown() override { Jdn_ClsLib(); }
    // Opening empties the run, so feeding it again replaces its entries, and an empty list leaves
    // a run without any.
    void Feed(int run, std::initializer_list<JdnSokDat> entries) {
        ASSERT_EQ(Jdn_OpnSokDat(run), 0);
        for (const JdnSokDat& e : entries)
            ASSERT_EQ(Jdn_AddSokDat(e), 0);
        ASSERT_EQ(Jdn_ClsSokDat(), 0);
    }
};

// The instrument stands at 10.0 + 1.5 = 11.5. No.1 has its top at 11.5 − 1.3 = 10.2 and its ground
// at 11.5 − 1.8 = 9.7 from the foot reading; No.2 has its top at 10.25 and its ground at 10.25 −
// 0.4 = 9.85 from the pile length. No.0 has no pile value, so ground and top are both 10.3.
TEST_F(ProfservBook, LevelRunCarriesTheHeightThroughTheInstrument) {
    ASSERT_EQ(Jdn_OpnLib(0, u"BM1", 10.0, u"BM2", 9.5), 0);
    Feed(1, {Level(1, u"BM1", 12.0, 1.500), Level(11, u"No.0", 0.0, 1.200),
             Level(11, u"No.1", 20.0, 1.300, 0, 1.800), // foot reading 1.800
             Level(11, u"No.2", 40.0, 1.250, 1, 0.400), // pile length 0.400
             Level(15, u"BM2", 15.0, 2.000)});
    Feed(0, {});
    ASSERT_EQ(Jdn_CalcSyubo(0, 0), 0);
    int n = 0;
    ASSERT_EQ(Jdn_GetSyuboCnt(1, &n), 0);
    ASSERT_EQ(n, 5);
    struct Row {
        int i;
        double pile, ground;
    } rows[] = {{1, 10.300, 10.300}, {2, 10.200, 9.700}, {3, 10.250, 9.850}, {4, 9.500, 9.500}};
    for (const Row& r : rows) {
        const Book b = GetBook(1, r.i);
        EXPECT_NEAR(D(b.b, 96), r.pile, 1e-9) << r.i;
        EXPECT_NEAR(D(b.b, 112), r.ground, 1e-9) << r.i;
    }
    const Summary s = GetSummary(1);
    EXPECT_EQ(Name(s.b, 0, 13), u"BM1");
    EXPECT_EQ(Name(s.b, 26, 13), u"BM2");
    EXPECT_NEAR(D(s.b, 88), 10.0, 1e-12);
    // Start elevation plus observed difference gives the observed arrival: 10.0 − 0.5 = 9.5, equal
    // to the known one, so the misclosure below is zero.
    EXPECT_NEAR(D(s.b, 88) + D(s.b, 112), 9.5, 1e-9);
    EXPECT_NEAR(D(s.b, 104), 9.5, 1e-12);
    EXPECT_NEAR(D(s.b, 136), 0.0, 1e-9);
    // BM sights by their single distances, the route between the first and last station.
    EXPECT_NEAR(D(s.b, 144), 12.0 + 15.0 + 40.0, 1e-9);
    // A run fed with nothing still computes and reports success with no rows.
    ASSERT_EQ(Jdn_GetSyuboCnt(0, &n), 0);
    EXPECT_EQ(n, 0);
}

// A total-station run through two TPs, worked by hand:
// TP1 on BM1 (10.000): target 1.5, z 120°, SD 4 → axis 10 + 1.5 + 2 = 13.5, horizontal 3.4641016.
// No.1 at 20: z 60°, SD 10, target 2.0, pile 0.3 → top 13.5 + 5 − 2 = 16.5, ground 16.2.
// pole 5 m, −0.4 → 25.0, ground 15.8. CP at 27.5: z 90°, SD 8, target 1.5 → 12.0.
// T1 at 30: z 90°, SD 6, target 1.0 → 12.5 (the next TP stands on it).
// TP2 on T1: target 1.0, z 100°, SD 5 → axis 12.5 + 1 − 5·cos 100° = 14.368240888.
// No.2 at 40: z 90°, SD 10, target 1.0, pile 0.2 → 13.368240888, ground 13.168240888.
// BM2 (known 11.420): z 95°, SD 20, target 1.2 → 14.368240888 + 20·cos 95° − 1.2 = 11.425126033.
class ProfservTsRun : public ProfservBook {
protected:
    void SetUp() override {
        ASSERT_EQ(Jdn_OpnLib(0, u"BM1", 10.0, u"BM2", 11.42), 0);
        Feed(1, {Ts(1, u"BM1", kNone, 1.5, 120.0, 4.0), Ts(11, u"No.1", 20.0, 2.0, 60.0, 10.0, 0.3),
                 Ts(14, u"P1", 5.0, -0.4, 0, 0), Ts(12, u"CP", 27.5, 1.5, 90.0, 8.0),
                 Ts(11, u"T1", 30.0, 1.0, 90.0, 6.0), Ts(2, u"T1", 30.0, 1.0, 100.0, 5.0),
                 Ts(11, u"No.2", 40.0, 1.0, 90.0, 10.0, 0.2), Ts(15, u"BM2", 20.0, 1.2, 95.0, 20.0)});
        // Return run by level from BM2 over No.2 back to BM1.
        Feed(0, {Level(1, u"BM2", 15.0, 1.000), Level(11, u"No.2", 40.0, 1.200),
                 Level(15, u"BM1", 25.0, 2.420)});
    }
};

TEST_F(ProfservTsRun, FieldBookAndSummaryWorkedByHand) {
    ASSERT_EQ(Jdn_CalcSyubo(0, 0), 0);
    int n = 0;
    ASSERT_EQ(Jdn_GetSyuboCnt(1, &n), 0);
    ASSERT_EQ(n, 8);
    // Index 0 and index 5 are the TP rows and are left out of this table. A BM has heights but no
    // added distance, hence kNone for BM2.
    struct Row {
        int i;
        std::u16string name;
        double added, pile, ground;
        uint8_t type;
    } rows[] = {
        {1, u"No.1", 20.0, 16.5, 16.2, 11},
        {2, u"P1", 25.0, 15.8, 15.8, 14},
        {3, u"CP", 27.5, 12.0, 12.0, 12},
        {4, u"T1", 30.0, 12.5, 12.5, 11},
        {6, u"No.2", 40.0, 13.368240888, 13.168240888, 11},
        {7, u"BM2", kNone, 11.425126033, 11.425126033, 15},
    };
    for (const Row& r : rows) {
        const Book b = GetBook(1, r.i);
        EXPECT_EQ(Name(b.b, 4, 14), r.name);
        EXPECT_NEAR(D(b.b, 32), r.added, 1e-9) << r.i;
        EXPECT_NEAR(D(b.b, 96), r.pile, 1e-8) << r.i;
        EXPECT_NEAR(D(b.b, 112), r.ground, 1e-8) << r.i;
        EXPECT_EQ(b.b[179], r.type) << r.i;
    }
    EXPECT_GE(D(GetBook(1, 5).b, 32), 999999998.0); // a TP row is drawn nowhere

    const Summary out = GetSummary(1);
    EXPECT_EQ(Name(out.b, 0, 13), u"BM1");
    EXPECT_EQ(Name(out.b, 26, 13), u"BM2");
    EXPECT_NEAR(D(out.b, 88) + D(out.b, 112), 11.425126033, 1e-8);
    EXPECT_NEAR(D(out.b, 104), 11.42, 1e-12);
    // Misclosure is observed less known arrival: 11.425126033 − 11.42.
    EXPECT_NEAR(D(out.b, 136), 0.005126033, 1e-8);
    // S: 3.4641016 + 6 (the foresight to T1) + 4.9240388 + 19.9238940.
    EXPECT_NEAR(D(out.b, 144), 34.312034341, 1e-8);

    const Summary back = GetSummary(0);
    EXPECT_EQ(Name(back.b, 0, 13), u"BM2");
    EXPECT_EQ(Name(back.b, 26, 13), u"BM1");
    EXPECT_NEAR(D(back.b, 88), 11.42, 1e-12);
    EXPECT_NEAR(D(back.b, 88) + D(back.b, 112), 10.0, 1e-9);
    EXPECT_NEAR(D(back.b, 136), 0.0, 1e-9);
    EXPECT_NEAR(D(back.b, 144), 40.0, 1e-9);
}

// Four points remain of the two runs. The pole point P1 and the BMs are of types the results leave
// out, and the return run's No.2 is dropped because the outbound run has that name at the same
// added distance of 40, so the outbound heights are the ones expected.
TEST_F(ProfservTsRun, ResultsAreTheStationsAndChangePointsByAddedDistance) {
    ASSERT_EQ(Jdn_CalcSeika(), 1) << "results need the field book";
    ASSERT_EQ(Jdn_CalcSyubo(1, 1), 0);
    ASSERT_EQ(Jdn_CalcSeika(), 0);
    int n = 0, unused = -1;
    ASSERT_EQ(Jdn_GetSeikaCnt(&n, &unused), 0);
    ASSERT_EQ(n, 4);
    struct Row {
        std::u16string name;
        double added, ground, pile;
        uint8_t change;
    } rows[] = {{u"No.1", 20.0, 16.2, 16.5, 0},
                {u"CP", 27.5, 12.0, 12.0, 1},
                {u"T1", 30.0, 12.5, 12.5, 0},
                {u"No.2", 40.0, 13.168240888, 13.368240888, 0}};
    for (int i = 0; i < n; ++i) {
        uint8_t b[96];
        ASSERT_EQ(Jdn_GetSeika(i, b), 0);
        EXPECT_EQ(Name(b, 0, 16), rows[i].name);
        EXPECT_NEAR(D(b, 32), rows[i].added, 1e-9);
        EXPECT_NEAR(D(b, 40), rows[i].ground, 1e-8);
        EXPECT_NEAR(D(b, 48), rows[i].pile, 1e-8);
        EXPECT_EQ(b[90], rows[i].change);
    }
    // With four results the valid indexes are 0 to 3, so 4 and -1 lie just outside either end.
    uint8_t b[96];
    EXPECT_NE(Jdn_GetSeika(4, b), 0);
    EXPECT_NE(Jdn_GetSeika(-1, b), 0);
    // Index 0 was delivered above; after the reset it is refused.
    Jdn_InitSeika();
    EXPECT_NE(Jdn_GetSeika(0, b), 0);
}

TEST_F(ProfservTsRun, RefusedRequestsDeliverNothing) {
    ASSERT_EQ(Jdn_CalcSyubo(0, 1), 0);
    uint8_t b[184];
    // The fill pattern makes a write by a refused call visible in the buffer.
    std::memset(b, 0x5a, sizeof b);
    EXPECT_NE(Jdn_GetSyubo(1, -1, b), 0);
    // The outbound run has eight rows, so 7 is the last valid index.
    EXPECT_NE(Jdn_GetSyubo(1, 8, b), 0);
    EXPECT_NE(Jdn_GetSyubo(2, 0, b), 0);
    EXPECT_EQ(b[0], 0x5a);
    Jdn_InitSyubo();
    EXPECT_NE(Jdn_GetSyubo(1, 0, b), 0);
    int n = -1;
    // The count is set to 0 even though the call fails, so a caller that ignores the return value
    // loops over nothing.
    EXPECT_NE(Jdn_GetSyuboCnt(1, &n), 0);
    EXPECT_EQ(n, 0);
}

TEST_F(ProfservBook, NothingIsComputedBeforeTheServiceIsOpened) {
    // Nothing has been opened yet here; closing an unopened service simply resets the state again.
    Jdn_ClsLib();
    EXPECT_NE(Jdn_CalcSyubo(0, 1), 0);
    EXPECT_NE(Jdn_OpnSokDat(1), 0);
    EXPECT_NE(Jdn_AddSokDat(Level(1, u"BM1", kNone, 1.0)), 0);
    int n = -1;
    EXPECT_NE(Jdn_GetSyuboCnt(1, &n), 0);
    EXPECT_EQ(n, 0);
    EXPECT_NE(Jdn_CalcSeika(), 0);

    // A computed book stays as it was when a later call comes after closing.
    ASSERT_EQ(Jdn_OpnLib(0, u"BM1", 10.0, u"", kNone), 0);
    // The instrument is at 10.0 + 1.5 = 11.5, which puts No.0 at 11.5 − 1.2 = 10.3.
    Feed(1, {Level(1, u"BM1", kNone, 1.5), Level(11, u"No.0", 0.0, 1.2)});
    ASSERT_EQ(Jdn_CalcSyubo(0, 0), 0);
    const Summary s = GetSummary(1);
    EXPECT_GE(D(s.b, 104), 999999998.0) << "no arrival, no known arrival elevation";
    EXPECT_GE(D(s.b, 136), 999999998.0);
    EXPECT_NEAR(D(GetBook(1, 1).b, 96), 10.3, 1e-9);
}

// One TP looked at alone: opened on a start BM of another name, its backsight passed as a BM.
TEST_F(ProfservBook, FirstBacksightStandsOnTheStartBm) {
    ASSERT_EQ(Jdn_OpnLib(2, u"SBM", 0.0, u"", 0.0), 0);
    Feed(1, {Level(1, u"No.5", 100.0, 1.5), Level(11, u"No.6", 120.0, 1.0), Level(12, u"CP", 125.0, 2.0)});
    ASSERT_EQ(Jdn_CalcSyubo(0, 0), 0);
    ASSERT_EQ(Jdn_CalcSeika(), 0);
    int n = 0;
    // The second output may be null; only the count is required.
    ASSERT_EQ(Jdn_GetSeikaCnt(&n, nullptr), 0);
    ASSERT_EQ(n, 2);
    JdnSeika r;
    // CP at 125 follows No.6 at 120, so it has index 1.
    ASSERT_EQ(Jdn_GetSeika(1, &r), 0);
    EXPECT_NEAR(r.pileHeight, -0.5, 1e-12);
    EXPECT_EQ(r.change, 1);
}

// No.9 was not observed before the second TP stands on it, so that TP has no height and neither
// does No.10 sighted from it.
TEST_F(ProfservBook, UnknownBacksightLeavesTheTpWithoutHeights) {
    ASSERT_EQ(Jdn_OpnLib(2, u"BM1", 10.0, u"", kNone), 0);
    Feed(1, {Level(1, u"BM1", kNone, 1.5), Level(11, u"No.0", 0.0, 1.2), Level(2, u"No.9", 180.0, 1.0),
             Level(11, u"No.10", 200.0, 1.1)});
    ASSERT_EQ(Jdn_CalcSyubo(0, 1), 0);
    EXPECT_GE(D(GetBook(1, 3).b, 96), 999999998.0);
    // Open ended (開放): the return run starts on an outbound point.
    Feed(0, {Level(2, u"No.0", 0.0, 1.0), Level(11, u"No.0", 0.0, 1.0)});
    ASSERT_EQ(Jdn_CalcSyubo(0, 1), 0);
    EXPECT_NEAR(D(GetBook(0, 1).b, 96), 10.3, 1e-9);
    EXPECT_NEAR(D(GetSummary(0).b, 88), 10.3, 1e-9);
}

} // namespace
