// The inspection of indirect baselines against differences worked out independently: the points
// are exact millimetre Earth-centred positions around a fix of the GEONET 0759 log
// (35°09.6525012' N 139°36.8303131' E, ellipsoidal height 70.273), taken to latitude, longitude
// and height with PROJ's cs2cs (EPSG:6666 -> EPSG:6667); the north/east/up of each difference was
// computed apart from the code. And the marks of the direct method's point list.

#include "programs/kinobs/baseline_check.h"

#include <gtest/gtest.h>

namespace olza::kinobs {
namespace {

const gnsscommon::GeoSetting kZone9{0, 9};

struct Pt {
    int32_t no;
    double lat, lon, h;
};
// A (-3976219.660, 3382372.541, 3652513.052), the fix.
constexpr Pt kA{1, 35.16087502175, 139.61383855052, 70.27283873782};
// B (-3976231.102, 3382262.661, 3652604.748), about 150 m away.
constexpr Pt kB{2, 35.16187502449, 139.61483854676, 72.00011146069};
// B moved by (-9, +7, -16) mm: A->B minus A->this is DN 19.640 -> 20 mm, DE -0.499 -> 0, DU 0.
constexpr Pt kBNorth{2, 35.16187484746, 139.61483855224, 72.00020955689};
// B moved by (+19, -16, -18) mm: DN 0.411 -> 0, DE 0, DU 30.673 -> 31 mm.
constexpr Pt kBUp{2, 35.16187502079, 139.61483854540, 71.96943873726};
// B moved by a metre along X.
constexpr Pt kBFar{2, 35.16187897833, 139.61483143525, 71.37739520334};
constexpr Pt kC{3, 35.16087502175, 139.61283855052, 70.0}; // a third point

records::RtkObsRec Obs(const Pt& p, int kind, int remeasure, bool start) {
    records::RtkObsRec r;
    r.point = p.no;
    r.latitude = p.lat;
    r.longitude = p.lon;
    r.height = p.h;
    r.kind = static_cast<uint8_t>(kind);
    r.remeasure = static_cast<uint8_t>(remeasure);
    r.baselineStart = start ? 1 : 0;
    return r;
}

void Add(Baselines& b, const Pt& from, const Pt& to, int kind, int remeasure = 0) {
    b.Pair(Obs(from, kind, remeasure, true));
    b.Pair(Obs(to, kind, remeasure, false));
}

Baseline Line(const Pt& from, const Pt& to) {
    Baseline b;
    b.start = {0, from.no, from.lat, from.lon, from.h};
    b.end = {0, to.no, to.lat, to.lon, to.h};
    return b;
}

TEST(Inspection, DifferenceInTheLocalFrameAgainstAnIndependentComputation) {
    const struct {
        Pt moved;
        double dn, de, du;
    } cases[] = {{kBNorth, 20.0, 0.0, 0.0}, {kBUp, 0.0, 0.0, 31.0}, {kB, 0.0, 0.0, 0.0}};
    for (const auto& c : cases) {
        const auto d = BaselineDifferenceMm(kZone9, Line(kA, kB), Line(kA, c.moved));
        EXPECT_DOUBLE_EQ(d[0], c.dn) << c.moved.h;
        EXPECT_DOUBLE_EQ(std::abs(d[1]), c.de) << c.moved.h;
        EXPECT_DOUBLE_EQ(d[2], c.du) << c.moved.h;
        // The other way round only the sign changes.
        const auto r = BaselineDifferenceMm(kZone9, Line(kA, c.moved), Line(kA, kB));
        EXPECT_NEAR(r[0], -c.dn, 1e-9);
        EXPECT_NEAR(r[2], -c.du, 1e-9);
    }
}

TEST(Inspection, ToleranceEqualPassesAndTheRowMarks) {
    Baselines b;
    Add(b, kA, kB, 0);
    Add(b, kA, kBNorth, 3); // forward return 20 mm north off
    Add(b, kB, kC, 0);      // observed outbound only
    Add(b, kA, kC, 0);
    Add(b, kC, kA, 1); // reverse return, the same line turned round
    std::vector<std::u16string> rows = {u"1:A → 2:B", u"2:B → 3:C", u"*1:A → 3:C"};

    InspectionCounts c = Inspect(kZone9, b, 20, 30, rows);
    EXPECT_EQ(c.failed, 0);
    EXPECT_EQ(c.shortOnes, 1) << "outbound only is short, not failed";
    EXPECT_EQ(c.total, 3);
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"1:A → 2:B", u"*2:B → 3:C", u"1:A → 3:C"}));

    c = Inspect(kZone9, b, 19, 30, rows); // a second run: one "*" at most
    EXPECT_EQ(c.failed, 1);
    EXPECT_EQ(c.shortOnes, 1);
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"*1:A → 2:B", u"*2:B → 3:C", u"1:A → 3:C"}));

    c = Inspect(kZone9, b, 20, 30, rows); // passing again drops the mark
    EXPECT_EQ(rows[0], u"1:A → 2:B");
}

