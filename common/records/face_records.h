#pragma once
// The work record of the face measurement program (34): the set-up, face and grid records of the
// root node, in that order, and one point record per grid point in its first child node. The send
// and recovery programs read them: a stored format, packed and little-endian.

#include <cstddef>
#include <cstdint>

namespace olza::records {

inline constexpr int kFaceProgram = 34;
inline constexpr int32_t kFaceNoPoint = 999999999;
inline constexpr double kFaceNone = 999999999.0;
inline constexpr int kFaceMaxPoints = 900;

// FaceDefRecord::method.
inline constexpr int16_t kFaceVertical = 0;
inline constexpr int16_t kFaceSlope = 1;
inline constexpr int16_t kFaceNotChosen = 2;

// FacePointRecord::status.
enum FacePointStatus : int16_t {
    kFacePointNew = 0,
    kFacePointMeasured = 1,
    kFacePointUnmeasurable = 2,
    kFacePointExcluded = 3,
};

#pragma pack(push, 1)

struct FaceSetupRecord {
    double instrumentHeight = 0.0;
    int32_t stationNo = kFaceNoPoint;
    int32_t backsightNo = kFaceNoPoint;
    int32_t assumed = 0;   // 1: station at 0, 0, 0 and backsight azimuth 0
    uint8_t startYear = 0; // modulo 100
    uint8_t startMonth = 0;
    uint8_t startDay = 0;
    uint8_t startHour = 0;
    uint8_t startMinute = 0;
    uint8_t startSecond = 0;
    uint8_t endHour = 0;
    uint8_t endMinute = 0;
    uint8_t endSecond = 0;
    uint8_t reserved[3]{};
};

struct FaceDefRecord {
    int16_t method = kFaceNotChosen;
    uint8_t reserved[6]{};
    double horizontalAngle[3] = {kFaceNone, kFaceNone, kFaceNone}; // ddd.mmss
    double verticalAngle[3] = {kFaceNone, kFaceNone, kFaceNone};   // ddd.mmss, instrument's vertical zero
    double slopeDistance[3] = {kFaceNone, kFaceNone, kFaceNone};
};

struct FaceGridRecord {
    double verticalExtent = 0.0;
    double horizontalExtent = 0.0;
    double verticalPitch = kFaceNone;
    double horizontalPitch = kFaceNone;
    int32_t rows = 1;
    int32_t columns = 1;
};

struct FacePointRecord {
    int16_t status = kFacePointNew;
    uint8_t verticalZero = 0; // setting the vertical angle was read under (vertical_zero.h)
    uint8_t reserved1 = 0;
    int32_t pointNo = 0;
    double horizontalAngle = 0.0; // ddd.mmss
    double verticalAngle = 0.0;   // ddd.mmss, instrument's vertical zero
    double slopeDistance = 0.0;
    int32_t prismConstant = 0; // non-prism constant, mm
    uint8_t reserved2[4]{};
};

#pragma pack(pop)

static_assert(sizeof(FaceSetupRecord) == 32);
static_assert(offsetof(FaceSetupRecord, stationNo) == 8);
static_assert(offsetof(FaceSetupRecord, backsightNo) == 12);
static_assert(offsetof(FaceSetupRecord, assumed) == 16);
static_assert(offsetof(FaceSetupRecord, startYear) == 20);
static_assert(offsetof(FaceSetupRecord, startSecond) == 25);
static_assert(offsetof(FaceSetupRecord, endHour) == 26);
static_assert(offsetof(FaceSetupRecord, endSecond) == 28);
static_assert(offsetof(FaceSetupRecord, reserved) == 29);

static_assert(sizeof(FaceDefRecord) == 80);
static_assert(offsetof(FaceDefRecord, reserved) == 2);
static_assert(offsetof(FaceDefRecord, horizontalAngle) == 8);
static_assert(offsetof(FaceDefRecord, verticalAngle) == 32);
static_assert(offsetof(FaceDefRecord, slopeDistance) == 56);

static_assert(sizeof(FaceGridRecord) == 40);
static_assert(offsetof(FaceGridRecord, horizontalExtent) == 8);
static_assert(offsetof(FaceGridRecord, verticalPitch) == 16);
static_assert(offsetof(FaceGridRecord, horizontalPitch) == 24);
static_assert(offsetof(FaceGridRecord, rows) == 32);
static_assert(offsetof(FaceGridRecord, columns) == 36);

static_assert(sizeof(FacePointRecord) == 40);
static_assert(offsetof(FacePointRecord, verticalZero) == 2);
static_assert(offsetof(FacePointRecord, reserved1) == 3);
static_assert(offsetof(FacePointRecord, pointNo) == 4);
static_assert(offsetof(FacePointRecord, horizontalAngle) == 8);
static_assert(offsetof(FacePointRecord, verticalAngle) == 16);
static_assert(offsetof(FacePointRecord, slopeDistance) == 24);
static_assert(offsetof(FacePointRecord, prismConstant) == 32);
static_assert(offsetof(FacePointRecord, reserved2) == 36);

} // namespace olza::records
