#pragma once
// The 96-byte records of a plane observation work record (program 31). They are stored in the
// survey data store, copied to the safety log and read by the send and recovery programs, so the
// layout is a stored format: packed, little-endian, reserved bytes zero.

#include <cstddef>
#include <cstdint>

namespace olza::records::plane {

inline constexpr int kProgram = 31;
inline constexpr int kRecordSize = 96;

enum RecordKind : int32_t {
    kKindConditions = 0,
    kKindRoute = 1,
    kKindStation = 2,
    kKindBacksight = 3,
    kKindTarget = 4,
    kKindOldBacksight = 5, // a backsight superseded by a re-measurement
    kKindOldTarget = 6,    // a target superseded by a re-measurement
};

#pragma pack(push, 1)

// Per point type (0..3): sets, vertical count, distance count.
struct TypeCounts {
    uint8_t sets = 0;
    uint8_t vertical = 0;
    uint8_t distance = 0;
};

struct ConditionsRecord {
    int32_t kind = kKindConditions;
    TypeCounts types[4]{};
    uint8_t reserved[80]{};
};

struct RouteRecord {
    int32_t kind = kKindRoute;
    uint8_t order = 1;
    uint8_t reserved1[3]{};
    int32_t startPoint = 0;
    int32_t backsightPoint = 0;
    int32_t arrivalPoint = 0;
    int32_t attachPoint = 0;
    int32_t attachUsed = 1;
    uint8_t reserved2[68]{};
};

struct StationRecord {
    int32_t kind = kKindStation;
    uint8_t start[6]{}; // year % 100, month, day, hour, minute, second
    uint8_t end[3]{};   // hour, minute, second
    uint8_t reserved1[3]{};
    int32_t stationPoint = 0;
    uint8_t reserved2[4]{};
    double scale = 0;
    double elevation = 0;
    int32_t carried = 0; // no meaning here; kept as read
    uint8_t reserved3[4]{};
    double ppm = 0;
    uint8_t weather = 0;
    uint8_t wind = 0;
    uint8_t reserved4[6]{};
    double temperature = 0;
    double pressure = 0;
    double instrumentHeight = 0;
    int32_t endWritten = 0;
    uint8_t reserved5[4]{};
};

// Kinds 3 to 6.
struct ObservationRecord {
    int32_t kind = kKindTarget;
    uint8_t pointType = 0;
    uint8_t faceStep = 0;
    uint8_t reserved1[2]{};
    int32_t pointNo = 0;
    uint8_t reserved2[4]{};
    double targetHeight = 0;
    uint8_t distanceFlag = 0;
    uint8_t reserved3[3]{};
    int32_t attribute = 0;
    double ha = 0; // ddd.mmss
    double va = 0; // ddd.mmss
    double sd1 = 0;
    double sd2 = 0;
    uint8_t source = 9; // 9 from the instrument, 1 typed
    uint8_t reserved4[3]{};
    int32_t prismConstant = 0; // mm
    int32_t serial = 0;
    uint8_t reserved5[20]{};
};

#pragma pack(pop)

static_assert(sizeof(TypeCounts) == 3);
static_assert(sizeof(ConditionsRecord) == kRecordSize);
static_assert(offsetof(ConditionsRecord, types) == 4);

static_assert(sizeof(RouteRecord) == kRecordSize);
static_assert(offsetof(RouteRecord, order) == 4);
static_assert(offsetof(RouteRecord, startPoint) == 8);
static_assert(offsetof(RouteRecord, backsightPoint) == 12);
static_assert(offsetof(RouteRecord, arrivalPoint) == 16);
static_assert(offsetof(RouteRecord, attachPoint) == 20);
static_assert(offsetof(RouteRecord, attachUsed) == 24);

static_assert(sizeof(StationRecord) == kRecordSize);
static_assert(offsetof(StationRecord, start) == 4);
static_assert(offsetof(StationRecord, end) == 10);
static_assert(offsetof(StationRecord, stationPoint) == 16);
static_assert(offsetof(StationRecord, scale) == 24);
static_assert(offsetof(StationRecord, elevation) == 32);
static_assert(offsetof(StationRecord, carried) == 40);
static_assert(offsetof(StationRecord, ppm) == 48);
static_assert(offsetof(StationRecord, weather) == 56);
static_assert(offsetof(StationRecord, wind) == 57);
static_assert(offsetof(StationRecord, temperature) == 64);
static_assert(offsetof(StationRecord, pressure) == 72);
static_assert(offsetof(StationRecord, instrumentHeight) == 80);
static_assert(offsetof(StationRecord, endWritten) == 88);

static_assert(sizeof(ObservationRecord) == kRecordSize);
static_assert(offsetof(ObservationRecord, pointType) == 4);
static_assert(offsetof(ObservationRecord, faceStep) == 5);
static_assert(offsetof(ObservationRecord, pointNo) == 8);
static_assert(offsetof(ObservationRecord, targetHeight) == 16);
static_assert(offsetof(ObservationRecord, distanceFlag) == 24);
static_assert(offsetof(ObservationRecord, attribute) == 28);
static_assert(offsetof(ObservationRecord, ha) == 32);
static_assert(offsetof(ObservationRecord, va) == 40);
static_assert(offsetof(ObservationRecord, sd1) == 48);
static_assert(offsetof(ObservationRecord, sd2) == 56);
static_assert(offsetof(ObservationRecord, source) == 64);
static_assert(offsetof(ObservationRecord, prismConstant) == 68);
static_assert(offsetof(ObservationRecord, serial) == 72);

} // namespace olza::records::plane
