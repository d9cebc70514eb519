// Distance reduction, target coordinates, point-number discrimination and the natural point
// order, on small hand-built stations.

#include "programs/planeobs/obs_math.h"
#include "programs/planeobs/point_compare.h"

#include <gtest/gtest.h>

#include <numbers>

namespace olza::planeobs {
namespace {

// Stored ObsEntry angles are in radians, while the ObservationRecord angles and the readings
// passed to the searches below are in degrees, so only values written into entries go through
// here.
double Rad(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Parts between hyphens compare as numbers when they are all digits, so 12-3 comes before 12-10. A
// name that runs out of parts comes first (A before A-1), outer blanks do not count, and A10
// precedes A9 because '1' sorts before '9'.
TEST(PointCompare, NaturalOrder) {
    struct Case {
        std::u16string a, b;
        int result;
    } cases[] = {
        {u"2", u"10", -1}, {u"10", u"2", 1},   {u"12-3", u"12-10", -1},
        {u"B", u"A-1", 1}, {u"A", u"A-1", -1}, {u" 12 ", u"12", 0},
        {u"", u"1", -1},   {u"1", u"", 1},     {u"A10", u"A9", -1}, // not all digits: compared as text
    };
    // The message narrows each char16_t to a char, which is enough only because these names are
    // ASCII.
    for (const Case& c : cases)
        EXPECT_EQ(PointCompare(c.a, c.b), c.result)
            << std::string(c.a.begin(), c.a.end()) << " / " << std::string(c.b.begin(), c.b.end());
}

// Kind, face step, distance flag and horizontal angle keep their defaults; a test that depends on
// them sets them afterwards.
ObservationRecord Shot(double va, double sd1, double sd2 = 0) {
    ObservationRecord r;
    r.va = va;
    r.sd1 = sd1;
    r.sd2 = sd2;
    return r;
}

TEST(ComputeHdVd, BothVerticalZeroModes) {
    struct Case {
        int mode;
        double va, sd1, sd2, scale, elevation, hd, vd;
    } cases[] = {
        {0, 90.0, 100.0, 0, 0, 0, 100.0, 0.0},        // zenith, level sight
        {0, 80.0, 100.0, 0, 0, 0, 98.481, 17.365},    // zenith
        {1, 10.0, 100.0, 0, 0, 0, 98.481, 17.365},    // horizon
        {1, 0.0, 100.0, 100.001, 0, 0, 100.001, 0.0}, // mean of two, 3 decimals, half up
        {0, 90.0, 0, 50.0, 0, 0, 50.0, 0.0},          // only the second distance
        {0, 90.0, 0, 0, 0, 0, 0.0, 0.0},              // no distance
        {0, 90.0, 100.0, 0, 0.9999, 0, 99.99, 0.0},   // scale factor
        {0, 90.0, 100.0, 0, 0, 637.0, 99.99, 0.0},    // mean elevation
        {0, 90.0, 100.0, 0, 0, 0, 100.0, 0.0},        // elevation 0, scale 0: unchanged
    };
    for (const Case& c : cases) {
        StationContext ctx;
        ctx.verticalZeroMode = c.mode;
        ctx.scale = c.scale;
        ctx.elevation = c.elevation;
        // Starting from -1 shows that the function itself writes the zeros expected when there is
        // no distance.
        double hd = -1, vd = -1;
        ComputeHdVd(ctx, Shot(c.va, c.sd1, c.sd2), &hd, &vd);
        EXPECT_NEAR(hd, c.hd, 1e-9) << "mode " << c.mode << " va " << c.va << " sd " << c.sd1 << "/" << c.sd2;
        EXPECT_NEAR(vd, c.vd, 1e-9) << "mode " << c.mode << " va " << c.va;
    }
}

TEST(DistanceChecks, BacksightAgainstCoordinatesAndTargetBeyondBacksight) {
    // Station at the origin, backsight 30 m east and 40 m north: 50 m apart.
    StationContext ctx;
    // X counts north and Y east, so the 40 m go into X and the 30 m into Y.
    ctx.stationHasXY = ctx.backsightHasXY = true;
    ctx.backsightX = 40;
    ctx.backsightY = 30;
    ObservationRecord bs = Shot(90.0, 49.990, 49.994); // mean 49.992
    bs.kind = kKindBacksight;
    bs.distanceFlag = 1;
    BacksightDistanceCheck b = CheckBacksightDistance(ctx, bs);
    ASSERT_TRUE(b.applies);
    EXPECT_DOUBLE_EQ(b.coordinateDistance, 50.0);
    EXPECT_DOUBLE_EQ(b.observedDistance, 49.992);
    // The difference is coordinate distance minus observed distance, 50.000 - 49.992, so a short
    // measurement gives a positive value.
    EXPECT_NEAR(b.difference, 0.008, 1e-9);
    ctx.elevation = 637.0; // the observed distance is reduced as the targets' are
    // 637 m of elevation shortens the length by one part in 10,000: 49.992 x 0.9999 = 49.987 after
    // rounding.
    EXPECT_NEAR(CheckBacksightDistance(ctx, bs).observedDistance, 49.987, 1e-9);
    ctx.elevation = 0;

    struct NotApplying {
        const char* why;
        bool stationXY, backsightXY;
        int kind, faceStep, distanceFlag;
    } none[] = {
        {"backsight without coordinates", true, false, kKindBacksight, 0, 1},
        {"station without coordinates", false, true, kKindBacksight, 0, 1},
        {"no distances", true, true, kKindBacksight, 0, 0},
        {"a later face", true, true, kKindBacksight, 1, 1},
        {"a target", true, true, kKindTarget, 0, 1},
    };
    // Each row spoils exactly one condition of a backsight that otherwise qualifies, so a failure
    // points to the condition that is no longer tested.
    for (const NotApplying& n : none) {
        StationContext c = ctx;
        c.stationHasXY = n.stationXY;
        c.backsightHasXY = n.backsightXY;
        ObservationRecord r = bs;
        r.kind = n.kind;
        r.faceStep = static_cast<uint8_t>(n.faceStep);
        r.distanceFlag = n.distanceFlag;
        EXPECT_FALSE(CheckBacksightDistance(c, r).applies) << n.why;
    }

    // The sight check asks (false) for a target not nearer than the backsight.
    ctx.sightDistanceCheck = true;
    // The limit is the observed backsight distance, not the 50 m from the coordinates: 49.992
    // would pass against 50. An equal distance already fails.
    struct Sight {
        double sd;
        bool passes;
    } sights[] = {{49.0, true}, {49.992, false}, {60.0, false}};
    for (const Sight& t : sights) {
        ObservationRecord r = Shot(90.0, t.sd);
        r.kind = kKindTarget;
        r.distanceFlag = 1;
        EXPECT_EQ(CheckSightDistance(ctx, r, &bs), t.passes) << t.sd;
        EXPECT_TRUE(CheckSightDistance(ctx, r, nullptr)) << "no backsight yet";
        StationContext off = ctx;
        off.sightDistanceCheck = false;
        EXPECT_TRUE(CheckSightDistance(off, r, &bs)) << "the check is off";
    }
}

// The backsight azimuth is 45° and its reading 10°, so the circle is turned by 35° and a reading
// of 100° points to 135°. X then falls and Y grows by 49.810 x 0.7071 = 35.221.
TEST(ComputeTargetXYZ, OrientedOnTheBacksight) {
    StationContext ctx;
    ctx.stationX = 1000;
    ctx.stationY = 2000;
    ctx.stationZ = 50;
    ctx.backsightX = 1100; // azimuth 45°
    ctx.backsightY = 2100;
    ctx.instrumentHeight = 1.5;
    ObsEntry bs;
    bs.kind = kKindBacksight;
    bs.ha = Rad(10);
    // The orientation needs this stored backsight reading as well as the backsight coordinates.
    ctx.entries.push_back(bs);
    ObservationRecord r = Shot(85.0, 50.0);
    r.ha = 100.0; // 90° right of the backsight: azimuth 135°
    r.targetHeight = 1.6;
    double x, y, z;
    ComputeTargetXYZ(ctx, r, &x, &y, &z);
    // hd = sin 85° x 50 = 49.810, vd = cos 85° x 50 = 4.358.
    EXPECT_NEAR(x, 964.779, 1e-9);
    EXPECT_NEAR(y, 2035.221, 1e-9);
    // Height is station + instrument height + vd - target height: 50 + 1.5 + 4.358 - 1.6 = 54.258.
    EXPECT_NEAR(z, 54.258, 1e-9);
}

// Station with backsight 2 and targets 3 and 4 observed at face step 0 (zenith mode).
StationContext FaceZeroStation() {
    // Type 0 is observed in two sets and type 2 in one. The tests below rely on the entry order:
    // index 0 is the backsight, 1 is point 3 and 2 is point 4.
    StationContext ctx;
    ctx.conditions.types[0] = {2, 1, 2};
    ctx.conditions.types[2] = {1, 1, 1};
    auto add = [&](int kind, int type, int face, int no, double ha, double va) {
        ObsEntry e;
        e.kind = kind;
        e.type = type;
        e.faceStep = face;
        e.pointNo = no;
        e.ha = Rad(ha);
        e.va = Rad(va);
        ctx.entries.push_back(e);
    };
    add(kKindBacksight, 0, 0, 2, 0.0, 90.0);
    add(kKindTarget, 0, 0, 3, 60.0, 88.0);
    // Point 4 is only 2' to the right of point 3 but 4° lower, so the horizontal angle alone can
    // confuse them and the vertical angle tells them apart.
    add(kKindTarget, 0, 0, 4, 60.0 + 2.0 / 60, 92.0);
    ComputeReducedDirections(ctx);
    return ctx;
}

// A reverse reading is brought back to the first face before comparing: 240° - 180° = 60° and 360°
// - 272° = 88°, which is point 3. At 240°08'01" point 3 is out, but point 4 at 60°02' is 6'01"
// away and is taken although its vertical angle does not fit.
TEST(FindSamePoint, SecondFaceOfSetOne) {
    struct Case {
        const char* what;
        int autoH;
        double ha, va; // ddd.mmss
        int index;
        size_t candidates;
    } cases[] = {
        {"both within AutoH, one within AutoV", 0, 240.0, 272.0, 1, 1},
        {"AutoH 0 is 480 seconds: 8'00\" kept", 0, 240.08, 272.0, 1, 1},
        {"8'01\" is out; 4 passes only horizontally", 0, 240.0801, 272.0, 2, 1},
        {"AutoH 100: neither", 100, 240.1, 272.0, -1, 0},
        {"first face: nothing searched", 0, 60.0, 88.0, -1, 0},
    };
    for (const Case& c : cases) {
        StationContext ctx = FaceZeroStation();
        ctx.autoH = c.autoH;
        SamePointResult r = FindSamePoint(ctx, 0, c.ha, c.va, 0);
        EXPECT_EQ(r.index, c.index) << c.what;
        EXPECT_EQ(r.found, c.index >= 0) << c.what;
        EXPECT_EQ(r.candidates.size(), c.candidates) << c.what;
    }
}

TEST(FindSamePoint, SeveralWithinAutoVTakesTheClosest) {
    StationContext ctx = FaceZeroStation();
    // Point 4 is now only 30" from point 3 vertically, so both pass the two limits and the smaller
    // deviation has to decide.
    ctx.entries[2].va = Rad(88.0 + 30.0 / 3600);
    SamePointResult r = FindSamePoint(ctx, 0, 240.0, 272.0, 0);
    EXPECT_EQ(r.index, 1);
    EXPECT_TRUE(r.several);
    ASSERT_EQ(r.candidates.size(), 2u);
    EXPECT_EQ(r.candidates[0].pointNo, 3);
    EXPECT_EQ(r.faceStep, 1);
}

TEST(FindSamePoint, PointsAlreadyObservedAtTheFaceAreLeftOut) {
    StationContext ctx = FaceZeroStation();
    ObsEntry done = ctx.entries[1];
    done.faceStep = 1;
    ctx.entries.push_back(done);
    SamePointResult r = FindSamePoint(ctx, 0, 240.0, 272.0, 0);
    EXPECT_EQ(r.index, 2); // point 4, by the horizontal angle alone
}

// In a later set the direction is taken from that set's own backsight: 330° - 270° = 60°. Points 3
// and 4 both lie within the horizontal limit, and the 4° between their vertical angles does not
// separate them here.
TEST(FindSamePoint, LaterSetByReducedDirection) {
    StationContext ctx = FaceZeroStation();
    ObsEntry bs2 = ctx.entries[0];
    bs2.faceStep = 2;
    bs2.ha = Rad(270.0);
    ctx.entries.push_back(bs2);
    ObsEntry one_set = ctx.entries[1];
    one_set.type = 2; // one set only: not observed in set 2
    one_set.pointNo = 5;
    // At 60°01' this point would be within the limit too; only its type's single set keeps it out
    // of the candidates.
    one_set.ha = Rad(60.0 + 1.0 / 60);
    ctx.entries.push_back(one_set);
    // Entries were added after the fixture computed the reduced directions, so they are computed
    // again before the search.
    ComputeReducedDirections(ctx);
    SamePointResult r = FindSamePoint(ctx, 2, 330.0, 272.0, 3);
    EXPECT_EQ(r.faceStep, 2);
    EXPECT_EQ(r.index, 2); // the last of points 3 and 4
    EXPECT_TRUE(r.several);
    ASSERT_EQ(r.candidates.size(), 2u);
}

// The entry is stored with type 0; the 4 appears only in the candidate.
TEST(FindSamePoint, BacksightCandidateShowsAsTypeFour) {
    SamePointResult r = FindSamePoint(FaceZeroStation(), 0, 180.0, 270.0, 0);
    ASSERT_EQ(r.candidates.size(), 1u);
    EXPECT_EQ(r.index, 0);
    EXPECT_EQ(r.candidates[0].pointNo, 2);
    EXPECT_EQ(r.candidates[0].type, 4);
}

// The reverse backsight at 270° corresponds to 90° in the direct face, so a reading of 150° is 60°
// from it, the direction of point 3. A deviation of 5'59" still matches and 6'00" does not. The
// point number must match as well.
TEST(FindEarlierSet, MatchesSetOneByReducedDirection) {
    StationContext ctx = FaceZeroStation();
    ObsEntry bs2 = ctx.entries[0];
    bs2.faceStep = 2;
    bs2.ha = Rad(270.0); // reverse face
    ctx.entries.push_back(bs2);
    struct Case {
        int pointNo;
        double ha; // direct face at face step 3
        bool found;
    } cases[] = {
        {3, 150.0, true}, {3, 150.0559, true}, {3, 150.06, false}, {4, 150.02, true}, {9, 150.0, false},
    };
    for (const Case& c : cases) {
        EarlierSetMatch m = FindEarlierSet(ctx, c.pointNo, c.ha, 3);
        EXPECT_EQ(m.found, c.found) << c.pointNo << " " << c.ha;
        if (m.found && c.pointNo == 3) {
            EXPECT_EQ(m.type, 0);
            EXPECT_NEAR(m.va, 88.0, 1e-9);
        }
    }
    // The backsight was pushed last, so this removes it, and with it the reference for the reduced
    // direction.
    ctx.entries.pop_back(); // no backsight at face step 2 yet
    EXPECT_FALSE(FindEarlierSet(ctx, 3, 150.0, 3).found);
}

// Three sets of a station walked through: every proposal is stored at its face step (the
// backsight that opens a later set is the screen's own entry), and the next one follows.
TEST(ProposeNextPoint, EachFaceOfThreeSetsInTheSurveyorsOrder) {
    StationContext ctx = FaceZeroStation();
    ctx.conditions.types[0].sets = 3;
    auto store = [&](int kind, int face, int no) {
        // Points 2, 3 and 4 sit at indexes 0, 1 and 2. The entry is copied, so the first face
        // stays unchanged.
        ObsEntry e = ctx.entries[static_cast<size_t>(no - 2)];
        e.kind = kind;
        e.faceStep = face;
        const bool reverse = face == 1 || face == 2 || face == 5;
        e.va = Rad(reverse ? 360.0 - 88.0 : 88.0);
        ctx.entries.push_back(e);
    };
    struct Step {
        int setStart, face, no;
    } steps[] = {
        {0, 1, 4}, {0, 1, 3}, {0, 1, 2},            // 1L back from the last target
        {2, 2, 3}, {2, 2, 4}, {2, 3, 4}, {2, 3, 3}, // 2L forward, 2r back ...
        {2, 3, 2},                                  // ... to the backsight
        {4, 4, 3}, {4, 4, 4}, {4, 5, 4}, {4, 5, 3}, {4, 5, 2},
    };
    int setStart = 0;
    for (const Step& s : steps) {
        // A finished set proposes nothing more and does not lead into the next one; the next set's
        // backsight has to be stored first.
        if (s.setStart != setStart) {
            EXPECT_FALSE(ProposeNextPoint(ctx, setStart).found) << "set " << setStart << " is complete";
            setStart = s.setStart;
            store(kKindBacksight, setStart, 2);
        }
        const NextPoint p = ProposeNextPoint(ctx, setStart);
        // This must stop the test, because store() uses the proposed number to index the entries.
        ASSERT_TRUE(p.found) << s.face << " " << s.no;
        EXPECT_EQ(p.faceStep, s.face) << s.no;
        EXPECT_EQ(p.pointNo, s.no) << s.face;
        EXPECT_EQ(p.type, 0);
        store(s.no == 2 ? kKindBacksight : kKindTarget, p.faceStep, p.pointNo);
    }
    EXPECT_FALSE(ProposeNextPoint(ctx, 4).found);
    // A type observed in one set only is not proposed in set 2.
    ctx.conditions.types[0].sets = 1;
    // Six entries are the first face and 1L, three each, so set 1 is complete and nothing of set 2
    // is stored.
    ctx.entries.resize(6);
    EXPECT_FALSE(ProposeNextPoint(ctx, 2).found);
}

// With zenith zero a direct sight reads around 90°, with horizon zero around 0° on either side; a
// mode other than these two is not direct.
TEST(FaceHelpers, DirectFaceAndAlignment) {
    EXPECT_TRUE(IsDirectFace(0, 90));
    EXPECT_FALSE(IsDirectFace(0, 270));
    EXPECT_FALSE(IsDirectFace(0, 0));
    EXPECT_TRUE(IsDirectFace(1, 10));
    EXPECT_TRUE(IsDirectFace(1, 350));
    EXPECT_FALSE(IsDirectFace(1, 180));
    EXPECT_FALSE(IsDirectFace(2, 90));
    // AlignAngle shifts the second angle by a full turn to bring it next to the first, so the
    // result may be below 0° or above 360°. Differences across zero then stay small: 359° against
    // 1° becomes -1°, 2° apart instead of 358°.
    double a = Rad(359);
    AlignAngle(Rad(1), &a);
    EXPECT_NEAR(a, Rad(-1), 1e-12);
    a = Rad(1);
    AlignAngle(Rad(359), &a);
    EXPECT_NEAR(a, Rad(361), 1e-12);
}

} // namespace
} // namespace olza::planeobs
