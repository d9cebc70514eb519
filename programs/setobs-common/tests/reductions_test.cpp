// The reductions and checks: the table of cases in reductions.cases, the observed point against
// a computation of its own, and the distance checks against the coordinate list.

#include "programs/setobs-common/reductions.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/mathkit/mathkit.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace olza::setobs {
namespace {

constexpr double kPi = std::numbers::pi;

std::u16string Wide(const std::string& s) {
    // Extraction with >> cannot yield an empty token, so the case file writes two quote characters
    // for an empty name.
    std::string t = s == "\"\"" ? "" : s;
    // Widens char by char, which is right for ASCII names only.
    return std::u16string(t.begin(), t.end());
}

// Takes an angle packed as ddd.mmss, so 12.3456 is 12°34'56", and returns radians. Calc_dmsrad
// converts in place, hence the parameter by value.
double Rad(double dms) {
    Calc_dmsrad(&dms);
    return dms;
}

class SetObsReductions : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        // With 1 distances are rounded to the nearest millimetre; the expected values in these
        // tests count on it.
        SetIntJkn(u"DisHoho", 1);
        Context& c = Ctx();
        // The context is shared through Ctx(), so it is reset here to keep one test's station or
        // backsight out of the next. The scale has to be set after the reset, which would
        // overwrite it.
        c = Context{};
        c.memos.scale = 1.0;
    }
};

TEST_F(SetObsReductions, TableOfCases) {
    std::ifstream in(testkit::source_dir() + "/programs/setobs-common/tests/reductions.cases");
    ASSERT_TRUE(in) << "reductions.cases not found";
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with # are not counted as cases.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream s(line);
        std::string kind;
        s >> kind;
        // Puts the case line into the message of a failed check, as the loop carries on after it.
        SCOPED_TRACE(line);
        ++count;
        // The context is not reset between lines. Scale, elevation and zero mode stay as the last
        // line left them, so a kind that depends on them has to set them first.
        Context& c = Ctx();
        if (kind == "reduce") {
            double k, h, d, want;
            s >> k >> h >> d >> want;
            c.memos.scale = k;
            c.memos.elevation = h;
            EXPECT_NEAR(ReduceDistance(d), want, 1e-9);
        } else if (kind == "slope") {
            int mode;
            double k, h, v, d, want;
            s >> mode >> k >> h >> v >> d >> want;
            EXPECT_NEAR(HorizontalFromSlopeIn(mode, k, h, Rad(v), d), want, 1e-9);
        } else if (kind == "observe") {
            double v, s1, s2, k, h, wantH, wantV;
            s >> c.settings.verticalZeroMode >> v >> s1 >> s2 >> k >> h >> wantH >> wantV;
            c.memos.scale = k;
            c.memos.elevation = h;
            ObservationRecord r;
            r.va = v;
            r.sd1 = s1;
            r.sd2 = s2;
            // Start at -1 so that an output left unwritten cannot pass for an expected 0.
            double hd = -1, vd = -1;
            ReduceObservation(r, &hd, &vd);
            EXPECT_NEAR(hd, wantH, 1e-9);
            EXPECT_NEAR(vd, wantV, 1e-9);
        } else if (kind == "face") {
            int mode, want;
            double v;
            s >> mode >> v >> want;
            EXPECT_EQ(IsFaceLeftIn(mode, v), want);
        } else if (kind == "wrap") {
            double a, b, want;
            s >> a >> b >> want;
            // Changes b in place and takes a as the reference.
            WrapNear(a, &b);
            EXPECT_NEAR(b, want, 1e-12);
        } else if (kind == "class") {
            int index, set, constant, distance, check;
            s >> index >> set >> constant >> distance >> check;
            SelectAccuracyClass(index);
            AccuracyClass a = CopyAccuracyClass();
            EXPECT_EQ(a.index, index);
            EXPECT_EQ(a.setDifference, set);
            EXPECT_EQ(a.constantDifference, constant);
            EXPECT_EQ(a.distanceDifference, distance);
            EXPECT_EQ(a.checkDistance, check);
        } else if (kind == "step") {
            int step, no, rc, wantNo;
            std::string name, wantName;
            s >> step >> no >> name >> rc >> wantNo >> wantName;
            std::u16string n = Wide(name);
            // no and n are both input and output: they go in as the current point and are compared
            // afterwards with the stepped one.
            EXPECT_EQ(StepPointName(step, &no, &n), rc);
            EXPECT_EQ(no, wantNo);
            EXPECT_TRUE(n == Wide(wantName)) << std::string(n.begin(), n.end());
        } else if (kind == "dmsrad") {
            double dms, seconds;
            s >> dms >> seconds;
            // Radians times 180 * 3600 / π are seconds of arc, the unit of the expected column.
            EXPECT_NEAR(Rad(dms) * 180 * 3600 / kPi, seconds, 1e-6);
        } else {
            ADD_FAILURE() << "unknown case kind " << kind;
        }
    }
    // Guards against a case file that opens but is empty or cut short, which would otherwise pass
    // without checking anything.
    EXPECT_GT(count, 50);
}

