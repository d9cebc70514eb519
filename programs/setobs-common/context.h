#pragma once
// The program context of the control-point program (350) and the projection-point program (351,
// 352): one instance per loaded library, read and changed by every screen. Which program runs is
// told by the program number; the stored formats are in common/records/setobs_records.h.

#include "common/records/setobs_records.h"

#include "libs/pointstore/pointstore.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace olza::setobs {

using records::ObservationRecord;
using records::RouteConditionsRecord;
using records::RouteDefinitionRecord;
using records::StationRecord;

inline constexpr int kMaxStations = 100;
inline constexpr int kControlProgram = 350;

// Slot kinds of the station table besides the stored record kinds.
inline constexpr int kCtrlSlotInserted = 10;
inline constexpr int kCtrlSlotEmpty = 11;
inline constexpr int kSpurSlotInserted = 3;
inline constexpr int kSpurSlotEmpty = 4;

struct StationSlot {
    int kind = kCtrlSlotEmpty;
    int stationPoint = 0;
    int backsightPoint = 0;
    int foresightPoint = 0; // 350
    JDbNodeLoc node{};
    int calcFlag = 0;
    int accuracyFlag = 1;
    int endFlag = 0;             // 350
    double instrumentHeight = 0; // 350
    double backsightHeight = 0;  // 350: target height of the first set pair's backsight
    double foresightHeight = 0;  // 350: target height of the first set pair's foresight
};

// The tolerances of a survey grade in 351 and 352.
struct AccuracyClass {
    uint8_t index = 0;
    std::u16string name;
    uint8_t setDifference = 0;      // 較差, arc-seconds
    uint8_t constantDifference = 0; // 定数差, arc-seconds
    uint8_t distanceDifference = 0; // 距離差, mm
    uint8_t checkDistance = 0;      // 距離制限, mm
    bool operator==(const AccuracyClass&) const = default;
};

// The settings memos, read at start and written back at the end.
struct Settings {
    double targetHeight = 0;
    bool lockOff = false;
    bool autoName = true;
    int nextSijun = 0; // 350
    int nextKikai = 0; // 351, 352
    int nextKousi = 0; // 351, 352
    bool sflgKousi = false;
    int verticalZeroMode = 0;
};

// The values of the station last read or written; a new station starts from them.
struct StationMemos {
    double scale = 0;
    double elevation = 0;
    double temperature = 0;
    double pressure = 0;
    double ppm = 0;
    uint8_t weather = 0;
    uint8_t wind = 0;
    int32_t carried = 0;
    double instrumentHeight = 0; // 351, 352
    uint8_t accuracyIndex = 0;   // 351, 352: the class of a new station
    AccuracyClass accuracy;      // 351, 352: the block of the current station
};

struct Context {
    int programNo = kControlProgram;
    std::u16string title;
    int workRecord = 0;
    std::u16string name;
    JDbNodeLoc root{};

    Settings settings;
    StationMemos memos;
    // Remembered between readings.
    uint8_t signClass = 0, materialClass = 0;
    std::u16string remark;
    int currentSetPair = 0; // 350
    int sequence = 0;
    bool reobservation = false; // 350
    bool pointDistance = true;  // 351, 352

    // Memory copies of the root records (350).
    RouteConditionsRecord conditions;
    RouteDefinitionRecord definition;
    bool hasDefinition = false;

    std::array<StationSlot, kMaxStations> stations{};
    int stationCount = 0;
    int currentStation = 0;
    int currentStationPoint = 0;
    int endFlag = 0;
    double stationX = 0, stationY = 0, stationZ = 0; // 351, 352

    // Filled by the observation tables of the current station: the horizontal angle of its
    // first backsight reading (radians), and in 351, 352 its face-left backsight.
    double backsightReading = 0;
    bool hasFaceLeftBacksight = false;
    ObservationRecord faceLeftBacksight;
    double backsightX = 0, backsightY = 0;

    bool control() const { return programNo == kControlProgram; }
    int slotEmpty() const { return control() ? kCtrlSlotEmpty : kSpurSlotEmpty; }
    int slotInserted() const { return control() ? kCtrlSlotInserted : kSpurSlotInserted; }
    int stationKind() const { return control() ? records::kCtrlStation : records::kSpurStation; }
};

Context& Ctx();

// Every message box of the program context goes through here, so that tests can read them.
using BoxFn = std::function<int(const char16_t* text, const char16_t* caption, unsigned flags)>;
void SetBoxHandler(BoxFn fn); // null restores the platform's box
int ShowBox(const char16_t* text, const char16_t* caption, unsigned flags);

// "データを書き込む事ができませんでした。…" titled "書き込みエラー".
void ShowWriteError();

} // namespace olza::setobs
