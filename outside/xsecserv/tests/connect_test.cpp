// The service over work records built block by block in the real store: the heights and cross
// distances it gives for each kind of set-up and observation, worked out by hand, the bytes of
// the records it delivers, and what it refuses.

#include "outside/xsecserv/xsecserv.h"

#include "outside/xsecserv/tests/work_builder.h"

#include "libs/pointstore/pointstore.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace xsecserv::testing;
using olza::records::XsecConnPoint;

// Side codes of known points and observations. The side gives the sign of the result: a known
// point stored left at 5.000 is delivered at -5.000, and an observed distance is added to its
// set-up's base point with the same sign.
constexpr uint8_t kLeft = 0, kRight = 1;

// A delivered point read back from its 80 bytes at the documented offsets.
struct Got {
    // The name ends at the first zero unit, so a point without a name or memo compares equal to an
    // empty string.
    std::u16string name, memo;
    double cross, ground, pile;
    // The class is 0 for a known point and 1 for an observed one; the section is 0 for main and 1
    // for auxiliary, the same numbers the walk is started with.
    int cls, section;
};

// Copies the eight bytes out instead of casting the pointer, because a byte buffer guarantees no
// alignment for a double.
double At(const uint8_t* b, size_t offset) {
    double v;
    std::memcpy(&v, b + offset, sizeof v);
    return v;
}

// Reads at most the given number of 16-bit units, so a field with no terminator cannot run into
// the next one. Offsets and lengths are in different measures: 17 units of memo from byte 14 take
// 34 bytes and end at 48, where the cross distance begins.
std::u16string TextAt(const uint8_t* b, size_t offset, size_t units) {
    std::u16string t;
    for (size_t i = 0; i < units; ++i) {
        char16_t c;
        std::memcpy(&c, b + offset + 2 * i, 2);
        if (c == 0)
            break;
        t.push_back(c);
    }
    return t;
}

// Walks a whole section of the last computation. It restarts the service's single walk position
// and leaves it at the end, so a test that checks stepping itself must call find-first again
// afterwards. A section that is empty or does not exist gives an empty vector.
std::vector<Got> Section(int section) {
    std::vector<Got> out;
    XsecConnPoint r;
    for (int rc = OsrvKsnfindfirst(section, &r); rc == 0; rc = OsrvKsnfindnext(&r)) {
        uint8_t b[80];
        std::memcpy(b, static_cast<const void*>(&r), sizeof b);
        out.push_back({TextAt(b, 0, 7), TextAt(b, 14, 17), At(b, 48), At(b, 56), At(b, 64), b[72], b[73]});
    }
    return out;
}

class XsecServiceTest : public olza::testkit::DeviceTest {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without an
    // opened store.
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_EQ(JDbInit(), 0);
    }
};

// Half a millimetre, with lengths in metres: enough for expected values written to three decimals,
// such as 8.660 for 10 · sin 60° = 8.66025.
constexpr double kMm = 0.0005;

// Uses the non-fatal checks, so one wrong point reports all its differing fields. The point
// argument is evaluated six times and should have no side effects.
#define EXPECT_POINT(p, name_, cross_, ground_, pile_, cls_, section_)                                      \
    do {                                                                                                    \
        EXPECT_EQ((p).name, name_);                                                                         \
        EXPECT_NEAR((p).cross, cross_, kMm);                                                                \
        EXPECT_NEAR((p).ground, ground_, kMm);                                                              \
        EXPECT_NEAR((p).pile, pile_, kMm);                                                                  \
        EXPECT_EQ((p).cls, cls_);                                                                           \
        EXPECT_EQ((p).section, section_);                                                                   \
    } while (0)

