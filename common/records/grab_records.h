#pragma once
// The work records of the radial coordinate collection program (113): the header block of the
// root node and the observation blocks of its one child node, each 48 bytes. The coordinate
// check, send and recovery programs read them: a stored format, packed and little-endian.

#include <cstddef>
#include <cstdint>

namespace olza::records {

inline constexpr int kGrabProgram = 113;
inline constexpr int kGrabMaxObservations = 900;
inline constexpr int kGrabBlockSize = 48;

// Block kinds.
inline constexpr int32_t kGrabKindHeader = 0;
inline constexpr int32_t kGrabKindStored = 1;
inline constexpr int32_t kGrabKindNew = 2; // in memory only: not stored yet (also a new header)

// What a sighting writes into the coordinate list.
inline constexpr int32_t kGrabModeXYZ = 0;
inline constexpr int32_t kGrabModeXY = 1;
inline constexpr int32_t kGrabModeZ = 2;

#pragma pack(push, 1)

struct GrabHeader {
    int32_t kind = kGrabKindNew;
    int32_t stationNo = 0;
    int32_t backsightNo = 0;
    uint8_t reserved1[4]{}; // kept as read
    double instrumentHeight = 0;
    uint8_t measure3D = 0;
    uint8_t startYear = 0; // modulo 100
    uint8_t startMonth = 0;
    uint8_t startDay = 0;
    uint8_t startHour = 0;
    uint8_t startMinute = 0;
    uint8_t startSecond = 0;
    uint8_t endHour = 0; // 0:00:00 until stamped
    uint8_t endMinute = 0;
    uint8_t endSecond = 0;
    uint8_t verticalZero = 0; // convention of the observations' vertical angles (vertical_zero.h)
    uint8_t reserved2[13]{};  // never read
};

struct GrabObservation {
    int32_t kind = kGrabKindNew;
    int32_t pointNo = 0;
    double targetHeight = 0;
    double horizontalAngle = 0; // ddd.mmss from the backsight
    double verticalAngle = 0;   // ddd.mmss in the instrument's vertical-zero convention
    double slopeDistance = 0;
    int32_t recordMode = kGrabModeXYZ;
    int32_t prismConstant = 0; // mm
};

#pragma pack(pop)

static_assert(sizeof(GrabHeader) == kGrabBlockSize);
static_assert(offsetof(GrabHeader, stationNo) == 4);
static_assert(offsetof(GrabHeader, backsightNo) == 8);
static_assert(offsetof(GrabHeader, reserved1) == 12);
static_assert(offsetof(GrabHeader, instrumentHeight) == 16);
static_assert(offsetof(GrabHeader, measure3D) == 24);
static_assert(offsetof(GrabHeader, startYear) == 25);
static_assert(offsetof(GrabHeader, startSecond) == 30);
static_assert(offsetof(GrabHeader, endHour) == 31);
static_assert(offsetof(GrabHeader, endSecond) == 33);
static_assert(offsetof(GrabHeader, verticalZero) == 34);
static_assert(offsetof(GrabHeader, reserved2) == 35);

static_assert(sizeof(GrabObservation) == kGrabBlockSize);
static_assert(offsetof(GrabObservation, pointNo) == 4);
static_assert(offsetof(GrabObservation, targetHeight) == 8);
static_assert(offsetof(GrabObservation, horizontalAngle) == 16);
static_assert(offsetof(GrabObservation, verticalAngle) == 24);
static_assert(offsetof(GrabObservation, slopeDistance) == 32);
static_assert(offsetof(GrabObservation, recordMode) == 40);
static_assert(offsetof(GrabObservation, prismConstant) == 44);

} // namespace olza::records
