#pragma once
// The work record of the station computation program (111): one 48-byte known-point
// observation block per known point in the root node, one elevation observation in the first
// child node and the registered station in the second. Send and recovery read them: a stored
// format, packed and little-endian.

#include <cstddef>
#include <cstdint>

namespace olza::records {

inline constexpr int kStationProgram = 111;
inline constexpr int kStationMaxKnownPoints = 9;
inline constexpr int32_t kStationNoPoint = 999999999;
inline constexpr double kStationNone = 999999999.0;
inline constexpr int kStationNameChars = 18; // 16 usable, zero-terminated

#pragma pack(push, 1)

struct KnownPointObservation {
    int32_t pointNo = kStationNoPoint;
    uint8_t verticalZero = 0; // setting the vertical angle was read under (vertical_zero.h)
    uint8_t reserved[3]{};
    double horizontalAngle = kStationNone; // ddd.mmss
    double verticalAngle = kStationNone;   // ddd.mmss in the instrument's vertical-zero convention
    double slopeDistance = kStationNone;
    double targetHeight = 0;
    int32_t distanceMeasured = 0;
    int32_t elevationPoint = 0;
};

struct ElevationObservation {
    double knownElevation = kStationNone;
    double verticalAngle = kStationNone;
    double slopeDistance = kStationNone;
    double targetHeight = kStationNone;
};

struct StationRegistration {
    double instrumentHeight = 0;
    int32_t pointNo = kStationNoPoint;
    char16_t pointName[kStationNameChars]{};
};

#pragma pack(pop)

static_assert(sizeof(KnownPointObservation) == 48);
static_assert(offsetof(KnownPointObservation, verticalZero) == 4);
static_assert(offsetof(KnownPointObservation, reserved) == 5);
static_assert(offsetof(KnownPointObservation, horizontalAngle) == 8);
static_assert(offsetof(KnownPointObservation, verticalAngle) == 16);
static_assert(offsetof(KnownPointObservation, slopeDistance) == 24);
static_assert(offsetof(KnownPointObservation, targetHeight) == 32);
static_assert(offsetof(KnownPointObservation, distanceMeasured) == 40);
static_assert(offsetof(KnownPointObservation, elevationPoint) == 44);

static_assert(sizeof(ElevationObservation) == 32);
static_assert(offsetof(ElevationObservation, verticalAngle) == 8);
static_assert(offsetof(ElevationObservation, slopeDistance) == 16);
static_assert(offsetof(ElevationObservation, targetHeight) == 24);

static_assert(sizeof(StationRegistration) == 48);
static_assert(offsetof(StationRegistration, pointNo) == 8);
static_assert(offsetof(StationRegistration, pointName) == 12);

} // namespace olza::records