TEST_F(XsecServiceTest, TsDirectOnTheCentrePointGivesPointsLeftAndRightInCrossOrder) {
    WorkBuilder w;
    ASSERT_NE(w.number(), 0);
    ASSERT_TRUE(w.Add(Known(u"CL", kLeft, 0.0, 10.000, 10.000)));
    ASSERT_TRUE(w.Add(Instrument(kXsecTsDirect, u"CL", 1.500))); // axis 11.500
    // Observed right first: the section still comes left to right.
    ASSERT_TRUE(w.Add(WithMemo(Ts(kRight, 1.300, 90.0, 90.0, 5.000, 0.100), u"HB1.5W0.3"))); // top 10.200
    // Height is axis minus target: 11.500 - 1.600 = 9.900. With no pile length, the ground and
    // pile heights are the same.
    ASSERT_TRUE(w.Add(Ts(kLeft, 1.600, 270.0, 90.0, 5.000)));                               // top 9.900
    ASSERT_TRUE(w.Add(Ts(kRight, 1.500, 90.0, 60.0, 10.000))); // HD 8.660, rise 5.000: top 15.000

    ASSERT_EQ(OsrvKsncal(w.number()), 4);
    const std::vector<Got> main = Section(0);
    ASSERT_EQ(main.size(), 4u);
    EXPECT_POINT(main[0], u"", -5.000, 9.900, 9.900, 1, 0);
    EXPECT_POINT(main[1], u"CL", 0.0, 10.000, 10.000, 0, 0);
    // The pile top is 11.500 - 1.300 = 10.200, and the ground lies the 0.100 pile length below it.
    EXPECT_POINT(main[2], u"", 5.000, 10.100, 10.200, 1, 0);
    EXPECT_EQ(main[2].memo, u"HB1.5W0.3");
    EXPECT_POINT(main[3], u"", 8.660, 15.000, 15.000, 1, 0);
    EXPECT_TRUE(Section(1).empty());
}

TEST_F(XsecServiceTest, TsIndirectThroughATurningPointCarriesItsHeightAndDistance) {
    WorkBuilder w;
    ASSERT_TRUE(w.Add(Known(u"CL", kLeft, 0.0, 10.000, 10.000)));
    ASSERT_TRUE(w.Add(Instrument(kXsecTsDirect, u"CL", 1.500)));
    ASSERT_TRUE(w.Add(AsTp(Ts(kRight, 1.300, 90.0, 90.0, 5.000), u"TP1"))); // pile 10.200 at +5
    // Backsight TP1 at 10 m, target 1.500 level: axis 11.700.
    ASSERT_TRUE(w.Add(Instrument(kXsecTsIndirect, u"TP1", 1.500, 0.0, 90.0, 10.000)));
    // The distance from the turning point follows from the angle between backsight and foresight
    // by the law of cosines. Here √(10² + 3² - 2·10·3·cos 180°) = 13, so the point lies at 5 + 13
    // = 18, with height 11.700 - 1.700 = 10.000. The next one, at 90°, has no cosine term.
    ASSERT_TRUE(w.Add(Ts(kRight, 1.700, 180.0, 90.0, 3.000))); // opposite the backsight: 13 m from TP1
    ASSERT_TRUE(w.Add(Ts(kRight, 1.200, 90.0, 90.0, 3.000)));  // square to it: √109 from TP1

    ASSERT_EQ(OsrvKsncal(w.number()), 4);
    const std::vector<Got> main = Section(0);
    ASSERT_EQ(main.size(), 4u);
    EXPECT_POINT(main[1], u"TP1", 5.000, 10.200, 10.200, 1, 0);
    // The second observation comes before the first, since 15.440 is less than 18.000.
    EXPECT_POINT(main[2], u"", 5.0 + 10.440307, 10.500, 10.500, 1, 0);
    EXPECT_POINT(main[3], u"", 18.000, 10.000, 10.000, 1, 0);
}

