/*
 * Turns one satellite record or tracked entry into the texts of the list and detail dialogs, and a
 * typed name back into a key. Each text is picked by a column or field number, so these numbers
 * must stay in step with the callers' controls. Values not available become dashes or empty text,
 * and the signal class rests on the same levels as the level cells.
 */
#include "libs/gnsslink/face/sat_texts.h"

#include "platform/core/format.h"
#include "platform/core/text.h"

namespace olza::gnss {

namespace {

const char16_t* system_letter(int32_t system) {
    return system == kGps ? u"G" : system == kGlonass ? u"R" : u"?";
}

std::u16string level_text(double level) {
    return level > 0 ? olza::format(u"%2.1f", level) : u"----";
}

// The signal levels: L1, L2, L5/L1P, L2C in the record's order.
double l1(const SatelliteRecord& r) {
    return r.signal[0];
}
double l2(const SatelliteRecord& r) {
    return r.signal[1];
}
double l5(const SatelliteRecord& r) {
    return r.signal[2];
}
double l2c(const SatelliteRecord& r) {
    return r.signal[3];
}

} // namespace

std::u16string SatCellText(const SatelliteRecord& r, int column) {
    switch (column) {
    case -1:
        return r.system == kGps ? u"○" : r.system == kGlonass ? u"┼" : u"？";
    case 0:
        return olza::format(u"%s%d", system_letter(r.system), r.number);
    case 1:
        // A zero flag means that azimuth and elevation are replaced by dashes, whatever the record
        // holds in them.
        return r.flag != 0 ? olza::format(u"%3d\uFF9F", r.azimuth) : u"---";
    case 2:
        return r.flag != 0 ? olza::format(u"%2d\uFF9F", r.elevation) : u"---";
    case 3:
        return level_text(l1(r));
    case 4:
        return level_text(l2(r));
    // The columns put L2C before L5/L1P, the reverse of their order in the record.
    case 5:
        return level_text(l2c(r));
    case 6:
        return level_text(l5(r));
    default:
        return u"";
    }
}

int SatSignalClass(const SatelliteRecord& r) {
    // L1 is required for either class. L2 or L2C then makes it dual: L1 40, L2 0 and L2C 35 give
    // 2. L5/L1P plays no part.
    if (r.flag == 0 || l1(r) <= 0)
        return 0;
    if (l2(r) > 0)
        return 2;
    return l2c(r) <= 0 ? 1 : 2;
}

std::u16string DetailText(const TrackedSatellite& e, int field) {
    if (e.number <= 0)
        return u"";
    const auto tracked = [&](int byte) { return e.flags[byte] != 0 ? u"捕捉" : u"未捕捉"; };
    const bool glonass = e.system == kGlonass;
    switch (field) {
    case 0:
        return olza::format(u"%s%d", system_letter(e.system), e.number);
    case 1:
        return e.flags[3] != 0 ? u"異常" : u"正常";
    case 2:
        return tracked(4);
    case 3:
        return tracked(5);
    case 4:
        return tracked(8);
    case 5:
        return tracked(9);
    case 6:
        return e.flags[0] != 0 ? u"使用中" : u"未使用";
    case 7:
        return e.flags[2] != 0 ? u"使用不能" : u"使用可能";
    case 8:
        return glonass ? u"FDMA：" : u"";
    case 9:
        return glonass ? olza::format(u"%2d", e.channel) : u"";
    case 10:
        // Reads the same flag as field 7, but names the action: an entry shown as unusable offers
        // enabling.
        return e.flags[2] != 0 ? u"有効にする" : u"無効にする";
    default:
        return u"";
    }
}

// GPS names keep their number as the key, and a bare number counts as GPS. GLONASS numbers are
// moved up by 51, so R1 to R24 become 52 to 75, ending at kLastDetailKey; "R3" gives 54 and "R25"
// gives 0.
int32_t KeyFromSatelliteName(std::u16string_view text) {
    std::u16string name(text);
    _wcsupr(name.data());
    if (name.empty())
        return 0;
    bool glonass = false;
    if (name[0] == u'G') {
        name.erase(0, 1);
    } else if (name[0] == u'R') {
        name.erase(0, 1);
        glonass = true;
    }
    const int n = _wtoi(name.c_str());
    if (glonass)
        return n >= 1 && n <= 24 ? 51 + n : 0;
    return n >= 1 && n <= 32 ? n : 0;
}

} // namespace olza::gnss
