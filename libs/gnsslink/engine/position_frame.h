#pragma once
// The receiver's type-49 position frame and the type-51 RTK status record, as the engine keeps
// them.

#include <array>
#include <cstdint>
#include <span>

namespace olza::gnss {

inline constexpr uint32_t kWeekMs = 604800000; // milliseconds in a GPS week

struct PositionFrame {
    uint8_t status = 0;
    std::array<uint8_t, 5> flags{}; // first to fifth flag bytes
    double latitude = 0, longitude = 0, height = 0;
    uint32_t time_of_week_ms = 0; // leap seconds removed; a week or more for a corrupt time
    uint16_t week = 0;            // the week of that time (the one before the frame's in its first seconds)
    float pdop = 0, hdop = 0, vdop = 0, error_scale = 0, correction_age = 0;
    uint8_t satellites = 0;
    uint8_t block_flags = 0;
    std::array<uint32_t, 7> values{};     // the seven-value block
    std::array<uint32_t, 6> statistics{}; // the position statistics
    uint16_t statistics_epochs = 0;
    uint8_t gps_satellites = 0, glonass_satellites = 0;

    bool statistics_valid() const { return (block_flags & 0x0A) == 0x0A; }
};

// Reads a whole STX frame of type 49; the leap seconds come from the time answer.
PositionFrame ReadPositionFrame(std::span<const uint8_t> frame, int leap_seconds);
// The leap seconds of a whole STX frame of type 21, the time answer (its third text, 0 to 99).
int ReadLeapSeconds(std::span<const uint8_t> frame);

// Horizontal or vertical precision: k × error scale × DOP, k 1 for receivers whose options byte is
// 128 or more, else 3.
inline double Precision(const PositionFrame& f, float dop, uint8_t options_byte) {
    return (options_byte >= 128 ? 1.0 : 3.0) * static_cast<double>(f.error_scale) * static_cast<double>(dop);
}

struct RtkStatus {
    uint8_t kind = 0; // record kind; the rest is read for kind 3
    uint8_t sub_kind = 0;
    uint8_t state = 0; // byte 21: link state, search state, ...
    int16_t seconds_left = -1;
    uint8_t searched = 0;
    uint8_t initialised = 0;
    uint16_t estimated_seconds = 0;
    std::array<double, 3> averaged{}; // sub-kind 5
};

RtkStatus ReadRtkStatus(std::span<const uint8_t> frame);

} // namespace olza::gnss