TEST_F(XsecServiceTest, LevelOnAKnownBacksightThenAPoleChainFromThePreviousPoint) {
    WorkBuilder w;
    ASSERT_TRUE(w.Add(Known(u"CL", kLeft, 0.0, 10.000, 10.000)));
    ASSERT_TRUE(w.Add(Known(u"L1", kLeft, 5.000, 9.800, 9.900)));
    // The instrument height starts from the backsight's pile elevation, not its ground height:
    // 9.900 + 1.400 = 11.300.
    ASSERT_TRUE(w.Add(Instrument(kXsecLevelSetup, u"L1", 1.400)));  // instrument 11.300
    ASSERT_TRUE(w.Add(Level(kLeft, 1.800, 2.000, 0.050)));     // pile 9.500, ground 9.450 at −7
    // A pole reading continues from the ground of the point before it, not from its pile top:
    // 9.450 - 0.300 = 9.150, and -7 - 1.5 = -8.5.
    ASSERT_TRUE(w.Add(Pole(kLeft, -0.300, 1.500)));            // ground 9.150 at −8.5
    ASSERT_TRUE(w.Add(Pole(kLeft, 0.100, 1.000)));             // ground 9.250 at −9.5
    // A level reading after the pole chain goes back to the set-up's own base: L1 at -5 plus 1
    // gives -4, and 11.300 - 1.300 gives 10.000. The chain's last point plays no part.
    ASSERT_TRUE(w.Add(Level(kRight, 1.300, 1.000)));           // 10.000 at −4 (from L1, rightwards)

    ASSERT_EQ(OsrvKsncal(w.number()), 6);
    const std::vector<Got> main = Section(0);
    ASSERT_EQ(main.size(), 6u);
    EXPECT_POINT(main[0], u"", -9.500, 9.250, 9.250, 1, 0);
    EXPECT_POINT(main[1], u"", -8.500, 9.150, 9.150, 1, 0);
    EXPECT_POINT(main[2], u"", -7.000, 9.450, 9.500, 1, 0);
    EXPECT_POINT(main[3], u"L1", -5.000, 9.800, 9.900, 0, 0);
    EXPECT_POINT(main[4], u"", -4.000, 10.000, 10.000, 1, 0);
    EXPECT_POINT(main[5], u"CL", 0.0, 10.000, 10.000, 0, 0);
}

TEST_F(XsecServiceTest, AuxiliaryPointsFormTheSecondSectionAndUnconnectedOnesAreLeftOut) {
    WorkBuilder w;
    ASSERT_TRUE(w.Add(Known(u"CL", kLeft, 0.0, 10.000, 10.000)));
    ASSERT_TRUE(w.Add(Instrument(kXsecTsDirect, u"CL", 1.500)));
    ASSERT_TRUE(w.Add(Auxiliary(Ts(kRight, 1.500, 90.0, 90.0, 4.000))));
    ASSERT_TRUE(w.Add(Unconnected(Ts(kRight, 1.500, 90.0, 90.0, 6.000))));
    ASSERT_TRUE(w.Add(Auxiliary(WithMemo(Ts(kLeft, 2.500, 270.0, 90.0, 3.000), u"RAE"))));
    // An unconnected turning point still carries the next set-up.
    ASSERT_TRUE(w.Add(AsTp(Unconnected(Ts(kRight, 1.000, 90.0, 90.0, 2.000)), u"T2"))); // 10.500 at +2
    ASSERT_TRUE(w.Add(Instrument(kXsecLevelSetup, u"T2", 1.000)));                        // 11.500
    ASSERT_TRUE(w.Add(Auxiliary(Level(kRight, 2.000, 1.000))));                      // 9.500 at +3

    // The total covers both sections: the known point and three auxiliary points. The two
    // unconnected observations are not counted, although T2 was still needed to place the last
    // auxiliary point.
    ASSERT_EQ(OsrvKsncal(w.number()), 4);
    ASSERT_EQ(Section(0).size(), 1u);
    const std::vector<Got> aux = Section(1);
    ASSERT_EQ(aux.size(), 3u);
    EXPECT_POINT(aux[0], u"", -3.000, 9.000, 9.000, 1, 1);
    EXPECT_EQ(aux[0].memo, u"RAE");
    EXPECT_POINT(aux[1], u"", 3.000, 9.500, 9.500, 1, 1);
    EXPECT_POINT(aux[2], u"", 4.000, 10.000, 10.000, 1, 1);
}

