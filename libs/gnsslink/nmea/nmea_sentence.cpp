/*
 * Reads and writes the NMEA text exchanged over the link. A received line goes through
 * NmeaCheckedBody first, and the body it returns is what ParseGga and ParseGsv split at the
 * commas; a missing or unreadable number there becomes 0 instead of an error. In the other
 * direction the writers turn signed degrees into NMEA angles with a hemisphere letter, and the GGA
 * texts get their checksum from NmeaSentence. Nothing is kept between calls.
 */
#include "libs/gnsslink/nmea/nmea_sentence.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace olza::gnss {

namespace {

// Formats in two passes: the first snprintf only measures, the second writes into a string of that
// size. Its closing NUL lands on the string's own terminator, hence size() + 1. Arguments go
// through C varargs, so strings must be passed as c_str(). A formatting error gives an empty
// string.
std::string format(const char* fmt, auto... args) {
    int n = std::snprintf(nullptr, 0, fmt, args...);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(out.data(), out.size() + 1, fmt, args...);
    return out;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Keeps empty fields so that positions stay fixed: "a,,b" gives three fields, and an empty body
// gives one empty field. The views point into the body, which must outlive them.
std::vector<std::string_view> split_fields(std::string_view body) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = body.find(',', start);
        fields.push_back(body.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos)
            return fields;
        start = comma + 1;
    }
}

// Copies the field because strtod needs a terminated string and the view ends at a comma.
double number(std::string_view field) {
    std::string text(field);
    return text.empty() ? 0.0 : std::strtod(text.c_str(), nullptr);
}

// from_chars leaves the value alone when it finds no number or one too large for int, so both
// cases read as 0.
int integer(std::string_view field) {
    int value = 0;
    std::from_chars(field.data(), field.data() + field.size(), value);
    return value;
}

// ddmm.mmmm (or dddmm.mmmm) to degrees, signed by the hemisphere letter.
double angle(std::string_view field, std::string_view letter, char negative) {
    // Worked example: 3530.0 becomes 35.30, the whole part is 35, and 0.30 / 0.6 = 0.5, which
    // gives 35.5 degrees.
    double v = number(field) * 0.01;
    double whole = std::floor(v);
    double degrees = whole + (v - whole) / 0.6;
    return (!letter.empty() && letter[0] == negative) ? -degrees : degrees;
}

// Lets the parsers ask for fields beyond the end of a short sentence; the empty view then reads as
// 0.
std::string_view field(const std::vector<std::string_view>& fields, size_t i) {
    return i < fields.size() ? fields[i] : std::string_view();
}

} // namespace

uint8_t NmeaChecksum(std::string_view body) {
    uint8_t sum = 0;
    for (char c : body)
        sum ^= static_cast<uint8_t>(c);
    return sum;
}

// The "%.*s" takes the length explicitly, since the body need not end in a NUL.
std::string NmeaSentence(std::string_view body) {
    return format("$%.*s*%02X\r\n", static_cast<int>(body.size()), body.data(), NmeaChecksum(body));
}

std::optional<std::string> NmeaCheckedBody(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    // The shortest line that can pass is "$*00", an empty body with checksum 0.
    if (line.size() < 4 || line[0] != '$')
        return std::nullopt;
    size_t star = line.rfind('*');
    // The star must be third from the end, which guarantees two characters after it for the digits
    // and, with the length test above, a position of at least 1 for the substr below.
    if (star == std::string_view::npos || star + 3 != line.size())
        return std::nullopt;
    int hi = hex_digit(line[star + 1]);
    int lo = hex_digit(line[star + 2]);
    std::string_view body = line.substr(1, star - 1);
    if (hi < 0 || lo < 0 || NmeaChecksum(body) != hi * 16 + lo)
        return std::nullopt;
    std::string out(body);
    // Done after the checksum test, which covers the characters as received. "GNGGA" becomes
    // "GPGGA", the form ParseGga accepts.
    if (out.starts_with("GN"))
        out[1] = 'P';
    return out;
}

std::optional<GgaFix> ParseGga(std::string_view body) {
    if (!body.starts_with("GPGGA"))
        return std::nullopt;
    auto f = split_fields(body);
    GgaFix fix;
    std::string_view time = field(f, 1);
    // A time shorter than hhmmss leaves the whole time at zero; the other fields are still read.
    if (time.size() >= 6) {
        fix.hours = integer(time.substr(0, 2));
        fix.minutes = integer(time.substr(2, 2));
        fix.seconds = number(time.substr(4));
    }
    fix.latitude = angle(field(f, 2), field(f, 3), 'S');
    fix.longitude = angle(field(f, 4), field(f, 5), 'W');
    fix.quality = integer(field(f, 6));
    fix.satellites = integer(field(f, 7));
    fix.hdop = number(field(f, 8));
    fix.altitude = number(field(f, 9));
    // Fields 10 and 12 hold the unit letters and are passed over.
    fix.separation = number(field(f, 11));
    fix.correction_age = number(field(f, 13));
    return fix;
}