TEST_F(SetObsReductions, DistanceMethodReadAtTheMomentOfUse) {
    SetIntJkn(u"DisHoho", 0); // cut off
    // 100 · sin 60° is 86.60254, which is cut to 86.602; rounding to nearest would give 86.603.
    // Scale 1 and elevation 0 leave only the rounding to be seen.
    EXPECT_NEAR(HorizontalFromSlopeIn(0, 1, 0, Rad(60), 100), 86.602, 1e-9);
    SetIntJkn(u"DisHoho", 3); // up
    EXPECT_NEAR(HorizontalFromSlopeIn(0, 1, 0, Rad(90), 100.0001), 100.001, 1e-9);
}

TEST_F(SetObsReductions, ClassOutsideTheTableKeepsTheLimits) {
    SelectAccuracyClass(2);
    // The index is taken over even when the table has no such class, while the name and limits
    // remain those of class 2.
    SelectAccuracyClass(9);
    AccuracyClass a = CopyAccuracyClass();
    EXPECT_EQ(a.index, 9);
    EXPECT_EQ(a.name, u"甲三");
    EXPECT_EQ(a.checkDistance, 90);
}

TEST_F(SetObsReductions, SplitTrailingNumber) {
    std::u16string prefix, number;
    // The blank before the digits goes with the number, not with the prefix. Text that ends
    // without digits, or is empty, returns -1, and leading zeros are kept.
    EXPECT_EQ(SplitTrailingNumber(u"AB 12", &prefix, &number), 0);
    EXPECT_EQ(prefix, u"AB");
    EXPECT_EQ(number, u" 12");
    EXPECT_EQ(SplitTrailingNumber(u"AB  ", &prefix, &number), -1);
    EXPECT_EQ(SplitTrailingNumber(u"", &prefix, &number), -1);
    EXPECT_EQ(SplitTrailingNumber(u"0815", &prefix, &number), 0);
    EXPECT_EQ(prefix, u"");
    EXPECT_EQ(number, u"0815");
}

// The point by a computation of its own: azimuth by atan2, the reduction written out.
struct PointCase {
    // Station, backsight point, the circle reading on the backsight, then the sighting and its
    // scale and elevation. Angles are ddd.mmss.
    double sx, sy, bx, by, reading, ha, va, sd, k, h;
};

TEST_F(SetObsReductions, PointCoordinatesAgainstAnIndependentComputation) {
    // In the first row the backsight lies along x and the turn is 90°, so the point is (1000,
    // 2100). The last row turns from 359°59'59" to 0°00'01", a turn of 2" across zero with a
    // negative difference of readings.
    const PointCase cases[] = {
        {1000, 2000, 1100, 2000, 0, 90, 90, 100, 1, 0},
        {1000, 2000, 1000, 2100, 0, 45, 90, 141.421, 1, 0},
        {-500.25, 300.5, -400, 250, 12.3456, 123.4512, 88.3020, 256.789, 0.999912, 45.6},
        {0, 0, -10, -10, 359.5959, 0.0001, 95.1234, 50.005, 1.000050, 1200},
    };
    for (const PointCase& p : cases) {
        Context& c = Ctx();
        c.memos.scale = p.k;
        c.memos.elevation = p.h;
        c.settings.verticalZeroMode = 0;
        // The context holds this reading in radians, while the record's ha and va stay in
        // ddd.mmss.
        c.backsightReading = Rad(p.reading);
        ObservationRecord r;
        r.ha = p.ha;
        r.va = p.va;
        r.sd1 = p.sd;
        r.distanceFlag = 1;
        double x = 0, y = 0;
        PointCoordinates(p.sx, p.sy, p.bx, p.by, r, &x, &y);

        // Counted from the x axis towards y, hence y as the first argument.
        double azimuth = std::atan2(p.by - p.sy, p.bx - p.sx);
        double alpha = Rad(p.ha) - Rad(p.reading) + azimuth;
        // Rounded to the millimetre twice, after the slope and again after the reduction. In the
        // last row 50.005 becomes 49.798 and then 49.791.
        double d = std::round(std::sin(Rad(p.va)) * p.sd * 1000) / 1000;
        d = std::round(d * 6370000.0 / (6370000.0 + p.h) * p.k * 1000) / 1000;
        // Leaves room for one millimetre of difference in rounding.
        EXPECT_NEAR(x, p.sx + d * std::cos(alpha), 0.0011) << p.sx;
        EXPECT_NEAR(y, p.sy + d * std::sin(alpha), 0.0011) << p.sx;
    }
    // Without a distance the point is the station.
    ObservationRecord none;
    none.ha = 33;
    none.va = 90;
    double x = 0, y = 0;
    PointCoordinates(10, 20, 30, 40, none, &x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
}

TEST_F(SetObsReductions, HeightOfAProjectionPoint) {
    Context& c = Ctx();
    c.programNo = 351;
    c.stationX = 0;
    c.stationY = 0;
    c.stationZ = 10;
    c.backsightX = 10;
    c.backsightY = 0;
    c.memos.instrumentHeight = 1.5;
    ObservationRecord r;
    r.kind = records::kSpurPoint;
    r.ha = 90;
    r.va = 60; // zenith: 86.603 across, 50.000 up
    r.sd1 = 100;
    r.targetHeight = 2.0;
    double x = 0, y = 0, z = 0;
    // This overload takes station, backsight and instrument height from the context. The backsight
    // lies along x and its reading is 0 after the reset, so ha 90 points along y.
    PointCoordinates(r, &x, &y, &z);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 86.603, 1e-9);
    // Station height plus instrument height plus rise minus target height: 10 + 1.5 + 50 - 2 =
    // 59.5.
    EXPECT_NEAR(z, 10 + 1.5 + 50 - 2, 1e-9);
}