TEST_F(XsecServiceTest, OneSetUpAloneWithItsHeightsFromTheSetUpsBefore) {
    WorkBuilder w;
    ASSERT_TRUE(w.Add(Known(u"CL", kLeft, 0.0, 10.000, 10.000)));
    ASSERT_TRUE(w.Add(Instrument(kXsecTsDirect, u"CL", 1.500)));
    ASSERT_TRUE(w.Add(AsTp(Ts(kRight, 1.300, 90.0, 90.0, 5.000), u"TP1")));
    ASSERT_TRUE(w.Add(Ts(kLeft, 1.500, 270.0, 90.0, 2.000)));
    ASSERT_TRUE(w.Add(Instrument(kXsecLevelSetup, u"TP1", 1.000))); // 11.200
    ASSERT_TRUE(w.Add(Level(kRight, 2.200, 4.000)));           // 9.000 at +9

    // Only the second set-up's point is delivered, but its position still depends on the first:
    // TP1 is 10.200 at +5, so the instrument is at 11.200 and the point at 5 + 4 = 9 with height
    // 11.200 - 2.200 = 9.000.
    ASSERT_EQ(OsrvKsncalLocal(w.number(), 1), 1);
    std::vector<Got> main = Section(0);
    ASSERT_EQ(main.size(), 1u);
    EXPECT_POINT(main[0], u"", 9.000, 9.000, 9.000, 1, 0);

    ASSERT_EQ(OsrvKsncalLocal(w.number(), 0), 2); // no known points with a single set-up
    main = Section(0);
    ASSERT_EQ(main.size(), 2u);
    EXPECT_EQ(main[1].name, u"TP1");

    // An index past the last set-up gives 0 rather than -1, because the work record itself was
    // readable. A negative index also gives 0 here and does not stand for all set-ups.
    EXPECT_EQ(OsrvKsncalLocal(w.number(), 2), 0);
    EXPECT_EQ(OsrvKsncalLocal(w.number(), -1), 0);
    XsecConnPoint r;
    // Each computation clears the earlier sections first, so the two points delivered for set-up 0
    // are gone.
    EXPECT_NE(OsrvKsnfindfirst(0, &r), 0);
}

TEST_F(XsecServiceTest, ARecordIsDeliveredWithItsBytesInPlace) {
    WorkBuilder w;
    ASSERT_TRUE(w.Add(Known(u"ABCDEF", kRight, 2.500, 10.000, 10.100)));
    ASSERT_EQ(OsrvKsncal(w.number()), 1);
    XsecConnPoint r;
    // Fills the record with a non-zero pattern, so that any byte the delivery leaves unwritten
    // shows up in the comparison of all 80 bytes.
    std::memset(static_cast<void*>(&r), 0x5A, sizeof r);
    ASSERT_EQ(OsrvKsnfindfirst(0, &r), 0);
    uint8_t b[80];
    std::memcpy(b, static_cast<const void*>(&r), sizeof b);
    // Starts from zeros, so the name's terminator, the empty memo and the bytes after offset 73
    // are expected to be zero as well.
    uint8_t want[80] = {};
    const char16_t name[] = u"ABCDEF";
    std::memcpy(want, name, 12);
    const double cross = 2.5, ground = 10.0, pile = 10.1;
    std::memcpy(want + 48, &cross, 8);
    std::memcpy(want + 56, &ground, 8);
    std::memcpy(want + 64, &pile, 8);
    want[72] = 0; // known
    want[73] = 0; // main
    EXPECT_EQ(0, std::memcmp(b, want, sizeof want));
    EXPECT_NE(OsrvKsnfindnext(&r), 0);
}