std::optional<GsvPart> ParseGsv(std::string_view body) {
    // Any two talker characters are accepted, so the GSV lines of other satellite systems pass
    // too.
    if (body.size() < 5 || body.substr(2, 3) != "GSV")
        return std::nullopt;
    auto f = split_fields(body);
    GsvPart part;
    part.sentences = integer(field(f, 1));
    part.number = integer(field(f, 2));
    part.in_view = integer(field(f, 3));
    // The fields are two and three digits wide; larger numbers are no sentence of a receiver
    // (and would overflow the arithmetic of the readers).
    if (part.sentences < 1 || part.sentences > 99 || part.number < 1 || part.number > part.sentences ||
        part.in_view < 0 || part.in_view > 999)
        return std::nullopt;
    // The condition amounts to i + 2 < f.size(), so a last group that lacks its SNR field is still
    // read, with SNR 0. A single extra field after the last group is not taken for a satellite.
    for (size_t i = 4; i + 3 < f.size() + 1 && part.satellites.size() < 4; i += 4) {
        if (field(f, i).empty())
            break;
        part.satellites.push_back({integer(field(f, i)), integer(field(f, i + 1)), integer(field(f, i + 2)),
                                   integer(field(f, i + 3))});
    }
    return part;
}

// Drops the sign, so callers must add the matching hemisphere letter: -35.5 gives "3530.000000000"
// and needs 'S'.
std::string NmeaAngle(double degrees) {
    double magnitude = std::fabs(degrees);
    double whole = std::floor(magnitude);
    return format("%.9f", whole * 100.0 + (magnitude - whole) * 60.0);
}

char NmeaLatitudeLetter(double latitude) {
    return latitude < 0 ? 'S' : 'N';
}

char NmeaLongitudeLetter(double longitude) {
    return longitude < 0 ? 'W' : 'E';
}

// The separation is written as 0.0, so a reader that adds altitude and separation gets the given
// height back.
std::string ReferencePointGga(double latitude, double longitude, double height) {
    return NmeaSentence(format("GPGGA,000000.00,%s,%c,%s,%c,1,5,0.0,%.3f,M,0.0,M,,",
                               NmeaAngle(latitude).c_str(), NmeaLatitudeLetter(latitude),
                               NmeaAngle(longitude).c_str(), NmeaLongitudeLetter(longitude), height));
}

// Carries no checksum, so it is built without NmeaSentence, and NmeaCheckedBody would refuse it.
std::string ReferencePointVpt(double latitude, double longitude, double height) {
    return format("$GPVPT,,%s,%c,%s,%c,,,,%.6f,M,0.00,M,,\r\n", NmeaAngle(latitude).c_str(),
                  NmeaLatitudeLetter(latitude), NmeaAngle(longitude).c_str(), NmeaLongitudeLetter(longitude),
                  height);
}

std::string ReferencePointMove() {
    return "$GPMOV\r\n";
}

// The fixed test comes first and overrides the other flags. Otherwise bit 0 of flags1 marks a
// corrected solution, with bit 2 separating float from differential: 0x05 gives 5 and 0x01 gives
// 2.
int RoverGgaQuality(uint8_t flags1, uint8_t flags2, uint8_t flags4) {
    if (IsRtkFixed(flags4))
        return 4;
    if (flags1 & 0x01)
        return (flags1 & 0x04) ? 5 : 2;
    return flags2 >= 5 ? 1 : 0;
}

std::string RoverGga(const RoverSolution& s) {
    // Reduces the time of week to the time of day: 90061000 ms is 90061 s, less one day 3661 s,
    // written as 010101.00. Fractions of a second are dropped, and a negative remainder becomes
    // midnight.
    int64_t day_seconds = (s.time_of_week_ms / 1000) % 86400;
    if (day_seconds < 0)
        day_seconds = 0;
    int hours = static_cast<int>(day_seconds / 3600);
    int minutes = static_cast<int>(day_seconds / 60 % 60);
    int seconds = static_cast<int>(day_seconds % 60);
    return NmeaSentence(format("GPGGA,%02d%02d%02d.00,%s,%c,%s,%c,%d,%d,%.1f,%.3f,M,0.0,M,,", hours, minutes,
                               seconds, NmeaAngle(s.latitude).c_str(), NmeaLatitudeLetter(s.latitude),
                               NmeaAngle(s.longitude).c_str(), NmeaLongitudeLetter(s.longitude),
                               RoverGgaQuality(s.flags1, s.flags2, s.flags4), s.satellites, s.hdop,
                               s.height));
}

} // namespace olza::gnss
