/*
 * Converts between added distances, station and plus, and the names that spell them. Splitting and
 * stepping floor the distance by the station pitch; parsing a name ends in ProfJoinStation, the
 * reverse of the split. The pitches come with each call and no state is kept. Point names come
 * from the coordinate list instead.
 */
#include "programs/profobs/stations.h"

#include "common/records/prof_records.h"

#include "libs/pointstore/pointstore.h"
#include "outside/mathkit/mathkit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace olza::profobs {

namespace {

constexpr size_t kNameChars = 12;

// Station numbers of stored distances that no field can show (or no number at all) are held to a
// range an int takes; the plus then carries no meaning and is 0.
constexpr double kStationRange = 1e9;

// NaN fails both comparisons and so is not representable, like infinity.
bool Representable(double station) {
    return station >= -kStationRange && station <= kStationRange;
}

int ClampedStation(double station) {
    // Tested first because std::clamp lets NaN through, and converting NaN to int is undefined.
    if (std::isnan(station))
        return 0;
    return static_cast<int>(std::clamp(station, -kStationRange, kStationRange));
}

std::u16string WidenAscii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

} // namespace

ProfStationPos ProfSplitStation(const ProfPitches& p, double added) {
    const double pitch = p.station;
    // With pitch 20, 252.5 gives station 12 and plus 12.5. Flooring keeps the plus positive before
    // the route's start: -15 is station -1 plus 5. A zero pitch yields infinity or NaN and leaves
    // below.
    double station = std::floor(added / pitch);
    if (!Representable(station))
        return {ClampedStation(station), 0.0};
    double plus = added - station * pitch;
    // Rounding may leave the plus a hair outside 0 <= plus < pitch.
    if (plus >= pitch) {
        station += 1;
        plus -= pitch;
    }
    if (plus < 0)
        plus = 0;
    return {static_cast<int>(station), plus};
}

double ProfJoinStation(const ProfPitches& p, int station, double plus) {
    return static_cast<double>(station) * p.station + plus;
}

ProfStationPos ProfNextStation(const ProfPitches& p, double added) {
    const double pitch = p.station;
    const double d = std::floor(added / pitch);
    if (!Representable(d))
        return {ClampedStation(d), 0.0};
    for (int j = 1;; ++j) {
        const double plus = static_cast<double>(j) * p.inter;
        const double at = d * pitch + plus;
        // Grid points restart at each station, so a step reaching the next station gives that
        // station with plus 0. Pitch 20 and inter 5: 252.5 goes to 12 + 15, while 257 goes to
        // station 13.
        if (at >= (d + 1) * pitch)
            break;
        if (at > added)
            return {static_cast<int>(d), plus};
    }
    return {static_cast<int>(d) + 1, 0.0};
}

std::u16string ProfStationName(const ProfPitches& p, int station, double plus) {
    std::u16string name = p.prefix + WidenAscii(std::to_string(station));
    if (!(plus < 0.00001)) {
        WCHAR text[128] = {};
        Calc_fmpr(plus, 0, 3, 1, text);
        name += u'+';
        name += text;
    }
    // The cut can cost decimals: "No.123+12.345" has 13 characters and loses its last digit.
    return name.substr(0, kNameChars);
}

double ProfParseStation(const ProfPitches& p, const std::u16string& name) {
    if (name.size() < p.prefix.size() || name.compare(0, p.prefix.size(), p.prefix) != 0)
        return records::kProfNoValue;
    size_t at = p.prefix.size();
    bool negative = false;
    if (at < name.size() && name[at] == u'-') {
        negative = true;
        ++at;
    }
    long long station = 0;
    // Held at INT_MAX on every digit, so long digit strings neither overflow here nor in the cast
    // to int below.
    for (; at < name.size() && name[at] >= u'0' && name[at] <= u'9'; ++at)
        station = std::min<long long>(station * 10 + (name[at] - u'0'), INT_MAX);
    if (negative)
        station = -station;
    double plus = 0;
    // Searched only behind the prefix, so a '+' inside the prefix is not taken for the plus sign.
    const size_t sign = name.find(u'+', p.prefix.size());
    if (sign != std::u16string::npos) {
        std::string digits;
        for (size_t i = sign + 1; i < name.size(); ++i) {
            const char16_t c = name[i];
            if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-'))
                break;
            digits.push_back(static_cast<char>(c));
        }
        plus = std::strtod(digits.c_str(), nullptr);
        // A zero, negative or non-finite plus counts as none; the station alone then gives the
        // distance.
        if (!(plus > 0) || !std::isfinite(plus))
            plus = 0;
    }
    return ProfJoinStation(p, static_cast<int>(station), plus);
}

std::u16string ProfPointName(int number) {
    // Numbers of 0 or less are not looked up; -1 leads to the empty name below.
    const int record = number > 0 ? JZaSearchNo(number) : -1;
    WCHAR name[32] = {};
    if (record < 0 || JZaGetName(record, name) != 0)
        return {};
    std::u16string text(name);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\u3000'))
        text.pop_back();
    return text.substr(0, kNameChars);
}

} // namespace olza::profobs
