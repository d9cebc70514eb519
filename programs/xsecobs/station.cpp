/*
 * Splits an added distance into a whole station and a remainder, to propose the next cross
 * section's distance and to build a station name.
 */
#include "programs/xsecobs/station.h"

#include "common/records/xsec_records.h"
#include "libs/prefstore/prefstore.h"
#include "outside/mathkit/mathkit.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace olza::xsecobs {

namespace {

// Rounds down on both sides of zero: with pitch 20, 25 gives 1 and -5 gives -1, so the next
// proposals are 40 and 0.
double StationOf(double added, int pitch) {
    const double q = added / pitch;
    return added >= 0 ? std::trunc(q) : std::floor(q);
}

} // namespace

std::optional<double> XsecNextAdded(int pitch, double added) {
    const double next = pitch * (StationOf(added, pitch) + 1);
    if (!(next < 999999.9999))
        return std::nullopt;
    return next;
}

void XsecStoreNextAdded(double added) {
    // The pitch goes through the range check: a stored 0 would divide by zero.
    const std::optional<double> next = XsecNextAdded(section::ReadPitches().station, added);
    if (!next)
        return;
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", *next);
    const std::string t(text);
    SetAppJkn(records::kXsecProgram, u"NextTuikaL", std::u16string(t.begin(), t.end()).c_str());
}

std::u16string XsecStationName(const section::Pitches& p, double added, int disKeta, int disHoho) {
    // The distance rule itself: 0 digits rounds to whole metres (only the sine rule leaves 0 alone).
    double d = added;
    Calc_marrtn(static_cast<int16_t>(disKeta), disHoho, &d);
    const int pitch = p.station;
    const double n = StationOf(d, pitch);
    // Keeps the remainder from 0 up to the pitch below zero too: -5 with pitch 20 is station -1
    // plus 15.
    const double r = d >= 0 ? std::fmod(d, pitch) : d - pitch * n;
    std::string station = std::to_string(static_cast<long long>(n));
    std::u16string name = p.prefix + std::u16string(station.begin(), station.end());
    if (r > 0) {
        WCHAR plus[128] = {};
        Calc_fmpr(r, 0, 3, disHoho, plus);
        name += u"+";
        name += plus;
    }
    // The cut can take decimals: "No.123+15.000" has 13 characters and loses its last 0.
    return name.substr(0, 12);
}

} // namespace olza::xsecobs
