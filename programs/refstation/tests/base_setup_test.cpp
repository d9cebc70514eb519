// Finishing the set-up wizard: the distance to the receiver that decides whether a position is
// sent, and the registration from the draft, also when the point has left the coordinate list.

#include "programs/refstation/base_setup.h"
#include "programs/refstation/tests/store_fixture.h"

#include "outside/gnsscalc/gnsscalc.h"

#include <cmath>

namespace olza::refstation {
namespace {

using gnsscommon::Position;

TEST(BaseDistance, LimitIsInclusiveAndEarthCentred) {
    // On the equator at Greenwich a height difference is an exact Earth-centred distance.
    struct Case {
        double height;
        bool sent;
    };
    const Case cases[] = {{250.0, true}, {250.001, false}, {-250.0, true}, {-250.001, false}, {0.0, true}};
    const gnsscommon::GeoSetting g{0, 9};
    for (const Case& c : cases) {
        const BaseSend s =
            DistanceToReceiver(g, {records::kPosGnss, 0.0, 0.0, c.height, records::kNoGeoid}, 0, 0, 0);
        EXPECT_EQ(s.distance <= kMaxBaseDistance, c.sent) << c.height << " gives " << s.distance;
        EXPECT_EQ(s.h, c.height);
    }
}

TEST(BaseDistance, PlanePositionGoesThroughItsGeoidHeight) {
    const gnsscommon::GeoSetting g{0, 9};
    const double lat = 36.103, lon = 140.087, h = 50.0;
    double x = 0, y = 0, elev = 0;
    ASSERT_EQ(gc_GnssToPlane(0, 9, lat, lon, h, &x, &y, &elev), 0);
    // An elevation of 50 - N with N 36.5 is the receiver's own height again.
    const BaseSend same = DistanceToReceiver(g, {records::kPosPlane, x, y, h - 36.5, 36.5}, lat, lon, h);
    EXPECT_LT(same.distance, 0.001);
    EXPECT_NEAR(same.h, h, 1e-9);
    // Without a geoid height the elevation is taken as the height: 36.5 m below.
    const BaseSend low = DistanceToReceiver(g, {records::kPosPlane, x, y, h - 36.5, 999.0}, lat, lon, h);
    EXPECT_NEAR(low.distance, 36.5, 0.001);
}

records::BaseStationRec PlaneBase(int32_t number) {
    records::BaseStationRec r;
    r.number = number;
    r.kind = records::kPosPlane;
    r.a = 1200.5;
    r.b = -300.25;
    r.c = 45.678;
    r.geoid = 36.5;
    return r;
}

TEST_F(StoreTest, RegisterStoresBaseAndPointCoordinates) {
    ASSERT_GE(JZaAppendNoName(12, u"AB"), 0);
    ASSERT_EQ(RegisterBase(nullptr, PlaneBase(12), u"AB", {0, 9}), 1);
    ASSERT_EQ(BaseCount(), 1);
    const int i = JZaSearchNo(12);
    ASSERT_GE(i, 0);
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(JZaGetXY(i, &x, &y), 0);
    ASSERT_EQ(JZaGetZ(i, &z), 0);
    EXPECT_NEAR(x, 1200.5, 1e-6);
    EXPECT_NEAR(y, -300.25, 1e-6);
    EXPECT_NEAR(z, 45.678, 1e-6);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(StoreTest, RegisterAddsThePointBackWhenItLeftTheList) {
    // The receiver already broadcasts the base: losing the registration is not an option.
    ASSERT_EQ(RegisterBase(nullptr, PlaneBase(12), u"AB", {0, 9}), 1);
    records::BaseStationRec back;
    ASSERT_NE(ReadBase(0, &back), 0);
    EXPECT_EQ(back.number, 12);
    std::u16string name;
    ASSERT_EQ(BasePointName(12, &name), 1);
    EXPECT_EQ(name.substr(0, 2), u"AB");
    const int i = JZaSearchNo(12);
    ASSERT_GE(i, 0);
    double z = 0;
    ASSERT_EQ(JZaGetZ(i, &z), 0);
    EXPECT_NEAR(z, 45.678, 1e-6);
}

TEST_F(StoreTest, RegisterThatCannotWriteStoresNothing) {
    ASSERT_GE(JZaAppendNoName(12, u"AB"), 0);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_EQ(RegisterBase(nullptr, PlaneBase(12), u"AB", {0, 9}), 0);
    file_ops::reset();
    EXPECT_EQ(BaseCount(), 0);
    ASSERT_EQ(boxes.size(), 1u) << "the write error is reported";
    EXPECT_NE(JZaHasXY(JZaSearchNo(12)), 0) << "no coordinates without a base";
    ASSERT_EQ(RegisterBase(nullptr, PlaneBase(12), u"AB", {0, 9}), 1) << "and a second try goes through";
}

} // namespace
} // namespace olza::refstation
