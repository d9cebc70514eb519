/*
 * Gathers station values from the instrument link and the common settings, and reads single
 * program settings as numbers that callers may put in place of them.
 */
#include "programs/planesend/std_instrument.h"

#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"

#include <cstdlib>
#include <string>

namespace olza::planesend {

StationValues InstrumentStationValues() {
    StationValues v;
    v.temperature = TSLINKGetCnfFactor(0);
    v.pressure = TSLINKGetCnfFactor(1);
    v.ppm = TSLINKGetCnfFactor(3);
    v.scale = TSLINKGetCnfFactor(4);
    v.elevation = TSLINKGetCnfFactor(5);
    v.weather = GetIntJkn(u"Tenko");
    v.wind = GetIntJkn(u"Kaze");
    return v;
}

double ProgramSettingNumber(int programNo, const char16_t* key, double fallback) {
    WCHAR text[260] = {};
    if (GetAppJkn(programNo, key, text) != 0)
        return fallback;
    std::string narrow;
    // A character outside ASCII becomes "?", where strtod stops; a text with no leading number
    // gives 0.
    for (const WCHAR* p = text; *p != 0; ++p)
        narrow.push_back(*p < 0x80 ? static_cast<char>(*p) : '?');
    return std::strtod(narrow.c_str(), nullptr);
}

} // namespace olza::planesend
