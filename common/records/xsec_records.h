#pragma once
// The records of the cross-section observation program (301): the station record of a work
// record, its known points, the connected section, the set-up and observation records of each
// set-up, and the safety-log payload the recovery program rebuilds them from. A stored format:
// packed, little-endian; text UTF-16, zero-terminated within its width.

#include <cstddef>
#include <cstdint>

namespace olza::records {

inline constexpr int kXsecProgram = 301;
inline constexpr int kXsecMaxKnown = 9;
inline constexpr int kXsecMaxConn = 500;
inline constexpr int kXsecMaxSetups = 100;
inline constexpr int kXsecMaxPoints = 300; // observations per set-up, after its set-up record

// Set-up record: method.
inline constexpr uint8_t kXsecTsDirect = 0;
inline constexpr uint8_t kXsecTsIndirect = 1;
inline constexpr uint8_t kXsecLevelSetup = 2;
// Observation record: method.
inline constexpr uint8_t kXsecTsObs = 0;
inline constexpr uint8_t kXsecLevelObs = 1;
inline constexpr uint8_t kXsecPoleObs = 2;
// Record kinds of the 104-byte records.
inline constexpr int32_t kXsecKindSetup = 0;
inline constexpr int32_t kXsecKindObs = 1;

#pragma pack(push, 1)

// The root's only record: the station's added distance and when the work record was created.
struct XsecStationRecord {
    double addedDistance = 0;
    int16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    uint8_t pad[4]{};
};
static_assert(sizeof(XsecStationRecord) == 24);
static_assert(offsetof(XsecStationRecord, year) == 8 && offsetof(XsecStationRecord, second) == 18);

struct XsecKnownPoint {
    char16_t name[7]{};
    uint8_t side = 0; // 0 left, 1 right
    uint8_t pad0 = 0;
    double crossDistance = 0;
    double groundHeight = 0;
    double pileElevation = 0;
    int32_t fromElevationObs = 0;
    uint8_t pad1[4]{};
    double bmElevation = 0;
    double bmTargetHeight = 0;
    double bmVertical = 0; // ddd.mmss
    double bmSlope = 0;
    uint8_t sighted = 0; // 1 sighted with the instrument, 0 the instrument stood on the point
    uint8_t pad2[7]{};
    double pileLength = 0;
    double height = 0; // target height (sighted) or instrument height
    double vertical = 0;
    double slope = 0;
};
static_assert(sizeof(XsecKnownPoint) == 120);
static_assert(offsetof(XsecKnownPoint, side) == 14 && offsetof(XsecKnownPoint, crossDistance) == 16);
static_assert(offsetof(XsecKnownPoint, fromElevationObs) == 40 &&
              offsetof(XsecKnownPoint, bmElevation) == 48);
static_assert(offsetof(XsecKnownPoint, sighted) == 80 && offsetof(XsecKnownPoint, pileLength) == 88);
static_assert(offsetof(XsecKnownPoint, slope) == 112);

// One point of the connected section as the service delivers it; bytes 74..79 are kept as read.
struct XsecConnPoint {
    char16_t name[7]{};
    char16_t memo[17]{};
    double crossDistance = 0; // negative left
    double groundHeight = 0;
    double pileElevation = 0;
    uint8_t pointClass = 0;
    uint8_t section = 0;
    uint8_t rest[6]{};
};
static_assert(sizeof(XsecConnPoint) == 80);
static_assert(offsetof(XsecConnPoint, memo) == 14 && offsetof(XsecConnPoint, crossDistance) == 48);
static_assert(offsetof(XsecConnPoint, pointClass) == 72 && offsetof(XsecConnPoint, rest) == 74);

// Record 0 of a set-up's node.
struct XsecSetupRecord {
    int32_t kind = kXsecKindSetup;
    uint8_t method = 0;
    uint8_t zero = 0;
    char16_t name[7]{}; // set-up point (TS direct) or backsight point
    uint8_t unused0[4]{};
    double height = 0;     // instrument height, backsight target height or backsight height
    double horizontal = 0; // TS indirect: to the backsight, ddd.mmss
    double vertical = 0;
    double slope = 0;
    uint8_t unused1[48]{};
};
static_assert(sizeof(XsecSetupRecord) == 104);
static_assert(offsetof(XsecSetupRecord, name) == 6 && offsetof(XsecSetupRecord, height) == 24);
static_assert(offsetof(XsecSetupRecord, slope) == 48 && offsetof(XsecSetupRecord, unused1) == 56);

// Records 1..300 of a set-up's node; fields its method does not use are zero.
struct XsecObsRecord {
    int32_t kind = kXsecKindObs;
    uint8_t method = 0;
    uint8_t tp = 0;
    char16_t tpName[7]{};
    char16_t memo[17]{};
    uint8_t continuous = 0;
    uint8_t auxiliary = 0;
    uint8_t connect = 0;
    uint8_t side = 0;
    uint8_t pad[6]{};
    double height = 0; // target height, foresight height or height difference
    double pileLength = 0;
    double horizontal = 0; // TS: ddd.mmss
    double vertical = 0;   // TS: ddd.mmss, as displayed
    double distance = 0;   // TS: slope distance; else distance
};
static_assert(sizeof(XsecObsRecord) == 104);
static_assert(offsetof(XsecObsRecord, tpName) == 6 && offsetof(XsecObsRecord, memo) == 20);
static_assert(offsetof(XsecObsRecord, continuous) == 54 && offsetof(XsecObsRecord, side) == 57);
static_assert(offsetof(XsecObsRecord, height) == 64 && offsetof(XsecObsRecord, distance) == 96);

// Passed to the safety log after every write of a set-up or observation record.
struct XsecSafetyPayload {
    int32_t workRecord = 0;
    uint8_t pad[4]{};
    double addedDistance = 0; // as last set on the main menu in this run
    uint8_t record[104]{};
};
static_assert(sizeof(XsecSafetyPayload) == 120);
static_assert(offsetof(XsecSafetyPayload, addedDistance) == 8 && offsetof(XsecSafetyPayload, record) == 16);

#pragma pack(pop)

} // namespace olza::records
