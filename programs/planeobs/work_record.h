#pragma once
// The work record of the plane observation program: the store's tree of 96-byte records (root:
// set conditions and route; one node per station; up to three set nodes below each), the
// in-memory tables that mirror it, and every read and write. Each stored station and measured
// observation is also copied to the safety log.

#include "programs/planeobs/obs_entry.h"
#include "programs/planeobs/plane_obs_record.h"
#include "programs/planeobs/settings.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace olza::planeobs {

inline constexpr int kMaxStations = 100;
inline constexpr int kMaxObservations = 300;
inline constexpr int kMaxRemeasure = 150;

struct StationEntry {
    int kind = kEntryEmpty; // 2 stored, 10 inserted, 11 empty
    int stationPoint = 0;
    int backsightPoint = 0;
    JDbNodeLoc node{};
    int calcFlag = 0;
    int routeFlag = 1;
};

struct RemeasureEntry {
    int kind = 0; // before superseding
    int pointNo = 0;
    int type = 0;
    int faceStep = 0;
    int distanceFlag = 0;
    bool done = false;
    double targetHeight = 0;
    int prismConstant = 0;
};

class WorkRecord {
public:
    // Shows the write-error box; replaced by tests.
    std::function<void()> onWriteError;
    // Shows the safety log's error box for a code of VigilancyWrite; replaced by tests.
    std::function<void(int code)> onSafetyError;

    void Open(int programNo, const std::u16string& title, int workRecord);
    int FirstSave(const std::u16string& name);
    void WriteConditionsRecord();
    int ReadRouteRecord(RouteRecord* route);
    // False when the work record or the route could not be written (the error was shown).
    bool WriteRouteRecord(const RouteRecord& route);

    int ReadStation(int index, StationRecord* record);
    // The station count, or -1 when the store refused the write (nothing else changes then).
    int WriteStation(int index, StationRecord record);
    void WriteEndTime(int index, bool clear);
    // False when the store refused the deletion (the error was shown; nothing else changes).
    bool DeleteStation(int index);
    int InsertStation(int index);

    int LoadStationObservations(int index);
    int PrepareObservation(int entryIndex, ObservationRecord* record, int* kind);
    // The stored record of a measured entry, without touching the screen's state.
    bool ReadObservation(int entryIndex, ObservationRecord* record) const;
    // The entry count, or -1 when the store refused the write (nothing else changes then).
    int WriteObservation(int stationIndex, int entryIndex, ObservationRecord record);
    // False when the store refused the deletion (the error was shown; nothing else changes).
    bool DeleteObservation(int entryIndex);
    void InsertObservation(int entryIndex);

    void StartRemeasure(int setStart);
    // Fills *out with the first pending entry; false when none is pending.
    bool NextRemeasure(RemeasureEntry* out);
    bool HasNextSet() const;
    bool AdvanceSet();
    // Where the loaded station's observation goes on: the first free entry, the current set
    // and the kind of its next record (the set's backsight until it has one).
    int ResumeEntry(int* kind);
    bool NeedsAccuracyQuestion() const;
    void SetBacksightTypes();
    void FinishRemeasure();
    void SetToLastSet();
    int MaxSets() const;

    // Backsight coordinates from the coordinate list, or 10 m north of the station.
    void LoadBacksightCoordinates();

    // The type among `types` with the largest set count (first on a tie).
    int TypeWithMostSets(int types) const;

    // The program-wide state, read and set by the screens.
    int programNo = 31;
    std::u16string title;
    int number = 0;
    std::u16string name;
    Settings settings;
    int conditionsKind = kEntryEmpty;
    std::array<StationEntry, kMaxStations> stations{};
    int stationCount = 0;
    int currentStation = 0;
    StationContext ctx; // station globals and the observation list of the current station
    int stationPoint = 0;
    int backsightPoint = 0;
    int weather = 0, wind = 0;
    int carried = 0;
    bool endTimeWritten = false;
    int serial = 0;
    std::array<JDbNodeLoc, 3> setNodes{};
    std::array<bool, 3> setNodeExists{};
    int currentSet = 0; // first face step of the current set: 0, 2 or 4
    bool remeasure = false;
    std::array<bool, 3> remeasured{};
    std::vector<RemeasureEntry> remeasureList;
    bool targetDistanceFlag = true;
    // What the last "M" frame said, for the "S" frames after it.
    int frameStation = 0, frameBacksight = 0;
    double frameInstrumentHeightMm = 0;

private:
    bool RootNode(JDbNodeLoc* root) const;
    bool WriteRootItem(int kind, const void* record);
    bool SetNode(int set, JDbNodeLoc* node);
    void LoadStationCoordinates();
    void SendFrames(int frameKind, const ObservationRecord& record);
    void ReportWriteError();
    // A stored record's copy in the safety log; a refused copy is reported, as a failed store is.
    void CopyToSafetyLog(const void* record);
    int Part() const { return number; }
};

// Coordinates of a point number from the coordinate list; false when it has no XY.
bool PointXY(int number, double* x, double* y);
bool PointZ(int number, double* z);
std::u16string PointName(int number);

} // namespace olza::planeobs
