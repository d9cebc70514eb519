#pragma once
// The plane-table program's records (310): the 72-byte safety copies of its observations, kinds
// 0 (station set-up), 1 (total-station observation) and 2 (GNSS observation), handed to the
// safety log at the start of a zeroed 250-byte block and read back by its recovery; and the held
// station, sighting and GNSS values that the reduction library and its plug-ins pass by address.
// Stored formats: packed and little-endian, bytes not named are zero.

#include <cstddef>
#include <cstdint>

namespace olza::records {

inline constexpr int kTableProgram = 310;
inline constexpr int kTableRecoveryRecordSize = 72;
inline constexpr int kTableRecoveryBlockSize = 250; // what goes to the safety log

inline constexpr uint8_t kTableKindStation = 0;
inline constexpr uint8_t kTableKindTs = 1;
inline constexpr uint8_t kTableKindGnss = 2;

#pragma pack(push, 1)

struct TableStationSetup { // kind 0
    uint8_t kind = kTableKindStation;
    uint8_t zero1[3]{};
    int32_t stationNo = 0;
    double stationX = 0, stationY = 0, stationZ = 0;
    int32_t stationZKnown = 0;
    int32_t backsightNo = 0;
    double backsightX = 0, backsightY = 0, backsightZ = 0;
    int32_t backsightZKnown = 0;
    uint8_t zero2[4]{};
};

struct TableTsObservation { // kind 1
    uint8_t kind = kTableKindTs;
    uint8_t observationKind = 0; // 0 station set-up, otherwise a sighting
    uint8_t zero1[2]{};
    int32_t stationNo = 0;
    int32_t pointNo = 0; // backsight of a set-up, else the sighted (or automatically given) number
    uint8_t zero2[4]{};
    double instrumentHeight = 0;
    double targetHeight = 0;
    uint8_t hasDistance = 0;
    uint8_t zero3[3]{};
    int32_t attribute = 0;
    double horizontal = 0; // ddd.mmss
    double vertical = 0;   // ddd.mmss
    double slopeDistance = 0;
    uint8_t connectSetting = 0; // the connecting-line setting at that moment
    uint8_t radialSetting = 0;  // the radial-line setting at that moment
    uint8_t zero4[6]{};
};

struct TableGnssObservation { // kind 2
    uint8_t kind = kTableKindGnss;
    uint8_t zero1[3]{};
    int32_t solution = 0;  // 0 VRS, 1 RTK, 2 DGPS
    int32_t floatFlag = 0; // 0 fixed
    int32_t pointNo = 0;   // the automatically given number when the observation had 0
    double latitude = 0, longitude = 0, height = 0, antennaHeight = 0;
    int32_t attribute = 0;
    uint8_t connectSetting = 0;
    uint8_t zero2[3]{};
    int32_t chainCount = 0; // points in the chain before this observation
    uint8_t zero3[12]{};
};

#pragma pack(pop)

static_assert(sizeof(TableStationSetup) == kTableRecoveryRecordSize);
static_assert(offsetof(TableStationSetup, stationNo) == 4);
static_assert(offsetof(TableStationSetup, stationX) == 8);
static_assert(offsetof(TableStationSetup, stationZ) == 24);
static_assert(offsetof(TableStationSetup, stationZKnown) == 32);
static_assert(offsetof(TableStationSetup, backsightNo) == 36);
static_assert(offsetof(TableStationSetup, backsightX) == 40);
static_assert(offsetof(TableStationSetup, backsightZ) == 56);
static_assert(offsetof(TableStationSetup, backsightZKnown) == 64);

static_assert(sizeof(TableTsObservation) == kTableRecoveryRecordSize);
static_assert(offsetof(TableTsObservation, observationKind) == 1);
static_assert(offsetof(TableTsObservation, stationNo) == 4);
static_assert(offsetof(TableTsObservation, pointNo) == 8);
static_assert(offsetof(TableTsObservation, instrumentHeight) == 16);
static_assert(offsetof(TableTsObservation, targetHeight) == 24);
static_assert(offsetof(TableTsObservation, hasDistance) == 32);
static_assert(offsetof(TableTsObservation, attribute) == 36);
static_assert(offsetof(TableTsObservation, horizontal) == 40);
static_assert(offsetof(TableTsObservation, vertical) == 48);
static_assert(offsetof(TableTsObservation, slopeDistance) == 56);
static_assert(offsetof(TableTsObservation, connectSetting) == 64);
static_assert(offsetof(TableTsObservation, radialSetting) == 65);

static_assert(sizeof(TableGnssObservation) == kTableRecoveryRecordSize);
static_assert(offsetof(TableGnssObservation, solution) == 4);
static_assert(offsetof(TableGnssObservation, floatFlag) == 8);
static_assert(offsetof(TableGnssObservation, pointNo) == 12);
static_assert(offsetof(TableGnssObservation, latitude) == 16);
static_assert(offsetof(TableGnssObservation, longitude) == 24);
static_assert(offsetof(TableGnssObservation, height) == 32);
static_assert(offsetof(TableGnssObservation, antennaHeight) == 40);
static_assert(offsetof(TableGnssObservation, attribute) == 48);
static_assert(offsetof(TableGnssObservation, connectSetting) == 52);
static_assert(offsetof(TableGnssObservation, chainCount) == 56);

// The values the reduction library and its callers pass by address (in memory, natural
// alignment, shared by every library of the process).
struct StationRecord {
    int32_t stationNo;
    int32_t backsightNo;
    double backsightReading;        // ddd.mmss
    int32_t backsightReadingSecond; // whole arc-seconds
};
static_assert(sizeof(StationRecord) == 24);
static_assert(offsetof(StationRecord, backsightReading) == 8);
static_assert(offsetof(StationRecord, backsightReadingSecond) == 16);

struct SightRecord {
    double instrumentHeight;
    double targetHeight;
    int32_t sightings; // made from the current station
};
static_assert(sizeof(SightRecord) == 24);
static_assert(offsetof(SightRecord, sightings) == 16);

struct GnssObservation {
    int32_t solution;  // 0 VRS, 1 RTK, 2 DGPS
    int32_t floatFlag; // 0 fixed
    int32_t pointNo;   // 0: numbered automatically
    double latitude;
    double longitude;
    double height;
    double antennaHeight;
    int32_t attribute;
    int8_t connect; // 0 no, -1 the setting, else yes
};
static_assert(sizeof(GnssObservation) == 56);
static_assert(offsetof(GnssObservation, latitude) == 16);
static_assert(offsetof(GnssObservation, antennaHeight) == 40);
static_assert(offsetof(GnssObservation, attribute) == 48);
static_assert(offsetof(GnssObservation, connect) == 52);

} // namespace olza::records
