/*
 * Converts between section names and distances along the line. Reading takes the station number
 * and the part after "+" from the name; making splits the distance by the pitch and joins prefix,
 * number and remainder. Both directions take the pitch from section_pitch, so a name made here
 * reads back at the same scale.
 */
#include "programs/restorer/section_names.h"

#include "libs/prefstore/prefstore.h"
#include "outside/mathkit/mathkit.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace olza::restorer {
namespace {

// Each non-ASCII unit becomes '?', which ends a number for strtol and strtod.
std::string narrow(const std::u16string& t) {
    std::string s;
    for (char16_t c : t)
        s.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return s;
}

int setting_int(int program, const char16_t* name, int missing) {
    WCHAR text[261] = {};
    if (GetAppJkn(program, name, text) != 0 || text[0] == 0)
        return missing;
    return static_cast<int>(std::strtol(narrow(text).c_str(), nullptr, 10));
}

// The station pitch of the shared settings, which the profile and section programs name their
// stations with: the names read back and the names made here use the same pitch.
int section_pitch() {
    // Text that is no number reads as 0, so the test below also keeps zero out of the divisions by
    // the pitch.
    const int pitch = setting_int(99999, u"StPichi", 20);
    return pitch > 0 ? pitch : 20;
}

} // namespace

// "No.-2+5" at pitch 20 gives -2 * 20 + 5 = -35, and SplitStation turns -35 back into -2 and 5.
// Without a digit or '-' the station number is 0.
double SectionDistanceAt(const std::u16string& name, int pitch) {
    size_t start = 0;
    while (start < name.size() && !(name[start] == u'-' || (name[start] >= u'0' && name[start] <= u'9')))
        ++start;
    if (start == name.size())
        start = 0;
    size_t end = start;
    if (end < name.size() && name[end] == u'-')
        ++end;
    while (end < name.size() && name[end] >= u'0' && name[end] <= u'9')
        ++end;
    const std::string digits = narrow(name.substr(start, end - start));
    const double n = std::strtol(digits.c_str(), nullptr, 10);
    // Searched from the number on, so a '+' in the prefix is not taken for the separator.
    const size_t plus = name.find(u'+', start);
    if (plus == std::u16string::npos)
        return pitch * n;
    double r = std::strtod(narrow(name.substr(plus + 1)).c_str(), nullptr);
    if (!(r > 0))
        r = 0;
    return pitch * n + r;
}

double SectionDistance(const std::u16string& name) {
    return SectionDistanceAt(name, section_pitch());
}

void SplitStation(int pitch, double distance, int* number, double* plus) {
    const double n = std::floor(distance / pitch);
    *number = static_cast<int>(n);
    *plus = distance - n * pitch;
}

std::u16string MakeStationName(double distance) {
    if (setting_int(301, u"AutoFlg", 1) == 0)
        return {};
    const int pitch = section_pitch();
    Calc_marrtn(static_cast<int16_t>(GetIntJkn(u"DisKeta")), GetIntJkn(u"DisHoho"), &distance);
    // A distance from a damaged record whose station number no name can hold gets no name.
    const double stations = std::floor(distance / pitch);
    // Written as a negation so that NaN is refused too; below 1e9 the cast to int in SplitStation
    // stays in range.
    if (!(std::fabs(stations) < 1e9))
        return {};
    int n = 0;
    double r = 0;
    SplitStation(pitch, distance, &n, &r);
    WCHAR prefix[261] = {};
    if (GetAppJkn(99999, u"FKname", prefix) != 0)
        std::u16string(u"No.").copy(prefix, 3);
    const std::string number = std::to_string(n);
    std::u16string name = std::u16string(prefix) + std::u16string(number.begin(), number.end());
    if (r > 0) {
        WCHAR text[128] = {};
        Calc_fmpr(r, 0, 3, 1, text);
        name += u"+";
        name += text;
    }
    // Cuts from the end: "No.1234+12.345" becomes "No.1234+12.3" and reads back shorter.
    if (name.size() > 12)
        name.resize(12);
    return name;
}

} // namespace olza::restorer
