#pragma once
// The 148-byte GNSS position record other programs read from the link, and GPS time as the
// record's Japan Standard Time.

#include "platform/core/types.h"

#include <cstddef>
#include <cstdint>

namespace olza::gnss {

#pragma pack(push, 1)
struct GpsPosRec {
    double latitude;  // degrees
    double longitude; // degrees
    double height;    // ground point: receiver height minus antenna height
    float pdop;
    float hdop;
    float vdop;
    uint8_t reserved1[4]; // not written
    double horizontal_precision;
    double vertical_precision;
    uint8_t satellites;
    uint8_t gps_satellites;
    uint8_t glonass_satellites;
    uint8_t reserved2;      // not written
    uint32_t statistics[6]; // the receiver's position statistics; zero when not valid
    uint16_t epochs;        // of the statistics; 1 when not valid
    uint16_t ten;           // always 10
    double averaged[3];     // the averaged-position statistics; zero when not valid
    SYSTEMTIME first_epoch; // JST
    SYSTEMTIME last_epoch;  // JST
    uint32_t statistics_valid;
};
#pragma pack(pop)
static_assert(sizeof(GpsPosRec) == 148);
static_assert(offsetof(GpsPosRec, pdop) == 24);
static_assert(offsetof(GpsPosRec, horizontal_precision) == 40);
static_assert(offsetof(GpsPosRec, satellites) == 56);
static_assert(offsetof(GpsPosRec, statistics) == 60);
static_assert(offsetof(GpsPosRec, epochs) == 84);
static_assert(offsetof(GpsPosRec, ten) == 86);
static_assert(offsetof(GpsPosRec, averaged) == 88);
static_assert(offsetof(GpsPosRec, first_epoch) == 112);
static_assert(offsetof(GpsPosRec, last_epoch) == 128);
static_assert(offsetof(GpsPosRec, statistics_valid) == 144);

// Seconds between 1970-01-01 and the GPS epoch 1980-01-06.
inline constexpr int64_t kGpsEpochUnixSeconds = 315964800;
inline constexpr int64_t kJstOffsetSeconds = 32400;

// Unix seconds of a GPS week and second of week (no leap seconds applied), in 64 bits.
inline int64_t GpsToUnixSeconds(int64_t week, int64_t seconds_of_week) {
    return week * 604800 + seconds_of_week + kGpsEpochUnixSeconds;
}

// The Japan Standard Time of a GPS week and second of week; false for a time the platform cannot
// hold.
bool GpsTimeToJst(int64_t week, int64_t seconds_of_week, SYSTEMTIME& out);

} // namespace olza::gnss
