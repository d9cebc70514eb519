/*
 * Builds the link layer's log lines and hands them to LinkLog; the three composed shapes test
 * LinkLogOn first, so no string is put together while logging is off.
 */
#include "libs/tslinkT/driver/link_log_lines.h"

#include "protocols/tswire/link_log.h"

#include <cstdio>

std::string HexText(uint64_t value) {
    // A 64-bit value needs at most 16 hexadecimal digits plus the terminator, so 24 characters
    // suffice; 255 gives FF.
    char text[24];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
    return text;
}

void LogLine(std::string_view text) {
    LinkLog(text);
}

void LogLineNumber(std::string_view text, int64_t value) {
    if (!LinkLogOn())
        return;
    std::string line(text);
    line += std::to_string(value);
    LinkLog(line);
}

void LogLineHex(std::string_view text, uint64_t value) {
    if (!LinkLogOn())
        return;
    std::string line(text);
    line += " [";
    line += HexText(value);
    line += ']';
    LinkLog(line);
}

void LogLinePair(std::string_view a, std::string_view b) {
    if (!LinkLogOn())
        return;
    std::string line(a);
    line += " [";
    line += b;
    line += ']';
    LinkLog(line);
}
