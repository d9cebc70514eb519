#pragma once
// The records of the fixed-point observation program (360): the conditions, station and point
// records of its work records and the 248-byte safety block. The send and recovery programs read
// them: a stored format, packed and little-endian, padding zero.

#include <cstddef>
#include <cstdint>

namespace olza::records {

inline constexpr int kFixProgram = 360;
inline constexpr int kFixMaxPoints = 900;

// Entry kinds of the safety block.
inline constexpr int32_t kFixSafetyConditions = 0;
inline constexpr int32_t kFixSafetyStation = 1;
inline constexpr int32_t kFixSafetyBacksight = 2;
inline constexpr int32_t kFixSafetyPoint = 3;

// Point kinds and statuses.
inline constexpr uint8_t kFixKindBacksight = 0;
inline constexpr uint8_t kFixKindPoint = 1;
inline constexpr uint8_t kFixStatusNone = 0;     // 未
inline constexpr uint8_t kFixStatusLeft = 1;     // 正
inline constexpr uint8_t kFixStatusComplete = 2; // 済
inline constexpr uint8_t kFixStatusFailed = 3;   // ×

// Stands for "entered by hand" in the benchmark fields of the station record.
inline constexpr double kFixHandEntered = 999999999.0;

#pragma pack(push, 1)

struct FixCondRecord {
    int32_t faceCount = 2;     // 1 face left only, 2 both faces
    int32_t distanceCount = 2; // per face
    int32_t backsightSet = 1;  // 0 zero set, 1 direction set
};

struct FixStationRecord {
    int32_t stationPoint = 0;
    uint8_t pad1[4]{};
    double instrumentHeight = 0;
    int16_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    int32_t elevationDetermined = 0;
    int32_t useElevation = 0;
    uint8_t pad2[4]{};
    double elevation = 0;        // of the instrument centre
    int32_t elevationSource = 0; // 0 benchmark observation, 1 by hand
    uint8_t pad3[4]{};
    double benchmarkElevation = 0;
    double benchmarkTargetHeight = 0;
    double benchmarkVertical = 0; // ddd.mmss
    double benchmarkSlope = 0;
};

struct FixCoordBlock {
    int32_t valid = 0;
    uint8_t pad[4]{};
    double x = 0, y = 0, z = 0;
};

struct FixFaceBlock {
    int32_t observed = 0;
    uint8_t pad[4]{};
    double horizontal = 0; // ddd.mmss
    double vertical = 0;   // zenith, ddd.mmss
    double slope1 = 0;
    double slope2 = 0;
    uint8_t hour = 0, minute = 0, second = 0;
    uint8_t distanceMeasured = 0;
    uint8_t pad2[4]{};
};

struct FixPointRecord {
    uint8_t kind = kFixKindPoint;
    uint8_t status = kFixStatusNone;
    uint8_t method = 0; // 0 fully automatic, 1 semi-automatic
    uint8_t pad1 = 0;
    int32_t pointNo = 0;
    double targetHeight = 0;
    int32_t reflectorMm = 0;
    uint8_t pad2[4]{};
    FixCoordBlock reference;
    FixCoordBlock observed;
    FixFaceBlock face[2]; // left, right
    double meanHorizontal = 0, meanVertical = 0, meanSlope = 0;
    double dx = 0, dy = 0, dz = 0;
    double difference3d = 0;
};

struct FixSafetyRecord {
    int32_t kind = 0;
    int32_t mode = 0;
    uint8_t body[240]{}; // kind 0: reference data number, then the conditions at 12
};

#pragma pack(pop)

static_assert(sizeof(FixCondRecord) == 12);
static_assert(offsetof(FixCondRecord, distanceCount) == 4 && offsetof(FixCondRecord, backsightSet) == 8);

static_assert(sizeof(FixStationRecord) == 80);
static_assert(offsetof(FixStationRecord, instrumentHeight) == 8);
static_assert(offsetof(FixStationRecord, year) == 16 && offsetof(FixStationRecord, month) == 18 &&
              offsetof(FixStationRecord, day) == 19);
static_assert(offsetof(FixStationRecord, elevationDetermined) == 20 &&
              offsetof(FixStationRecord, useElevation) == 24);
static_assert(offsetof(FixStationRecord, elevation) == 32 &&
              offsetof(FixStationRecord, elevationSource) == 40);
static_assert(offsetof(FixStationRecord, benchmarkElevation) == 48 &&
              offsetof(FixStationRecord, benchmarkTargetHeight) == 56 &&
              offsetof(FixStationRecord, benchmarkVertical) == 64 &&
              offsetof(FixStationRecord, benchmarkSlope) == 72);

static_assert(sizeof(FixCoordBlock) == 32 && offsetof(FixCoordBlock, x) == 8 &&
              offsetof(FixCoordBlock, z) == 24);
static_assert(sizeof(FixFaceBlock) == 48);
static_assert(offsetof(FixFaceBlock, horizontal) == 8 && offsetof(FixFaceBlock, vertical) == 16 &&
              offsetof(FixFaceBlock, slope1) == 24 && offsetof(FixFaceBlock, slope2) == 32);
static_assert(offsetof(FixFaceBlock, hour) == 40 && offsetof(FixFaceBlock, second) == 42 &&
              offsetof(FixFaceBlock, distanceMeasured) == 43);

static_assert(sizeof(FixPointRecord) == 240);
static_assert(offsetof(FixPointRecord, status) == 1 && offsetof(FixPointRecord, method) == 2);
static_assert(offsetof(FixPointRecord, pointNo) == 4 && offsetof(FixPointRecord, targetHeight) == 8 &&
              offsetof(FixPointRecord, reflectorMm) == 16);
static_assert(offsetof(FixPointRecord, reference) == 24 && offsetof(FixPointRecord, observed) == 56);
static_assert(offsetof(FixPointRecord, face) == 88 &&
              offsetof(FixPointRecord, face) + sizeof(FixFaceBlock) == 136);
static_assert(offsetof(FixPointRecord, meanHorizontal) == 184 &&
              offsetof(FixPointRecord, meanVertical) == 192 && offsetof(FixPointRecord, meanSlope) == 200);
static_assert(offsetof(FixPointRecord, dx) == 208 && offsetof(FixPointRecord, dy) == 216 &&
              offsetof(FixPointRecord, dz) == 224 && offsetof(FixPointRecord, difference3d) == 232);

static_assert(sizeof(FixSafetyRecord) == 248 && offsetof(FixSafetyRecord, body) == 8);

} // namespace olza::records
