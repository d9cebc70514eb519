#pragma once
// The work records of the coordinate check programs (35 non-prism, 36 prism): the set-up block
// of the root node and one check-point block per check point in its first child node. A stored
// format, packed and little-endian; the send and recovery programs read it too.

#include <cstddef>
#include <cstdint>

namespace olza::records {

inline constexpr int kCheckProgramSurface = 35; // non-prism
inline constexpr int kCheckProgramPrism = 36;   // prism, search and lock
inline constexpr int kCheckMaxPoints = 900;
inline constexpr int32_t kCheckNoPoint = 999999999;

// Check-point states.
inline constexpr uint8_t kCheckOpen = 0;     // "未"
inline constexpr uint8_t kCheckMeasured = 1; // "済"
inline constexpr uint8_t kCheckFailed = 2;   // "×"

#pragma pack(push, 1)

struct CheckSetupRecord {
    double instrumentHeight = 0;
    int32_t stationNo = kCheckNoPoint;
    int32_t backsightNo = kCheckNoPoint;
    // First completed set-up; unset while hour, minute and second are all zero.
    uint8_t setupYear = 0; // modulo 100
    uint8_t setupMonth = 0;
    uint8_t setupDay = 0;
    uint8_t setupHour = 0;
    uint8_t setupMinute = 0;
    uint8_t setupSecond = 0;
    // First completed automatic run.
    uint8_t endHour = 0;
    uint8_t endMinute = 0;
    uint8_t endSecond = 0;
    uint8_t reserved[7]{}; // written back as read
};

struct CheckPointRecord {
    int32_t pointNo = 0;
    uint8_t state = kCheckOpen;
    uint8_t verticalZero = 0; // setting the vertical angle was read under (vertical_zero.h)
    uint8_t reserved1[2]{};
    // Meaningful in state 1 only; zero otherwise.
    double horizontalAngle = 0; // ddd.mmss, zero on the backsight
    double verticalAngle = 0;   // ddd.mmss in the instrument's vertical-zero convention
    double slopeDistance = 0;
    double x = 0;
    double y = 0;
    double z = 0;
    int32_t targetConstant = 0; // mm
    uint8_t reserved2[4]{};
    double targetHeight = 0;
};

#pragma pack(pop)

static_assert(sizeof(CheckSetupRecord) == 32);
static_assert(offsetof(CheckSetupRecord, stationNo) == 8);
static_assert(offsetof(CheckSetupRecord, backsightNo) == 12);
static_assert(offsetof(CheckSetupRecord, setupYear) == 16);
static_assert(offsetof(CheckSetupRecord, setupSecond) == 21);
static_assert(offsetof(CheckSetupRecord, endHour) == 22);
static_assert(offsetof(CheckSetupRecord, endSecond) == 24);
static_assert(offsetof(CheckSetupRecord, reserved) == 25);

static_assert(sizeof(CheckPointRecord) == 72);
static_assert(offsetof(CheckPointRecord, state) == 4);
static_assert(offsetof(CheckPointRecord, verticalZero) == 5);
static_assert(offsetof(CheckPointRecord, reserved1) == 6);
static_assert(offsetof(CheckPointRecord, horizontalAngle) == 8);
static_assert(offsetof(CheckPointRecord, verticalAngle) == 16);
static_assert(offsetof(CheckPointRecord, slopeDistance) == 24);
static_assert(offsetof(CheckPointRecord, x) == 32);
static_assert(offsetof(CheckPointRecord, y) == 40);
static_assert(offsetof(CheckPointRecord, z) == 48);
static_assert(offsetof(CheckPointRecord, targetConstant) == 56);
static_assert(offsetof(CheckPointRecord, reserved2) == 60);
static_assert(offsetof(CheckPointRecord, targetHeight) == 64);

// The measured part of a check-point record: bytes 8 to 59, cleared by a reset.
inline constexpr size_t kCheckMeasuredFrom = 8;
inline constexpr size_t kCheckMeasuredTo = 60;

} // namespace olza::records
