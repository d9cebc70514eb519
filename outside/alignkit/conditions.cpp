/*
 * Fills an AlignConditions from the registry, setting by setting. load_conditions begins with
 * default_conditions and hands each number's default to read_number as its fallback, while
 * read_text leaves the default name standing when it cannot read one. One unreadable setting
 * therefore does not disturb the others.
 */
#include "outside/alignkit/conditions.h"

#include "platform/files/registry.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace alignkit {
namespace {

// A REG_DWORD within [low, high], else the fallback.
int read_number(HKEY key, const char16_t* name, int low, int high, int fallback) {
    DWORD word = 0, type = 0, size = sizeof word;
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&word), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof word)
        return fallback;
    // Taken as signed, a stored 0xFFFFFFFF is -1, below every low bound used here, and gives the
    // fallback.
    const auto value = static_cast<int32_t>(word);
    return value >= low && value <= high ? value : fallback;
}

void read_text(HKEY key, const char16_t* name, char16_t* out, size_t units) {
    char16_t buffer[256] = {};
    // Text beyond these 255 units makes the query fail, so the name already in out stays.
    DWORD type = 0, size = sizeof buffer - sizeof(char16_t);
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return;
    // units must be at least 1, or units - 1 wraps. Clearing out first ends the text: "A" stored
    // without a terminator over "IP" gives "A", not "AP".
    const size_t n = std::min<size_t>(size / sizeof(char16_t), units - 1);
    std::fill(out, out + units, u'\0');
    std::copy(buffer, buffer + n, out);
}

} // namespace

AlignConditions default_conditions() {
    AlignConditions c{};
    std::memcpy(c.ipName, u"IP", sizeof u"IP");
    c.angleDigits = 1;
    c.angleRounding = 1;
    c.distDigits = 4;
    c.distRounding = 1;
    c.defaultPitch = 20;
    return c;
}

AlignConditions load_conditions() {
    AlignConditions c = default_conditions();
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kConditionsKey, 0, 0, &key) != ERROR_SUCCESS)
        return c;
    read_text(key, u"IpName", c.ipName, std::size(c.ipName));
    // The bounds also keep each value within its narrower field.
    c.angleDigits = static_cast<int16_t>(read_number(key, u"AngleDigits", 0, 2, c.angleDigits));
    c.angleRounding = static_cast<int16_t>(read_number(key, u"AngleRounding", 0, 3, c.angleRounding));
    c.distDigits = static_cast<int16_t>(read_number(key, u"DistDigits", 0, 6, c.distDigits));
    c.distRounding = static_cast<int16_t>(read_number(key, u"DistRounding", 0, 3, c.distRounding));
    c.defaultPitch = static_cast<int8_t>(read_number(key, u"DefaultPitch", 1, 100, c.defaultPitch));
    RegCloseKey(key);
    return c;
}

} // namespace alignkit
