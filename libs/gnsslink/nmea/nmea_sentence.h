#pragma once
// NMEA 0183 sentences of the receiver link: the checksum, reading GGA and GSV lines, and writing
// the GGA, VPT and MOV texts that place a virtual reference station or tell a caster where the
// rover is.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace olza::gnss {

// XOR of every character of the body (the text between '$' and '*').
uint8_t NmeaChecksum(std::string_view body);
// "$<body>*HH\r\n".
std::string NmeaSentence(std::string_view body);

// The body of a received line ("$...*HH", CR and LF already removed or not) when its checksum is
// right; a line without "*HH" or with a wrong one gives nullopt. The talker "GN" reads as "GP".
std::optional<std::string> NmeaCheckedBody(std::string_view line);

struct GgaFix {
    int hours = 0, minutes = 0;
    double seconds = 0.0;
    double latitude = 0.0;  // degrees, south negative
    double longitude = 0.0; // degrees, west negative
    int quality = 0;
    int satellites = 0;
    double hdop = 0.0;
    double altitude = 0.0;
    double separation = 0.0;
    double correction_age = 0.0;
    double height() const { return altitude + separation; }
};

// Fields of a checked "GPGGA,..." body; a missing field reads as 0.
std::optional<GgaFix> ParseGga(std::string_view body);

struct GsvSatellite {
    int id = 0;
    int elevation = 0; // degrees
    int azimuth = 0;   // degrees
    int snr = 0;       // dB-Hz, 0 when not tracked
};

struct GsvPart {
    int sentences = 0; // in the cycle
    int number = 0;    // of this sentence, from 1
    int in_view = 0;
    std::vector<GsvSatellite> satellites;
};

std::optional<GsvPart> ParseGsv(std::string_view body);

// Sentences of one GSV cycle for a number of satellites in view, four to a sentence.
inline int GsvSentenceCount(int in_view) {
    return in_view <= 0 ? 1 : (in_view + 3) / 4;
}

// An angle in NMEA form: degrees × 100 + minutes, "%.9f", of the magnitude.
std::string NmeaAngle(double degrees);
// "N"/"S" or "E"/"W" by the sign.
char NmeaLatitudeLetter(double latitude);
char NmeaLongitudeLetter(double longitude);

// GGA of a virtual reference point (quality 1, 5 satellites, time 00:00:00).
std::string ReferencePointGga(double latitude, double longitude, double height);
// "$GPVPT,,lat,N,lon,E,,,,h,M,0.00,M,," + CR LF.
std::string ReferencePointVpt(double latitude, double longitude, double height);
// "$GPMOV" + CR LF.
std::string ReferencePointMove();

struct RoverSolution {
    int64_t time_of_week_ms = 0;
    double latitude = 0.0, longitude = 0.0, height = 0.0;
    int satellites = 0;
    double hdop = 0.0;
    uint8_t flags1 = 0, flags2 = 0, flags4 = 0; // first, second and fourth flag bytes
};

// GGA quality of the receiver's solution: 4 RTK fixed, 5 float, 2 differential, 1 autonomous,
// 0 none.
int RoverGgaQuality(uint8_t flags1, uint8_t flags2, uint8_t flags4);
// True when the fourth flag byte marks an RTK fixed solution (bits 6 and 3 set, bit 2 clear).
inline bool IsRtkFixed(uint8_t flags4) {
    return (flags4 & 0x4C) == 0x48;
}
std::string RoverGga(const RoverSolution& solution);

} // namespace olza::gnss