TEST_F(XsecServiceTest, RefusalsChangeNothingOutside) {
    XsecConnPoint r;
    EXPECT_NE(OsrvKsnfindnext(&r), 0); // nothing started
    EXPECT_EQ(OsrvKsncal(5), -1);      // no such work record
    int other = 0;
    ASSERT_EQ(JDbNext0partno(&other, 1), 0);
    ASSERT_EQ(JDbPart0add(0, other, u"R", 302, u"縦断観測", 1), 0);
    EXPECT_EQ(OsrvKsncal(other), -1); // another program's
    // The work record is read before the set-up index is looked at, so this is -1 and not the 0 of
    // an index out of range.
    EXPECT_EQ(OsrvKsncalLocal(other, 0), -1);

    WorkBuilder w;
    ASSERT_TRUE(w.Add(Known(u"CL", kLeft, 0.0, 10.0, 10.0)));
    ASSERT_EQ(OsrvKsncal(w.number()), 1);
    // A bad section number or a null record is refused before the walk position is touched; an
    // empty section, by contrast, does become the one last started.
    EXPECT_NE(OsrvKsnfindfirst(2, &r), 0);
    EXPECT_NE(OsrvKsnfindfirst(-1, &r), 0);
    EXPECT_NE(OsrvKsnfindfirst(0, nullptr), 0);
    EXPECT_NE(OsrvKsnfindfirst(1, &r), 0);
    EXPECT_NE(OsrvKsnfindnext(&r), 0); // the empty auxiliary section was the last started
    ASSERT_EQ(OsrvKsnfindfirst(0, &r), 0);
    EXPECT_NE(OsrvKsnfindnext(&r), 0);
    // A step past the end does not advance the position, so repeating it keeps failing.
    EXPECT_NE(OsrvKsnfindnext(&r), 0);
}

TEST_F(XsecServiceTest, PointsThatCannotBePlacedAreLeftOut) {
    WorkBuilder w;
    ASSERT_TRUE(w.Add(Known(u"CL", kLeft, 0.0, 10.000, 10.000)));
    // The ground value counts as no height, and the valid pile elevation beside it does not save
    // the point.
    ASSERT_TRUE(w.Add(Known(u"NV", kLeft, 3.0, 999999999.0, 10.0))); // no ground height
    ASSERT_TRUE(w.Add(Instrument(kXsecTsDirect, u"XX", 1.500)));          // stands on no known point
    ASSERT_TRUE(w.Add(Ts(kRight, 1.500, 90.0, 90.0, 5.000)));
    ASSERT_TRUE(w.Add(Pole(kRight, 0.1, 1.0))); // chained to a point without heights
    ASSERT_TRUE(w.AddEmptySetupNode());         // a node without its set-up record
    // Becomes the first block of the node, where a set-up record is expected, so there is no
    // instrument to place it from.
    XsecObsRecord stray = Ts(kRight, 1.5, 90.0, 90.0, 7.0);
    ASSERT_TRUE(w.Add(stray));
    // The set-ups that could not be used do not stop the walk over the list: this one is computed
    // normally.
    ASSERT_TRUE(w.Add(Instrument(kXsecTsDirect, u"CL", 1.500)));
    ASSERT_TRUE(w.Add(Ts(kRight, 1.500, 90.0, 90.0, 2.000)));
    const uint8_t shortBlock[10] = {};
    ASSERT_TRUE(w.AddRaw(shortBlock, sizeof shortBlock)); // ends this node's walk
    ASSERT_TRUE(w.Add(Ts(kRight, 1.500, 90.0, 90.0, 3.000)));

    // What remains is CL and the point at 2.000. The one at 3.000 follows the short block in its
    // node and is never reached.
    ASSERT_EQ(OsrvKsncal(w.number()), 2);
    const std::vector<Got> main = Section(0);
    ASSERT_EQ(main.size(), 2u);
    EXPECT_POINT(main[1], u"", 2.000, 10.000, 10.000, 1, 0);
}

