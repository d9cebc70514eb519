#pragma once
// The work record of the boundary distance program (32): one 120-byte root block whose first 56
// bytes are the conditions, and one 120-byte side record per observed side in the root's first
// child. The safety log keeps 120-byte copies of both. Send and recovery read them: a stored
// format, packed and little-endian.

#include <cstddef>
#include <cstdint>

namespace olza::records {

inline constexpr int kBoundProgram = 32;
inline constexpr int kBoundMaxSides = 300;
inline constexpr int kBoundBlockSize = 120;

#pragma pack(push, 1)

struct BoundConditions {
    int32_t reserved0 = 0; // written as 0
    uint8_t reserved4[4]{};
    double meanElevation = 0;         // m
    double scaleFactor = 1;           // of the coordinate plane
    int32_t toleranceDivisor = 2000;  // n of S/n
    int32_t minimumLength = 20;       // m: the smallest S of the tolerance
    int32_t standardTemperature = 20; // °C of the tape
    uint8_t reserved36[4]{};
    double expansionCoefficient = 1.16e-05; // of the tape, per °C
    double constantCorrection = 0;          // of the tape, mm per 50 m
};

// The root block: the conditions and 64 bytes nobody reads back (written as 0).
struct BoundRootBlock {
    BoundConditions conditions;
    uint8_t unused[64]{};
};

// One sighting: horizontal and vertical angle (ddd.mmss) and two slope distances (m).
struct SideSighting {
    double ha = 0, va = 0, sd1 = 0, sd2 = 0;
};

// The tape's fields over the first sighting (method 4).
struct TapeFields {
    double elevationA;
    double elevationB;
    int32_t airTemperature; // °C
    uint8_t reserved[4];
    double tapeLength;
};

inline constexpr int32_t kSideTwoSides = 1, kSideDirect = 2, kSideEccentric = 3, kSideTape = 4;

struct SideRecord {
    int32_t method = kSideTwoSides;
    int32_t pointA = 0;
    int32_t pointB = 0;
    uint8_t verticalZero = 0; // setting the vertical angles were read under (vertical_zero.h)
    uint8_t reserved[3]{};
    union {
        SideSighting obs1{}; // A from O (1, 3), B from A (2)
        TapeFields tape;
    };
    SideSighting obs2{};  // B from O (1), B from E (3)
    SideSighting obs3{};  // E from O (3)
    double stationHa = 0; // O from E (3)
};

#pragma pack(pop)

static_assert(sizeof(BoundConditions) == 56);
static_assert(offsetof(BoundConditions, reserved0) == 0);
static_assert(offsetof(BoundConditions, reserved4) == 4);
static_assert(offsetof(BoundConditions, meanElevation) == 8);
static_assert(offsetof(BoundConditions, scaleFactor) == 16);
static_assert(offsetof(BoundConditions, toleranceDivisor) == 24);
static_assert(offsetof(BoundConditions, minimumLength) == 28);
static_assert(offsetof(BoundConditions, standardTemperature) == 32);
static_assert(offsetof(BoundConditions, reserved36) == 36);
static_assert(offsetof(BoundConditions, expansionCoefficient) == 40);
static_assert(offsetof(BoundConditions, constantCorrection) == 48);

static_assert(sizeof(BoundRootBlock) == kBoundBlockSize);
static_assert(offsetof(BoundRootBlock, unused) == 56);

static_assert(sizeof(SideSighting) == 32);
static_assert(offsetof(SideSighting, va) == 8);
static_assert(offsetof(SideSighting, sd1) == 16);
static_assert(offsetof(SideSighting, sd2) == 24);

static_assert(sizeof(TapeFields) == 32);
static_assert(offsetof(TapeFields, elevationB) == 8);
static_assert(offsetof(TapeFields, airTemperature) == 16);
static_assert(offsetof(TapeFields, reserved) == 20);
static_assert(offsetof(TapeFields, tapeLength) == 24);

static_assert(sizeof(SideRecord) == kBoundBlockSize);
static_assert(offsetof(SideRecord, method) == 0);
static_assert(offsetof(SideRecord, pointA) == 4);
static_assert(offsetof(SideRecord, pointB) == 8);
static_assert(offsetof(SideRecord, verticalZero) == 12);
static_assert(offsetof(SideRecord, reserved) == 13);
static_assert(offsetof(SideRecord, obs1) == 16);
static_assert(offsetof(SideRecord, tape) == 16);
static_assert(offsetof(SideRecord, obs2) == 48);
static_assert(offsetof(SideRecord, obs3) == 80);
static_assert(offsetof(SideRecord, stationHa) == 112);

} // namespace olza::records
