// The base position on the registration screen's coordinate pages: filled from each kind of
// position, with and without a geoid height, and read back into the base record.

#include "programs/refstation/coordinate_entry.h"

#include <gtest/gtest.h>

#include <string>

namespace olza::refstation {
namespace {

using gnsscommon::GeoSetting;
using gnsscommon::Position;

// One N for every place, so that the expected heights can be worked out by hand: 100.0 above the
// ellipsoid is an elevation of 63.5.
constexpr double kN = 36.5;
double FixedGeoid(double, double) {
    return kN;
}
// Answers as a geoid model does where it has no height; the code under test then has to take
// elevation and ellipsoidal height as equal.
double NoGeoid(double, double) {
    return records::kNoGeoid;
}

// Puts the values in the order of the page's angle fields: degrees, minutes and seconds of the
// latitude, then of the longitude. The height is passed separately because the page shows either
// kind.
LatLonPageFields FieldsOf(const PageValues& v, double height) {
    return {{v.lat.degrees, v.lat.minutes, v.lat.seconds, v.lon.degrees, v.lon.minutes, v.lon.seconds},
            height};
}

TEST(CoordinateEntry, FilledFromEachKind) {
    const GeoSetting g{0, 9};
    double px = 0, py = 0, pe = 0;
    // The plane coordinates are worked out from the same latitude and longitude the other cases
    // use. All cases thus describe one place, and the loop can expect the same x, y and angles
    // from each.
    gnsscommon::ToPlaneCoord(g, {records::kPosDatum, 36.1, 140.1, 100.0, records::kNoGeoid}, &px, &py, &pe);
    struct Case {
        Position p;
        GeoidFunction geoid;
        // The heights expected from FillFrom, then what HeightShown gives for the elevation. In
        // the plane case with N they are 50.0, 86.5 and 50.0; without N all three are 50.0.
        double elev, ellipsoidal, shownAsElevation;
    };
    const Case cases[] = {
        // A plane position keeps its elevation; its ellipsoidal height adds N where there is one.
        {{records::kPosPlane, px, py, 50.0, records::kNoGeoid}, FixedGeoid, 50.0, 50.0 + kN, 50.0},
        {{records::kPosPlane, px, py, 50.0, records::kNoGeoid}, NoGeoid, 50.0, 50.0, 50.0},
        // Latitude and longitude: the elevation is the height less N; a record's own N is not used.
        {{records::kPosDatum, 36.1, 140.1, 100.0, 20.0}, FixedGeoid, 100.0 - kN, 100.0, 100.0 - kN},
        {{records::kPosDatum, 36.1, 140.1, 100.0, records::kNoGeoid}, NoGeoid, 100.0, 100.0, 100.0},
        {{records::kPosGnss, 36.1, 140.1, 100.0, records::kNoGeoid},
         FixedGeoid,
         100.0 - kN,
         100.0,
         100.0 - kN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.p.kind << " N " << c.geoid(0, 0));
        const PageValues v = FillFrom(g, c.p, c.geoid);
        EXPECT_NEAR(v.x, px, 1e-6);
        EXPECT_NEAR(v.y, py, 1e-6);
        EXPECT_NEAR(v.elev, c.elev, 1e-9);
        EXPECT_NEAR(v.ellipsoidal, c.ellipsoidal, 1e-9);
        EXPECT_NEAR(HeightShown(v, HeightKind::Ellipsoidal), c.ellipsoidal, 1e-9);
        EXPECT_NEAR(HeightShown(v, HeightKind::Elevation), c.shownAsElevation, 1e-9);
        // 36.1 degrees is 36 degrees 6 minutes. The longitude is put together again before it is
        // compared, so a split that lands just beside a full minute still passes.
        EXPECT_EQ(v.lat.degrees, 36);
        EXPECT_EQ(v.lat.minutes, 6);
        EXPECT_NEAR(v.lon.degrees + v.lon.minutes / 60.0 + v.lon.seconds / 3600, 140.1, 1e-8);

        // What the page shows reads back to the same place (seconds at 5 decimals: under 1 mm).
        const EntryRead r = ReadLatLonPage(FieldsOf(v, HeightShown(v, HeightKind::Ellipsoidal)),
                                           HeightKind::Ellipsoidal, true, c.geoid);
        ASSERT_TRUE(r.ok);
        double x = 0, y = 0, e = 0;
        gnsscommon::ToPlaneCoord(g, r.position, &x, &y, &e);
        EXPECT_NEAR(x, px, 0.001);
        EXPECT_NEAR(y, py, 0.001);
    }
}

// The same fields are read three ways. As an elevation, 50.0 is stored as 50.0 + 36.5 = 86.5 with
// N beside it; as an ellipsoidal height it is stored unchanged, with N only when the correction is
// on.
TEST(CoordinateEntry, HeightKindElevationStoresEllipsoidalHeight) {
    const LatLonPageFields f{{35, 24, 1.2345, 139, 27, 4.4}, 50.0};
    const EntryRead elev = ReadLatLonPage(f, HeightKind::Elevation, true, FixedGeoid);
    ASSERT_TRUE(elev.ok);
    EXPECT_EQ(elev.position.kind, records::kPosDatum);
    // 35 + 24/60 + 1.2345/3600 is 35.40034292; the tolerance of 5e-8 also lets through a value
    // rounded to seven decimals.
    EXPECT_NEAR(elev.position.a, 35.4003429, 5e-8);
    EXPECT_NEAR(elev.position.c, 50.0 + kN, 1e-12);
    EXPECT_EQ(elev.position.geoid, kN);

    const EntryRead ell = ReadLatLonPage(f, HeightKind::Ellipsoidal, true, FixedGeoid);
    ASSERT_TRUE(ell.ok);
    EXPECT_EQ(ell.position.c, 50.0);
    EXPECT_EQ(ell.position.geoid, kN);
    const EntryRead off = ReadLatLonPage(f, HeightKind::Ellipsoidal, false, FixedGeoid);
    ASSERT_TRUE(off.ok);
    EXPECT_EQ(off.position.c, 50.0);
    // The geoid function would give 36.5 here, but with the correction off the record has to say
    // that it holds no geoid height.
    EXPECT_EQ(off.position.geoid, records::kNoGeoid);
}

TEST(CoordinateEntry, RefusedFieldsNameTheFieldToFocus) {
    const GeoSetting g{0, 9};
    struct PlaneCase {
        PlaneFields f;
        int focus;
        const char16_t* message;
    };
    // Each case leaves out one field; focus is that field's place in x, y, elevation order.
    for (const PlaneCase& c : {PlaneCase{{std::nullopt, 1.0, 2.0}, 0, u"Ｘ座標を入力してください。"},
                               PlaneCase{{1.0, std::nullopt, 2.0}, 1, u"Ｙ座標を入力してください。"},
                               PlaneCase{{1.0, 2.0, std::nullopt}, 2, u"標高を入力してください。"}}) {
        const EntryRead r = ReadPlanePage(c.f, g, true, FixedGeoid);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.focus, c.focus);
        // Compared as strings, since comparing the char16_t pointers would compare addresses and
        // not the text.
        EXPECT_EQ(std::u16string(r.message), c.message);
    }
    const EntryRead on = ReadPlanePage({11457.5, 22839.5, 50.0}, g, true, FixedGeoid);
    ASSERT_TRUE(on.ok);
    EXPECT_EQ(on.position.kind, records::kPosPlane);
    // A plane position keeps the elevation as typed and carries N beside it, unlike the latitude
    // and longitude page, which adds N to an elevation.
    EXPECT_EQ(on.position.c, 50.0);
    EXPECT_EQ(on.position.geoid, kN);
    EXPECT_EQ(ReadPlanePage({11457.5, 22839.5, 50.0}, g, false, FixedGeoid).position.geoid,
              records::kNoGeoid);