TEST(Inspection, HeightToleranceAndRemeasuresAgainstEachOther) {
    Baselines b;
    Add(b, kA, kB, 0);
    Add(b, kA, kBUp, 3); // 31 mm up
    std::vector<std::u16string> rows(1, u"1 → 2");
    EXPECT_EQ(Inspect(kZone9, b, 20, 30, rows).failed, 1);
    EXPECT_EQ(Inspect(kZone9, b, 20, 31, rows).failed, 0);

    // Outbound a metre off; remeasures 2 and 4 agree with each other only.
    Baselines r;
    Add(r, kA, kBFar, 0);
    Add(r, kA, kB, 2, 2);
    Add(r, kA, kBNorth, 2, 4);
    const std::vector<Baseline> set = InspectionSet(r, 0);
    ASSERT_EQ(set.size(), 3u);
    EXPECT_EQ(Inspect(kZone9, r, 20, 30, rows).failed, 0);
    EXPECT_EQ(Inspect(kZone9, r, 19, 30, rows).failed, 1);
}

TEST(Inspection, ResultTexts) {
    const struct {
        InspectionCounts c;
        const char16_t* text;
        const char16_t* title;
        bool stop;
    } cases[] = {
        {{2, 1, 7},
         u"往路基線中に許容範囲を超える基線がありました。\n\n不合格 2 + 不足基線 1 \n           / 全往路基線 "
         u"7",
         u"点検結果",
         true},
        {{2, 0, 7},
         u"往路基線中に許容範囲を超える基線がありました。\n\n不合格 2 / 全往路基線 7",
         u"点検結果",
         true},
        {{0, 3, 7},
         u"往路でのみしか観測されていない不足基線がありました。\n\n不足基線 3 / 全往路基線 7",
         u"点検結果",
         true},
        {{0, 0, 7}, u"全基線が許容範囲内です。", u"確認", false},
    };
    for (const auto& c : cases) {
        const InspectionVerdict v = InspectionResult(c.c);
        EXPECT_EQ(v.text, c.text);
        EXPECT_EQ(v.title, c.title);
        EXPECT_EQ(v.stop, c.stop);
    }
}

TEST(Inspection, DirectRowsMarks) {
    auto rec = [](int32_t point, int kind, int remeasure = 0, int stage = 0, int second = 0) {
        records::RtkObsRec r;
        r.point = point;
        r.kind = static_cast<uint8_t>(kind);
        r.remeasure = static_cast<uint8_t>(remeasure);
        r.checkStage = static_cast<uint8_t>(stage);
        r.secondOfPair = static_cast<uint8_t>(second);
        return r;
    };
    const std::vector<records::RtkObsRec> index = {
        rec(5, 1),                              // a check before its point's observation marks nothing
        rec(5, 0),          rec(6, 0, 0, 1, 0), // first of an initialisation check: nowhere
        rec(6, 0, 0, 2, 1),                     // the second: an ordinary row
        rec(5, 2, 1),       rec(5, 2, 3),       rec(6, 3), rec(6, 2, 7), rec(7, 1),
    };
    const std::vector<PointMarks> rows = DirectRows(index);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].point, 5);
    EXPECT_FALSE(rows[0].check);
    EXPECT_TRUE(rows[0].remeasured);
    EXPECT_EQ(rows[0].remeasure, (std::array<bool, 5>{true, false, true, false, false}));
    EXPECT_EQ(rows[0].RemeasureCount(), 2);
    EXPECT_EQ(rows[1].point, 6);
    EXPECT_TRUE(rows[1].inspection);
    EXPECT_TRUE(rows[1].remeasured) << "remeasure number 7 marks only that there is one";
    EXPECT_EQ(rows[1].RemeasureCount(), 0);
}

} // namespace
} // namespace olza::kinobs
