#pragma once
// The stored records of the RTK rover and base-station programs: the work-record header, the
// base record of a registered base station, the base-use record, the session record, the
// observation record and the safety-log record that wraps them. The send and recovery programs
// read them as they are stored: packed, little-endian, UTF-16 texts NUL-terminated inside their
// fields, padding zero.

#include <cstddef>
#include <cstdint>

namespace olza::records {

// A stored geoid height at or above this value means that no geoid correction was applied.
inline constexpr double kNoGeoid = 999.0;
inline bool HasGeoid(double n) {
    return n < kNoGeoid;
}

// How the three position values of a base position are meant.
enum PosKind : uint8_t {
    kPosDatum = 0, // latitude, longitude, ellipsoidal height in the working datum
    kPosGnss = 1,  // latitude, longitude, height as the receiver reports them
    kPosPlane = 2, // plane rectangular x, y and elevation in the working zone
    kPosEcef = 3,  // Earth-centred X, Y, Z
};

#pragma pack(push, 1)

struct RoverWorkHeader {
    int32_t zone = 0;      // "ZahyoKei"
    uint8_t initMsg = 0;   // "InitMsgFlg"
    uint8_t initCheck = 0; // "InitChkFlg"
    uint8_t showDiff = 0;  // "KakusaFlg"
    uint8_t initMsg2 = 0;  // "InitMsgFlg" again
    int32_t distLimit = 0; // "ChokaOnLng", metres
};

struct BaseStationRec {
    int32_t number = 0;
    uint8_t kind = kPosDatum;
    uint8_t pad1[3]{};
    double a = 0; // latitude, plane x or X by kind
    double b = 0;
    double c = 0;
    double geoid = kNoGeoid;
    char16_t receiverModel[11]{};
    char16_t receiverSerial[21]{};
    int32_t antennaType = 0;
    char16_t antennaSerial[22]{};
    double antennaHeight = 0;
};

// The first 40 bytes of a base record.
struct BaseUseRec {
    int32_t number = 0;
    uint8_t kind = kPosDatum;
    uint8_t pad1[3]{};
    double a = 0;
    double b = 0;
    double c = 0;
    double geoid = kNoGeoid;
};

struct ObsRunRec {
    int16_t id = 0;
    uint8_t method = 0; // 0 RTK, 1 VRS direct, 3 VRS indirect
    uint8_t pad1 = 0;
    int32_t baseNumber = 0;
    char16_t baseReceiverModel[11]{};
    char16_t baseReceiverSerial[21]{};
    int32_t baseAntennaType = 0;
    char16_t baseAntennaSerial[22]{};
    double baseAntennaHeight = 0;
    uint8_t marker = 255;
    uint8_t pad2[3]{};
    int32_t roverAntennaType = 0;
    char16_t roverAntennaSerial[22]{};
    int32_t date = 0; // yyyymmdd
};

struct RtkObsRec {
    int16_t id = 0;
    char16_t roverModel[11]{};
    char16_t roverSerial[24]{};
    double antennaHeight = 0;
    uint8_t marker = 255;
    uint8_t kind = 0;      // 0 observation, 1 check, 2 remeasurement, 3 inspection
    uint8_t remeasure = 0; // 1..5 with kind 2
    uint8_t pad1 = 0;
    int32_t point = 0;
    uint8_t checkStage = 0; // initialisation check: 0 none, 1 first, 2 second
    uint8_t secondOfPair = 0;
    uint8_t inPointList = 0;
    uint8_t baselineStart = 0;
    int32_t count = 0;
    double latitude = 0;
    double longitude = 0;
    double height = 0;
    double geoid = kNoGeoid;
    uint8_t initSats = 0;
    uint8_t satellites = 0;
    uint8_t initElevation = 0;
    uint8_t pad2 = 0;
    uint32_t statistics[6]{};
    float pdop = 0;
    double averaged1 = 0;
    double averaged3 = 0;
    int32_t epochs = 0;
    int32_t date = 0;  // yyyymmdd
    int32_t daily = 0; // daily session number
    int32_t start = 0; // hhmmss
    int32_t end = 0;   // hhmmss
    int32_t attribute = 0;
    uint8_t solution = 0; // 1 FIX
    uint8_t gpsSats = 0;
    uint8_t glonassSats = 0;
    uint8_t pad3[5]{};
};

// The safety-log copy of a base-use, session or observation record.
enum RtkSafetyKind : uint16_t { kSafetyBaseUse = 0, kSafetySession = 1, kSafetyObservation = 2 };

struct RtkSafetyRec {
    uint16_t kind = 0;
    uint8_t reserved1[6]{};
    uint8_t record[208]{}; // 40, 184 or 208 bytes used, the rest zero
};

#pragma pack(pop)

static_assert(sizeof(RoverWorkHeader) == 12);
static_assert(offsetof(RoverWorkHeader, initMsg) == 4);
static_assert(offsetof(RoverWorkHeader, initMsg2) == 7);
static_assert(offsetof(RoverWorkHeader, distLimit) == 8);

static_assert(sizeof(BaseStationRec) == 160);
static_assert(offsetof(BaseStationRec, kind) == 4);
static_assert(offsetof(BaseStationRec, a) == 8);
static_assert(offsetof(BaseStationRec, c) == 24);
static_assert(offsetof(BaseStationRec, geoid) == 32);
static_assert(offsetof(BaseStationRec, receiverModel) == 40);
static_assert(offsetof(BaseStationRec, receiverSerial) == 62);
static_assert(offsetof(BaseStationRec, antennaType) == 104);
static_assert(offsetof(BaseStationRec, antennaSerial) == 108);
static_assert(offsetof(BaseStationRec, antennaHeight) == 152);

static_assert(sizeof(BaseUseRec) == 40);
static_assert(offsetof(BaseUseRec, geoid) == offsetof(BaseStationRec, geoid));

static_assert(sizeof(ObsRunRec) == 184);
static_assert(offsetof(ObsRunRec, method) == 2);
static_assert(offsetof(ObsRunRec, baseNumber) == 4);
static_assert(offsetof(ObsRunRec, baseReceiverModel) == 8);
static_assert(offsetof(ObsRunRec, baseReceiverSerial) == 30);
static_assert(offsetof(ObsRunRec, baseAntennaType) == 72);
static_assert(offsetof(ObsRunRec, baseAntennaSerial) == 76);
static_assert(offsetof(ObsRunRec, baseAntennaHeight) == 120);
static_assert(offsetof(ObsRunRec, marker) == 128);
static_assert(offsetof(ObsRunRec, roverAntennaType) == 132);
static_assert(offsetof(ObsRunRec, roverAntennaSerial) == 136);
static_assert(offsetof(ObsRunRec, date) == 180);

static_assert(sizeof(RtkObsRec) == 208);
static_assert(offsetof(RtkObsRec, roverModel) == 2);
static_assert(offsetof(RtkObsRec, roverSerial) == 24);
static_assert(offsetof(RtkObsRec, antennaHeight) == 72);
static_assert(offsetof(RtkObsRec, marker) == 80);
static_assert(offsetof(RtkObsRec, kind) == 81);
static_assert(offsetof(RtkObsRec, remeasure) == 82);
static_assert(offsetof(RtkObsRec, point) == 84);
static_assert(offsetof(RtkObsRec, checkStage) == 88);
static_assert(offsetof(RtkObsRec, secondOfPair) == 89);
static_assert(offsetof(RtkObsRec, inPointList) == 90);
static_assert(offsetof(RtkObsRec, baselineStart) == 91);
static_assert(offsetof(RtkObsRec, count) == 92);
static_assert(offsetof(RtkObsRec, latitude) == 96);
static_assert(offsetof(RtkObsRec, geoid) == 120);
static_assert(offsetof(RtkObsRec, initSats) == 128);
static_assert(offsetof(RtkObsRec, statistics) == 132);
static_assert(offsetof(RtkObsRec, pdop) == 156);
static_assert(offsetof(RtkObsRec, averaged1) == 160);
static_assert(offsetof(RtkObsRec, averaged3) == 168);
static_assert(offsetof(RtkObsRec, epochs) == 176);
static_assert(offsetof(RtkObsRec, date) == 180);
static_assert(offsetof(RtkObsRec, daily) == 184);
static_assert(offsetof(RtkObsRec, start) == 188);
static_assert(offsetof(RtkObsRec, end) == 192);
static_assert(offsetof(RtkObsRec, attribute) == 196);
static_assert(offsetof(RtkObsRec, solution) == 200);
static_assert(offsetof(RtkObsRec, glonassSats) == 202);

static_assert(sizeof(RtkSafetyRec) == 216);

// The base-use record of a base: its first 40 bytes.
inline BaseUseRec BaseUseOf(const BaseStationRec& base) {
    BaseUseRec use;
    __builtin_memcpy(static_cast<void*>(&use), static_cast<const void*>(&base), sizeof use);
    return use;
}
static_assert(offsetof(RtkSafetyRec, record) == 8);

} // namespace olza::records