TEST_F(XsecServiceTest, AtMostWhatTheWorkRecordCanStoreMainSectionFirst) {
    WorkBuilder w;
    ASSERT_TRUE(w.Add(Known(u"CL", kLeft, 0.0, 10.000, 10.000)));
    for (int s = 0; s < 2; ++s) {
        ASSERT_TRUE(w.Add(Instrument(kXsecTsDirect, u"CL", 1.500)));
        for (int i = 1; i <= 300; ++i) {
            const XsecObsRecord o = Ts(kRight, 1.5, 90.0, 90.0, 0.01 * i + s * 3.0);
            // Even numbers go to the main section: 150 from each set-up plus CL make 301. The 300
            // auxiliary points then share the 199 places left of 500.
            ASSERT_TRUE(w.Add(i % 2 == 0 ? o : Auxiliary(o)));
        }
    }
    ASSERT_EQ(OsrvKsncal(w.number()), 500);
    EXPECT_EQ(Section(0).size(), 301u);
    EXPECT_EQ(Section(1).size(), 199u);
}

// Beyond what the work record can store, the points kept are the nearest-first ones of each
// section, ties in observed order: the first of the whole section ordered by cross distance.
TEST_F(XsecServiceTest, BeyondTheLimitTheFirstInCrossOrderAreKeptTiesInObservedOrder) {
    struct Case {
        bool auxiliaryWhenThird; // else auxiliary unless every third
        int distances;           // how many different distances, on each side
        size_t main, auxiliary;
    };
    // With every third point auxiliary, the main section has 3 · 200 + 1 = 601 points and fills
    // all 500 places. The other way round it has 3 · 100 + 1 = 301, leaving 199 of the 600
    // auxiliary ones. With one distance everything lies at 0, so the order rests on the ties
    // alone.
    for (const Case c : {Case{true, 7, 500, 0}, Case{false, 7, 301, 199}, Case{true, 1, 500, 0}}) {
        SCOPED_TRACE(testing::Message() << c.auxiliaryWhenThird << " " << c.distances);
        WorkBuilder w;
        ASSERT_TRUE(w.Add(Known(u"CL", kLeft, 0.0, 10.000, 10.000)));
        struct Want {
            double cross;
            std::u16string memo;
        };
        // The known point is entered first because it precedes observed points at the same cross
        // distance.
        std::vector<Want> want[2] = {{{0.0, u""}}, {}};
        for (int s = 0; s < 3; ++s) {
            ASSERT_TRUE(w.Add(Instrument(kXsecLevelSetup, u"CL", 1.500)));
            for (int i = 1; i <= 300; ++i) {
                // Distances out of order, each taken several times, on both sides.
                const double distance = 0.25 * ((i * 37 + s * 11) % c.distances);
                const uint8_t side = i % 2 == 0 ? kRight : kLeft;
                // A memo unique to each observation tells apart points that share a cross
                // distance.
                const std::string tag = "S" + std::to_string(s) + "I" + std::to_string(i);
                const std::u16string memo(tag.begin(), tag.end());
                const bool auxiliary = (i % 3 == 0) == c.auxiliaryWhenThird;
                const XsecObsRecord o = WithMemo(Level(side, 1.0, distance), memo);
                ASSERT_TRUE(w.Add(auxiliary ? Auxiliary(o) : o));
                want[auxiliary ? 1 : 0].push_back({side == kLeft ? -distance : distance, memo});
            }
        }
        ASSERT_EQ(OsrvKsncal(w.number()), 500);
        for (int section : {0, 1}) {
            std::vector<Want>& expected = want[section];
            // The sort must be stable: it keeps tied points in the order they were entered, which
            // is the order under test.
            std::stable_sort(expected.begin(), expected.end(),
                             [](const Want& a, const Want& b) { return a.cross < b.cross; });
            // Cuts after sorting, so the points dropped are those with the largest cross distances
            // and, within a tie, the later ones.
            expected.resize(section == 0 ? c.main : c.auxiliary);
            const std::vector<Got> got = Section(section);
            ASSERT_EQ(got.size(), expected.size());
            for (size_t k = 0; k < got.size(); ++k) {
                EXPECT_EQ(got[k].memo, expected[k].memo) << k;
                EXPECT_EQ(got[k].cross, expected[k].cross) << k;
            }
        }
    }
}

} // namespace
