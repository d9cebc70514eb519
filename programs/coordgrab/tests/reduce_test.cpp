// One sighting reduced against a computation written out here: the station and backsight
// fallbacks, the vertical-zero conventions, and what each recording mode puts into the list.

#include "programs/coordgrab/tests/store_fixture.h"

#include <numbers>

namespace olza::coordgrab {
namespace {

constexpr double kRad = std::numbers::pi / 180.0;

struct Expected {
    double x, y, z;
};

// Station (sx, sy, sz), backsight direction t0 (radians), HA and zenith z in degrees.
Expected Independent(double sx, double sy, double sz, double t0, double haDeg, double zenDeg, double sd,
                     double ih, double th) {
    const double a = t0 + haDeg * kRad;
    const double hd = sd * std::sin(zenDeg * kRad), vd = sd * std::cos(zenDeg * kRad);
    return {sx + hd * std::cos(a), sy + hd * std::sin(a), sz + ih + vd - th};
}

class Reduction : public GrabStoreTest {};

TEST_F(Reduction, AgainstAnIndependentComputation) {
    struct Case {
        const char* what;
        double sx, sy, sz; // NAN: not in the list
        double bx, by;
        int verticalZero;
        double ha, va, sd, th; // ddd.mmss
        int stationStatus, backsightStatus;
        Expected expected;
    } cases[] = {
        {"full station", 100, 200, 50, 100, 300, 0, 30.0, 80.0, 100, 1.2, 0, 0,
         Independent(100, 200, 50, 90 * kRad, 30, 80, 100, 1.5, 1.2)},
        {"minutes and seconds", 100, 200, 50, 200, 200, 0, 45.3015, 95.1230, 57.321, 0, 0, 0,
         Independent(100, 200, 50, 0, 45.0 + 30 / 60.0 + 15 / 3600.0, 95.0 + 12 / 60.0 + 30 / 3600.0, 57.321,
                     1.5, 0)},
        {"station without XY: (0,0,0) and backsight (10,0) though the backsight exists", NAN, NAN, NAN, 100,
         300, 0, 30.0, 80.0, 100, 1.2, 1, 0, Independent(0, 0, 0, 0, 30, 80, 100, 1.5, 1.2)},
        {"station without Z: Z 0", 100, 200, NAN, 100, 300, 0, 30.0, 80.0, 100, 1.2, 2, 0,
         Independent(100, 200, 0, 90 * kRad, 30, 80, 100, 1.5, 1.2)},
        {"horizon zero: VA 0 is zenith 90", 100, 200, 50, 100, 300, 1, 30.0, 0.0, 100, 1.2, 0, 0,
         Independent(100, 200, 50, 90 * kRad, 30, 90, 100, 1.5, 1.2)},
        {"horizon zero: VA 10 is zenith 80", 100, 200, 50, 100, 300, 1, 300.0, 10.0, 100, 0, 0, 0,
         Independent(100, 200, 50, 90 * kRad, 300, 80, 100, 1.5, 0)},
    };
    int no = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int station = no++, backsight = no++;
        if (!std::isnan(c.sx)) {
            ASSERT_NO_FATAL_FAILURE(Point(station, u"S", c.sx, c.sy, c.sz));
        }
        ASSERT_NO_FATAL_FAILURE(Point(backsight, u"B", c.bx, c.by));
        GrabHeader h;
        w.Load(113, u"座標コレクタ", w.workNo());
        std::u16string name;
        w.ReadHeader(&h, &name);
        h.stationNo = station;
        h.backsightNo = backsight;
        h.instrumentHeight = 1.5;
        h.measure3D = 1;
        ASSERT_EQ(w.SaveHeader(h, u"R"), 0);
        const StationBacksight sb = w.ResolveStationBacksight();
        EXPECT_EQ(sb.stationStatus, c.stationStatus);
        EXPECT_EQ(sb.backsightStatus, c.backsightStatus);
        s_verticalZero = c.verticalZero;
        const Reduced r = ReduceObservation(w, c.ha, c.va, c.sd, c.th);
        EXPECT_NEAR(r.x, c.expected.x, 0.001); // HD and the result each rounded to the millimetre
        EXPECT_NEAR(r.y, c.expected.y, 0.001); // HD and the result each rounded to the millimetre
        EXPECT_NEAR(r.z, c.expected.z, 0.001); // HD and the result each rounded to the millimetre
    }
}

TEST_F(Reduction, RecordingModesDecideWhatReachesTheList) {
    SetIntJkn(u"ZhyChk", 0);
    struct Case {
        int mode, measure3D;
        bool xy, z;
    } cases[] = {
        {0, 1, true, true},  {1, 1, true, false}, {2, 1, false, true},
        {0, 0, true, false}, {1, 0, true, false}, {2, 0, false, false},
    };
    int no = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " 3-D " << c.measure3D);
        ASSERT_EQ(RegisterPoint(no, u"P", c.mode, c.measure3D, Reduced{1, 2, 3, 0, 0}), 0);
        const int i = JZaSearchNo(no++);
        ASSERT_GE(i, 0);
        EXPECT_EQ(JZaHasXY(i) == 0, c.xy);
        EXPECT_EQ(JZaHasZ(i) == 0, c.z);
    }
}

} // namespace
} // namespace olza::coordgrab
