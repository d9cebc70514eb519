#pragma once
// The base position on the coordinate pages of the registration screen: plane X, Y and
// elevation, or latitude and longitude in degrees, minutes and seconds with a height; both
// filled from a position, the shown one read back into a position for the base record.

#include "programs/gnss-common/dms_entry.h"
#include "programs/gnss-common/pos_convert.h"

#include <optional>

namespace olza::refstation {

// Geoid height at a latitude and longitude; 999.0 or more where there is none.
using GeoidFunction = double (*)(double lat, double lon);
// The geodetic library's geoid height.
double LibraryGeoid(double lat, double lon);
// The geoid height the pages use: the library's, which tests replace.
GeoidFunction& PageGeoid();

enum class HeightKind { Ellipsoidal, Elevation };

struct PageValues {
    double x = 0, y = 0, elev = 0; // the plane page
    gnsscommon::DmsParts lat, lon; // the latitude and longitude page
    double ellipsoidal = 0;        // its height as an ellipsoidal height
    double geoid = records::kNoGeoid;
};

// Both pages' values from a position.
PageValues FillFrom(const gnsscommon::GeoSetting& g, const gnsscommon::Position& p, GeoidFunction geoid);
// The height field of the latitude and longitude page for the height kind.
double HeightShown(const PageValues& v, HeightKind kind);

struct PlaneFields {
    std::optional<double> x, y, elev;
};
struct LatLonPageFields {
    gnsscommon::LatLonFields angles;
    std::optional<double> height;
};

// Focus values of a failed read: the plane page's 0 X, 1 Y, 2 elevation; the latitude and
// longitude page's gnsscommon::LatLonField, then kHeightField.
inline constexpr int kHeightField = 6;

struct EntryRead {
    bool ok = false;
    int focus = 0;
    const char16_t* message = nullptr;
    gnsscommon::Position position;
};

EntryRead ReadPlanePage(const PlaneFields& f, const gnsscommon::GeoSetting& g, bool geoidOn,
                        GeoidFunction geoid);
EntryRead ReadLatLonPage(const LatLonPageFields& f, HeightKind kind, bool geoidOn, GeoidFunction geoid);

} // namespace olza::refstation
