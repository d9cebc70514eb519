#pragma once
// Collection of a traverse work record for sending: the station table, the sightings of one
// station and the order in which a format writes them. Fixed tables, no allocation; a new
// collection overwrites them.

#include "libs/pointstore/pointstore.h"

#include <array>
#include <cstdint>

namespace olza::planesend {

// Where the records of one traverse program keep what the collection reads.
struct TraverseFamily {
    int recordSize;
    int backKind, oldBackKind; // an old kind of -1: the family has none
    int foreKind, oldForeKind;
    int faceOffset;
    int classOffset; // -1: no point classes
    int sightCapacity;
    bool hasDistances;
    // Control points: settings and route record are the first and second root block, and each
    // sighting's target number is fixed by its kind.
    bool fixedRoot;
    int lastFaceStep; // the standard order pairs face steps up to this one
};

inline constexpr TraverseFamily kPlaneFamily{96, 3, 5, 4, 6, 5, 4, 300, true, false, 5};
inline constexpr TraverseFamily kCtrlFamily{104, 3, 5, 4, 6, 4, -1, 20, true, true, 5};
// Projection and boundary points: backsight 1, foresight 2, nothing superseded, two faces.
inline constexpr TraverseFamily kSpurFamily{104, 1, -1, 2, -1, 4, -1, 250, false, false, 1};

inline constexpr int kStationCapacity = 100;
inline constexpr int kSightCapacity = 300;
inline constexpr int kFaceSteps = 6;

struct StationEntry {
    int32_t station = 0;
    int32_t backsight = 0;
    int32_t foresight = 0;
    JDbNodeLoc node{};
};

struct SightEntry {
    int32_t kind = 0;
    uint8_t pointClass = 0;
    uint8_t faceStep = 0;
    int32_t pointNo = 0;
    double distance1 = 0;
    double distance2 = 0;
    int32_t sequence = 0;
    int32_t target = 0;
    uint8_t block = 1;
    JDbNodeLoc node{};
    int32_t dataIndex = -1;
};

class TraverseCollection {
public:
    explicit constexpr TraverseCollection(const TraverseFamily& family) : family_(family) {}

    // Plane records: the first root block of kind 0 (16 bytes kept) / kind 1 (28 bytes kept);
    // control points: the first block, of kind 0 / the second, of kind 1 (32 bytes kept).
    int LoadSettingsRecord(const JDbNodeLoc& root);
    int LoadRouteRecord(const JDbNodeLoc& root);
    // Stations past the table's capacity are noted as left out.
    int CollectStations(const JDbNodeLoc& root);
    int FindStationEntry(int count, int station, int backsight, int* index) const;
    // The output order's length in the current send format; 0 when nothing is to be written.
    // Sightings past the family's capacity are noted as left out.
    int CollectSights(int stationIndex);
    void NumberTargets(int length);
    int FindPairedSight(int mode, int face, int n, const SightEntry& reference, int* index) const;
    void MarkClasses(int n, int flags[4]) const;
    void MarkFaceSteps(int n, int pointClass, int flags[kFaceSteps]) const;

    // The route's first station; when it is not in the table, every station is noted as left out.
    int RouteStart(int count, int start, int backsight, int* index);
    // The station walked in route form is used up so that it is never visited twice. At the end
    // of the chain the stations never reached are noted as left out.
    int NextRouteStation(int count, int current);

    const uint8_t* settings() const { return settings_.data(); }
    const uint8_t* route() const { return route_.data(); }
    StationEntry& station(int i) { return stations_[static_cast<size_t>(i)]; }
    const SightEntry& sight(int i) const { return sights_[static_cast<size_t>(i)]; }
    int order(int i) const { return order_[static_cast<size_t>(i)]; }
    int collected() const { return collected_; }

private:
    bool IsBack(int kind) const;
    bool IsFore(int kind) const;
    bool IsOld(int kind) const;
    int LoadRootKind(const JDbNodeLoc& root, int kind, uint8_t* copy, size_t n);
    int LoadRootBlock(const JDbNodeLoc& root, int index, int kind, uint8_t* copy, size_t n);
    int StandardOrder(int n, int maxFace, const bool* superseded);
    void NoteStationsOffRoute(int count) const;

    TraverseFamily family_;
    std::array<uint8_t, 16> settings_{};
    std::array<uint8_t, 32> route_{};
    std::array<StationEntry, kStationCapacity> stations_{};
    std::array<SightEntry, kSightCapacity> sights_{};
    std::array<int, kSightCapacity> order_{};
    int collected_ = 0;
};

// The tables of plane, control-point and projection/boundary point observation (one set each for the
// program's run).
TraverseCollection& PlaneCollection();
TraverseCollection& CtrlCollection();
TraverseCollection& SpurCollection();

} // namespace olza::planesend
