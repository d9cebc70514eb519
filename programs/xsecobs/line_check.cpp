/*
 * Turns a sighting into a plane position around the instrument and measures how far such a
 * position lies off the line through two others. XsecSighted supplies the points, and
 * XsecLineOffset compares the offset with a width that the caller passes in, as XsecLineWidth
 * reads it from the settings. Each step is rounded before the next one uses it, so merging or
 * reordering steps can change the last digit.
 */
#include "programs/xsecobs/line_check.h"

#include "common/records/xsec_records.h"
#include "libs/prefstore/prefstore.h"
#include "outside/mathkit/mathkit.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace olza::xsecobs {

namespace {

double Radians(const formkit::RoundingSettings& r, double dms) {
    Calc_dmsrad(&dms);
    return r.Angle(dms);
}

// A setting that cannot be read and an empty one look the same to the callers.
std::u16string Setting(const char16_t* key) {
    WCHAR text[260] = {};
    return GetAppJkn(records::kXsecProgram, key, text) == 0 ? std::u16string(text) : std::u16string();
}

} // namespace

XsecPlane XsecSighted(const formkit::RoundingSettings& r, int vzero, double hDms, double vDms, double slope) {
    const double s = r.Distance(slope);
    const double h = Radians(r, hDms);
    double z = Radians(r, vDms);
    // The distance formula needs the angle from the zenith: a horizon reading of 10 degrees
    // becomes 80. Readings above 90 turn negative in the subtraction, hence the normalising and a
    // second rounding.
    if (vzero == 1) {
        z = std::numbers::pi / 2 - z;
        Calc_radnorm(&z);
        z = r.Angle(z);
    }
    const double hd = r.Distance(r.Distance(formkit::InstrumentHD(s, r.Trig(std::sin(z)), r.Trig(std::sin(2 * z)))));
    return {r.Coord(r.Trig(std::cos(h)) * hd), r.Coord(r.Trig(std::sin(h)) * hd)};
}

XsecOffset XsecLineOffset(const formkit::RoundingSettings& r, XsecPlane p1, XsecPlane p2, XsecPlane p,
                          double width) {
    double t[5] = {};
    if (Calc_chgmtrx(r.Coord(p1.x), r.Coord(p1.y), r.Coord(p2.x), r.Coord(p2.y), 1.0, t) != 0)
        return {0.0, false};
    // The inverted transform takes plane coordinates into the system of the line, where y is the
    // distance across it.
    Calc_chginv(t);
    double x = r.Coord(p.x), y = r.Coord(p.y);
    Calc_chgcod(&x, &y, t);
    double offset = r.Coord(y);
    Calc_marrtn(2, r.disHoho, &offset);
    // This also turns a negative zero into a plain 0.
    if (std::fabs(offset) < 0.01)
        offset = 0.0;
    // Both are centimetre values: the tolerance only keeps an offset equal to the width inside.
    return {offset, std::fabs(offset) <= width + 1e-9};
}

bool XsecFaceOne(double vDms, int vzero) {
    if (vzero == 1)
        return vDms < 90.0 || vDms > 270.0;
    return vDms > 0.0 && vDms < 180.0;
}

double XsecLineWidth() {
    const std::u16string text = Setting(u"SokusenHaba");
    if (text.empty())
        return 0.1;
    const std::string narrow(text.begin(), text.end());
    // Only a missing or empty setting gives 0.1; a text that does not begin with a number gives 0.
    return std::strtod(narrow.c_str(), nullptr);
}

bool XsecLineCheckOn() {
    return Setting(u"SokusenChk") == u"1";
}

} // namespace olza::xsecobs
