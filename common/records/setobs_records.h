#pragma once
// The 104-byte records of the control-point program (350) and the projection-point program (351,
// 352), and the 136-byte safety block of program 350. They are stored in the survey data store,
// copied to the safety log and read back by the send and recovery programs: a stored format,
// packed and little-endian, reserved bytes zero.

#include <cstddef>
#include <cstdint>

namespace olza::records {

inline constexpr int kSetObsRecordSize = 104;
// The data version a work record of these programs carries in its part entry.
inline constexpr int kSetObsDataVersion = 2;

// Record kinds of program 350.
inline constexpr int32_t kCtrlConditions = 0;
inline constexpr int32_t kCtrlDefinition = 1;
inline constexpr int32_t kCtrlStation = 2;
inline constexpr int32_t kCtrlBacksight = 3;
inline constexpr int32_t kCtrlForesight = 4;
inline constexpr int32_t kCtrlOldBacksight = 5; // set aside by a re-observation of its set pair
inline constexpr int32_t kCtrlOldForesight = 6;
inline constexpr int32_t kCtrlStationOld = 7;   // found in the store: read, rewritten as 2
inline constexpr int32_t kCtrlBacksightAlt = 8; // read as 3, never written
inline constexpr int32_t kCtrlForesightAlt = 9; // read as 4, never written

// Record kinds of programs 351 and 352.
inline constexpr int32_t kSpurStation = 0;
inline constexpr int32_t kSpurBacksight = 1;
inline constexpr int32_t kSpurPoint = 2;

#pragma pack(push, 1)

// Program 350, first record of the root. The defaults are those a route without the record
// works with.
struct RouteConditionsRecord {
    int32_t kind = kCtrlConditions;
    uint8_t observationClass = 0; // 0 図根多角, 1 細部図根
    uint8_t accuracyClass = 0;    // 0..5 甲一 .. 乙三
    uint8_t sets = 2;             // set pairs
    uint8_t verticalSets = 1;
    uint8_t distanceSets = 2;
    uint8_t observationLimit = 20; // arc-seconds
    uint8_t doubleAngleLimit = 30; // arc-seconds, 0 with one set pair
    uint8_t constantLimit = 60;    // arc-seconds
    uint8_t distanceLimit = 15;    // mm
    uint8_t reserved[91]{};
};

// Program 350, second record of the root.
struct RouteDefinitionRecord {
    int32_t kind = kCtrlDefinition;
    uint8_t order = 1; // 1..99
    uint8_t reserved1[3]{};
    int32_t startPoint = 0;
    int32_t backsightPoint = 0;
    int32_t arrivalPoint = 0;
    int32_t attachPoint = 0; // 0 none
    int32_t attachUsed = 1;
    int32_t reverse = 0; // observed from the arrival end towards the start
    uint8_t reserved2[72]{};
};

// One record per station node: kind 2 in program 350, 0 in 351 and 352. Offset 88 differs: the
// end-time flag (int32) in 350, the accuracy class (one byte) in 351 and 352.
struct StationRecord {
    int32_t kind = kCtrlStation;
    uint8_t date[3]{};  // year % 100, month, day
    uint8_t start[3]{}; // hour, minute, second
    uint8_t end[3]{};   // hour, minute, second
    uint8_t reserved1[3]{};
    int32_t stationPoint = 0;
    uint8_t reserved2[4]{};
    double scale = 0;
    double elevation = 0;
    int32_t carried = 0; // no meaning; handed from each station record to the next
    uint8_t reserved3[4]{};
    double ppm = 0;
    uint8_t weather = 0;
    uint8_t wind = 0;
    uint8_t reserved4[6]{};
    double temperature = 0;
    double pressure = 0;
    double instrumentHeight = 0;
    union {
        int32_t ctrlEndFlag = 0;   // program 350
        uint8_t spurAccuracyClass; // programs 351, 352
    };
    int32_t spurEndFlag = 0; // programs 351, 352
    uint8_t reserved5[8]{};
};

// Program 350 kinds 3 to 9, programs 351 and 352 kinds 1 and 2.
struct ObservationRecord {
    int32_t kind = kCtrlForesight;
    uint8_t setIndex = 0;  // 350: 0 1r, 1 1L, 2 2L, 3 2r; 351/352: face, 0 left, 1 right
    uint8_t pointType = 0; // 351/352: 0 survey point, 1 check point; 350: 0
    uint8_t reserved1[2]{};
    int32_t pointNo = 0;
    uint8_t reserved2[4]{};
    double targetHeight = 0;
    uint8_t distanceFlag = 0;
    uint8_t signClass = 0;
    uint8_t materialClass = 0;
    uint8_t reserved3[5]{};
    double ha = 0; // ddd.mmss
    double va = 0; // ddd.mmss
    double sd1 = 0;
    double sd2 = 0;
    uint8_t source = 9; // 9 all from the instrument, 1 keyed or changed by hand
    uint8_t reserved4[3]{};
    int32_t prismConstant = 0; // mm
    int32_t sequence = 0;      // within the station, from 1
    char16_t remark[14]{};     // at most 13 characters, terminated
};

// What program 350 writes to the safety log for each record.
struct ControlSafetyBlock {
    int32_t workRecord = 0;
    char16_t name[14]{};
    uint8_t record[kSetObsRecordSize]{};
};

#pragma pack(pop)

static_assert(sizeof(RouteConditionsRecord) == kSetObsRecordSize);
static_assert(offsetof(RouteConditionsRecord, observationClass) == 4);
static_assert(offsetof(RouteConditionsRecord, accuracyClass) == 5);
static_assert(offsetof(RouteConditionsRecord, sets) == 6);
static_assert(offsetof(RouteConditionsRecord, verticalSets) == 7);
static_assert(offsetof(RouteConditionsRecord, distanceSets) == 8);
static_assert(offsetof(RouteConditionsRecord, observationLimit) == 9);
static_assert(offsetof(RouteConditionsRecord, doubleAngleLimit) == 10);
static_assert(offsetof(RouteConditionsRecord, constantLimit) == 11);
static_assert(offsetof(RouteConditionsRecord, distanceLimit) == 12);

static_assert(sizeof(RouteDefinitionRecord) == kSetObsRecordSize);
static_assert(offsetof(RouteDefinitionRecord, order) == 4);
static_assert(offsetof(RouteDefinitionRecord, startPoint) == 8);
static_assert(offsetof(RouteDefinitionRecord, backsightPoint) == 12);
static_assert(offsetof(RouteDefinitionRecord, arrivalPoint) == 16);
static_assert(offsetof(RouteDefinitionRecord, attachPoint) == 20);
static_assert(offsetof(RouteDefinitionRecord, attachUsed) == 24);
static_assert(offsetof(RouteDefinitionRecord, reverse) == 28);

static_assert(sizeof(StationRecord) == kSetObsRecordSize);
static_assert(offsetof(StationRecord, date) == 4);
static_assert(offsetof(StationRecord, start) == 7);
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
static_assert(offsetof(StationRecord, ctrlEndFlag) == 88);
static_assert(offsetof(StationRecord, spurAccuracyClass) == 88);
static_assert(offsetof(StationRecord, spurEndFlag) == 92);

static_assert(sizeof(ObservationRecord) == kSetObsRecordSize);
static_assert(offsetof(ObservationRecord, setIndex) == 4);
static_assert(offsetof(ObservationRecord, pointType) == 5);
static_assert(offsetof(ObservationRecord, pointNo) == 8);
static_assert(offsetof(ObservationRecord, targetHeight) == 16);
static_assert(offsetof(ObservationRecord, distanceFlag) == 24);
static_assert(offsetof(ObservationRecord, signClass) == 25);
static_assert(offsetof(ObservationRecord, materialClass) == 26);
static_assert(offsetof(ObservationRecord, ha) == 32);
static_assert(offsetof(ObservationRecord, va) == 40);
static_assert(offsetof(ObservationRecord, sd1) == 48);
static_assert(offsetof(ObservationRecord, sd2) == 56);
static_assert(offsetof(ObservationRecord, source) == 64);
static_assert(offsetof(ObservationRecord, prismConstant) == 68);
static_assert(offsetof(ObservationRecord, sequence) == 72);
static_assert(offsetof(ObservationRecord, remark) == 76);

static_assert(sizeof(ControlSafetyBlock) == 136);
static_assert(offsetof(ControlSafetyBlock, name) == 4);
static_assert(offsetof(ControlSafetyBlock, record) == 32);

} // namespace olza::records