    // One field of a good page is replaced in each case. Seconds must stay below 60, so 60.0
    // itself is refused and the focus goes to the seconds. An empty minutes field sends the focus
    // to the degrees of that angle instead. The message for a missing height follows the height
    // kind.
    struct LatLonCase {
        int field;
        std::optional<double> value;
        HeightKind kind;
        int focus;
        const char16_t* message;
    };
    const LatLonPageFields good{{35, 24, 1.2345, 139, 27, 4.4}, 50.0};
    for (const LatLonCase& c : {LatLonCase{gnsscommon::kLatSec, 60.0, HeightKind::Ellipsoidal,
                                           gnsscommon::kLatSec, u"緯度を入力してください。"},
                                LatLonCase{gnsscommon::kLonSec, 99.99999, HeightKind::Ellipsoidal,
                                           gnsscommon::kLonSec, u"経度を入力してください。"},
                                LatLonCase{gnsscommon::kLonMin, std::nullopt, HeightKind::Ellipsoidal,
                                           gnsscommon::kLonDeg, u"経度を入力してください。"},
                                LatLonCase{kHeightField, std::nullopt, HeightKind::Ellipsoidal, kHeightField,
                                           u"楕円体高を入力してください。"},
                                LatLonCase{kHeightField, std::nullopt, HeightKind::Elevation, kHeightField,
                                           u"標高を入力してください。"}}) {
        // A fresh copy for each case, so that a value spoiled in one does not carry over into the
        // next.
        LatLonPageFields f = good;
        // The height is not one of the angles, so its field number must not be used as an index
        // into them.
        if (c.field == kHeightField)
            f.height = c.value;
        else
            f.angles[c.field] = c.value;
        const EntryRead r = ReadLatLonPage(f, c.kind, true, FixedGeoid);
        SCOPED_TRACE(testing::Message() << "field " << c.field);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.focus, c.focus);
        EXPECT_EQ(std::u16string(r.message), c.message);
    }
}

} // namespace
} // namespace olza::refstation
