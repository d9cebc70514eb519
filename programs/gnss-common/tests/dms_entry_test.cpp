// Latitude and longitude typed as degrees, minutes and seconds.

#include "programs/gnss-common/dms_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace olza::gnsscommon {
namespace {

TEST(DmsEntry, PackedAngleAndSplit) {
    // 24/60 + 1.2345/3600 is 0.40034292; the expected value has seven decimals, hence the wider
    // tolerance.
    EXPECT_NEAR(DmsToDegrees(35, 24, 1.2345), 35.4003429, 5e-8);
    EXPECT_NEAR(DmsToDegrees(139, 44, 28.8), 139.0 + 44.0 / 60 + 28.8 / 3600, 1e-9);
    EXPECT_NEAR(DmsToDegrees(0, 0, 59.99999), 59.99999 / 3600, 1e-11);
    // A filled page shows what the user would type back: the split and the packed form agree.
    for (double deg : {35.4003429, 139.999999999, 0.0, 36.103}) {
        const DmsParts p = SplitDms(deg);
        // 139.999999999 lies 0.0000036 seconds below 140 degrees, so seconds rounded to five
        // decimals would read 60.00000 unless carried into the minutes.
        EXPECT_LT(p.seconds, 60.0) << deg;
        EXPECT_NEAR(DmsToDegrees(p.degrees, p.minutes, p.seconds), deg, 1e-8) << deg;
    }
}

// Each case changes at most one field of a good entry, so a refusal can be traced to that field.
TEST(DmsEntry, SixFieldsTakenOrRefused) {
    const LatLonFields good = {35, 24, 1.2345, 139, 44, 28.8};
    struct Case {
        int field;    // the field changed, -1 none
        double value; // its value; NaN empties it
        bool ok;
        int focus;
        const char16_t* message;
    };
    // NaN equals nothing, itself included, so the loop recognises this marker with isnan.
    const double kEmpty = std::nan("");
    // The cases keep pointers into these strings, which therefore have to outlive them.
    const std::u16string lat = u"緯度を入力してください。", lon = u"経度を入力してください。";
    // Seconds out of range send the focus to the seconds field itself, but an empty minutes or
    // seconds field sends it to the degrees of the same angle. The focus given in accepted rows is
    // not compared.
    const Case cases[] = {
        {-1, 0, true, kLatDeg, nullptr},
        {kLatSec, 59.99999, true, kLatDeg, nullptr},
        {kLatSec, 60.0, false, kLatSec, lat.c_str()},
        {kLatSec, 75.5, false, kLatSec, lat.c_str()},
        {kLatSec, 99.99999, false, kLatSec, lat.c_str()},
        {kLatSec, 59.999996, false, kLatSec, lat.c_str()}, // 60.00000 at the field's decimals
        {kLonSec, 60.0, false, kLonSec, lon.c_str()},
        {kLonSec, 0.0, true, kLatDeg, nullptr},
        {kLatMin, kEmpty, false, kLatDeg, lat.c_str()},
        {kLatSec, kEmpty, false, kLatDeg, lat.c_str()},
        {kLonDeg, kEmpty, false, kLonDeg, lon.c_str()},
        {kLonSec, kEmpty, false, kLonDeg, lon.c_str()},
    };
    for (const Case& c : cases) {
        LatLonFields f = good;
        if (c.field >= 0) {
            if (std::isnan(c.value))
                f[c.field].reset();
            else
                f[c.field] = c.value;
        }
        const LatLonRead r = ReadLatLon(f);
        SCOPED_TRACE(testing::Message() << "field " << c.field << " value " << c.value);
        EXPECT_EQ(r.ok, c.ok);
        if (c.ok) {
            // Fields 0 to 2 are the latitude and 3 to 5 the longitude, each as degrees, minutes,
            // seconds. The expected angle comes from DmsToDegrees, which the test above checks
            // against plain arithmetic.
            EXPECT_NEAR(r.lat, DmsToDegrees(static_cast<int>(*f[0]), static_cast<int>(*f[1]), *f[2]), 1e-12);
            EXPECT_NEAR(r.lon, DmsToDegrees(static_cast<int>(*f[3]), static_cast<int>(*f[4]), *f[5]), 1e-12);
        } else {
            EXPECT_EQ(r.focus, c.focus);
            // Stops the test here on null, since building a string from a null pointer is
            // undefined.
            ASSERT_NE(r.message, nullptr);
            EXPECT_EQ(std::u16string(r.message), std::u16string(c.message));
        }
    }
}

} // namespace
} // namespace olza::gnsscommon
