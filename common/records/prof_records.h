#pragma once
// The records of the profile observation program (302): the header, observation, line-connection
// and default-station blocks of its work records, the safety-log payloads the recovery program
// rebuilds them from, and the observation entry handed to the profile service. A stored format:
// packed, little-endian, padding zero; a double without a value holds 999999999.0.

#include <cstddef>
#include <cstdint>

namespace olza::records {

inline constexpr int kProfProgram = 302;
inline constexpr int kProfMaxTps = 100;      // per run
inline constexpr int kProfMaxPosition = 200; // observation positions 1..200 after the TP record
inline constexpr double kProfNoValue = 999999999.0;
// Anything from here up counts as no value.
inline constexpr double kProfNoValueFloor = 999999998.0;

inline bool ProfHasValue(double v) {
    return v < kProfNoValueFloor;
}

// Header: observation method.
inline constexpr uint8_t kProfLink = 0; // 結合
inline constexpr uint8_t kProfLoop = 1; // 閉合
inline constexpr uint8_t kProfOpen = 2; // 開放

// Observation record: kind, method and type.
inline constexpr uint32_t kProfKindTp = 0;
inline constexpr uint32_t kProfKindObs = 1;
inline constexpr uint8_t kProfLevel = 0;
inline constexpr uint8_t kProfTotalStation = 1;
inline constexpr uint8_t kProfBackBm = 1; // TP record: backsight on a BM
inline constexpr uint8_t kProfBackTp = 2; // TP record: backsight on a TP point
inline constexpr uint8_t kProfStation = 11;
inline constexpr uint8_t kProfChange = 12;
inline constexpr uint8_t kProfOffLine = 13;
inline constexpr uint8_t kProfPole = 14;
inline constexpr uint8_t kProfArrival = 15;

// Safety payload kinds and their sizes as passed to the safety log.
inline constexpr uint8_t kProfSafetyHeader = 0;
inline constexpr uint8_t kProfSafetyTp = 1;
inline constexpr uint8_t kProfSafetyObs = 2;
inline constexpr uint32_t kProfSafetyHeaderSize = 136;
inline constexpr uint32_t kProfSafetyTpSize = 80;
inline constexpr uint32_t kProfSafetyObsSize = 128;
// Only the first 72 bytes of a TP record carry values.
inline constexpr size_t kProfTpBytes = 72;

#pragma pack(push, 1)

struct ProfHeaderRecord {
    uint8_t method = kProfLink;
    uint8_t zero = 0;
    char16_t startName[15]{};
    double startHeight = 0;
    char16_t arrivalName[16]{};
    double arrivalHeight = 0;
    uint16_t created[6]{}; // year, month, day, hour, minute, second (local)
    uint8_t pad[4]{};
};

struct ProfObsRecord {
    uint32_t kind = kProfKindObs;
    uint8_t method = kProfTotalStation;
    uint8_t type = kProfStation;
    char16_t name[13]{};
    double distance = kProfNoValue; // added, single or pole distance by type
    double reading = 0;             // target height, staff reading on the top, or pole height difference
    double horizontal = 0;          // ddd.mmss
    double vertical = 0;            // ddd.mmss
    double slope = 0;
    double pile = 0;      // pile length or foot reading, by pileMode
    uint8_t pileMode = 1; // 1 pile length, 0 foot reading
    // 0 as written. Readers ignore it: TP records stored by earlier versions of the profile
    // program hold 1 or 2 here (a mark of whether the TP's observation had ended), which tells
    // nothing about where the work goes on.
    uint8_t zero = 0;
    char16_t memo[17]{};
    uint32_t tpList = 0; // 1: may serve as a later TP backsight
};

struct ProfConnPoint {
    char16_t name[16]{};
    double added = 0;
    double ground = 0;
    double pileHeight = 0;
    uint8_t kind = 0; // 0 station, else change point
    uint8_t pad[7]{};
};

struct ProfDefStation {
    char16_t name[16]{};
    double added = kProfNoValue;
    uint32_t observed = 0;
    uint8_t pad[4]{};
};

// The largest payload (kind 0); kinds 1 and 2 pass only their first 80 or 128 bytes.
struct ProfSafetyRecord {
    uint8_t kind = 0;
    uint8_t run = 0; // 0 header, 1 outbound, 2 return
    uint8_t pad[6]{};
    uint8_t body[128]{}; // kind 0: name (16 units) then the header at offset 40 of the payload
};

// The observation entry of the profile service, as the total-station and the level reading
// fill it; bytes not named stay as the service prepared them.
struct ProfServiceTs {
    uint8_t prepared0 = 0;
    uint8_t type = 0;
    char16_t name[15]{};
    double distance = 0;
    double targetHeight = 0;
    double horizontal = 0;
    double vertical = 0;
    double slope = 0;
    double pile = 0;
    char16_t memo[17]{};
    uint8_t prepared[6]{};
};

struct ProfServiceLevel {
    uint8_t prepared0 = 0;
    uint8_t type = 0;
    char16_t name[15]{};
    double distance = 0;
    double staff = 0;
    uint8_t pileMode = 0;
    uint8_t prepared1[7]{};
    double pile = 0;
    char16_t memo[17]{};
    uint8_t prepared2[22]{};
};

#pragma pack(pop)

static_assert(sizeof(ProfHeaderRecord) == 96);
static_assert(offsetof(ProfHeaderRecord, startName) == 2 && offsetof(ProfHeaderRecord, startHeight) == 32);
static_assert(offsetof(ProfHeaderRecord, arrivalName) == 40 &&
              offsetof(ProfHeaderRecord, arrivalHeight) == 72);
static_assert(offsetof(ProfHeaderRecord, created) == 80 && offsetof(ProfHeaderRecord, pad) == 92);

static_assert(sizeof(ProfObsRecord) == 120);
static_assert(offsetof(ProfObsRecord, method) == 4 && offsetof(ProfObsRecord, type) == 5);
static_assert(offsetof(ProfObsRecord, name) == 6 && offsetof(ProfObsRecord, distance) == 32);
static_assert(offsetof(ProfObsRecord, reading) == 40 && offsetof(ProfObsRecord, horizontal) == 48);
static_assert(offsetof(ProfObsRecord, vertical) == 56 && offsetof(ProfObsRecord, slope) == 64);
static_assert(offsetof(ProfObsRecord, pile) == 72 && offsetof(ProfObsRecord, pileMode) == 80);
static_assert(offsetof(ProfObsRecord, zero) == 81);
static_assert(offsetof(ProfObsRecord, memo) == 82 && offsetof(ProfObsRecord, tpList) == 116);

static_assert(sizeof(ProfConnPoint) == 64);
static_assert(offsetof(ProfConnPoint, added) == 32 && offsetof(ProfConnPoint, ground) == 40);
static_assert(offsetof(ProfConnPoint, pileHeight) == 48 && offsetof(ProfConnPoint, kind) == 56);

static_assert(sizeof(ProfDefStation) == 48);
static_assert(offsetof(ProfDefStation, added) == 32 && offsetof(ProfDefStation, observed) == 40);

static_assert(sizeof(ProfSafetyRecord) == kProfSafetyHeaderSize);
static_assert(offsetof(ProfSafetyRecord, body) == 8);
static_assert(8 + 32 + sizeof(ProfHeaderRecord) == kProfSafetyHeaderSize);
static_assert(8 + kProfTpBytes == kProfSafetyTpSize && 8 + sizeof(ProfObsRecord) == kProfSafetyObsSize);

static_assert(sizeof(ProfServiceTs) == 120 && sizeof(ProfServiceLevel) == 120);
static_assert(offsetof(ProfServiceTs, type) == 1 && offsetof(ProfServiceTs, name) == 2);
static_assert(offsetof(ProfServiceTs, distance) == 32 && offsetof(ProfServiceTs, targetHeight) == 40);
static_assert(offsetof(ProfServiceTs, pile) == 72 && offsetof(ProfServiceTs, memo) == 80);
static_assert(offsetof(ProfServiceLevel, staff) == 40 && offsetof(ProfServiceLevel, pileMode) == 48);
static_assert(offsetof(ProfServiceLevel, pile) == 56 && offsetof(ProfServiceLevel, memo) == 64);

} // namespace olza::records