TEST_F(SetObsReductions, DistanceChecksAgainstTheCoordinateList) {
    // The append returns the record's index in the list, which JZaPutXY takes; observations refer
    // to the point number instead. Point 2 is record 1.
    ASSERT_EQ(JZaAppendNoName(1, u"S1"), 0);
    ASSERT_EQ(JZaPutXY(0, 1000.0, 2000.0), 0);
    ASSERT_EQ(JZaAppendNoName(2, u"B2"), 1);
    ASSERT_EQ(JZaPutXY(1, 1100.0, 2000.0), 0);
    ASSERT_EQ(JZaAppendNoName(3, u"N3"), 2); // no coordinates
    Context& c = Ctx();
    c.currentStationPoint = 1;
    ObservationRecord r;
    r.kind = records::kCtrlBacksight;
    r.pointNo = 2;
    r.va = 90;
    r.sd1 = 100.010;
    r.sd2 = 100.020;
    r.distanceFlag = 1;
    double dc = 0, dobs = 0, diff = 0;
    ASSERT_EQ(BacksightDistanceCheck(r, &dc, &dobs, &diff), 1);
    // The listed distance minus the mean of the two readings: 100.000 - 100.015 = -0.015.
    EXPECT_NEAR(dc, 100.0, 1e-9);
    EXPECT_NEAR(dobs, 100.015, 1e-9);
    EXPECT_NEAR(diff, -0.015, 1e-9);
    // Not a first backsight reading, no distance, or a point without coordinates: no check.
    ObservationRecord other = r;
    other.setIndex = 1;
    EXPECT_EQ(BacksightDistanceCheck(other, &dc, &dobs, &diff), 0);
    other = r;
    other.distanceFlag = 0;
    EXPECT_EQ(BacksightDistanceCheck(other, &dc, &dobs, &diff), 0);
    other = r;
    other.pointNo = 3;
    EXPECT_EQ(BacksightDistanceCheck(other, &dc, &dobs, &diff), 0);
    other = r;
    other.kind = records::kCtrlForesight;
    EXPECT_EQ(BacksightDistanceCheck(other, &dc, &dobs, &diff), 0);

    // 351: a check point, and the order of distances.
    c.programNo = 351;
    ObservationRecord check = r;
    check.kind = records::kSpurPoint;
    check.pointType = 1;
    ASSERT_EQ(CheckPointDistance(check, &diff), 1);
    EXPECT_NEAR(diff, -0.015, 1e-9);
    check.pointType = 0;
    EXPECT_EQ(CheckPointDistance(check, &diff), 0);
    // A refused check also sets the difference to 0, so the -0.015 of the call before does not
    // linger.
    EXPECT_EQ(diff, 0);

    ObservationRecord near = check;
    // Shorter than the backsight's mean of 100.015, so it passes with and without a stored
    // backsight.
    near.sd1 = near.sd2 = 50;
    EXPECT_EQ(DistanceOrderOk(near), 1); // no backsight yet
    c.hasFaceLeftBacksight = true;
    c.faceLeftBacksight = r;
    c.faceLeftBacksight.kind = records::kSpurBacksight;
    EXPECT_EQ(DistanceOrderOk(near), 1);
    ObservationRecord far = near;
    far.sd1 = far.sd2 = 100.015;
    // Equal is already refused: the point has to be nearer than the backsight. Only setIndex 0 is
    // held to this, as the next check shows.
    EXPECT_EQ(DistanceOrderOk(far), 0); // as far as the backsight
    far.setIndex = 1;
    EXPECT_EQ(DistanceOrderOk(far), 1);
}

} // namespace
} // namespace olza::setobs
