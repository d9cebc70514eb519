#pragma once
// Rebuilds plane observation work records (program 31): settings and route at the root, one node
// per station, up to three set nodes below it, 96-byte records throughout.

#include "programs/restorer/station_sets.h"

#include <array>
#include <cstdint>
#include <string>

namespace olza::restorer {

class PlaneWriter {
public:
    // 0, or 1 after the box.
    int Create(int* part, const std::u16string& name);
    void LoadSettings();
    void SetSettings(const uint8_t (&settings)[12]);
    int AddSettings();
    int AddRoute(const void* first28);
    int AddStation(const void* record96);
    int EndStation(int hour, int minute, int second);
    // The first 80 bytes are taken; a set code above 5 has no set node and is not written.
    int AddObservation(const void* first80);
    int FinishStation();
    void ClearPairs();
    void KeepPair(int kind, int pointClass, int pointNo, double first, double second);
    // 0 with the two values, or 1.
    int FindPair(int kind, int pointClass, int pointNo, double* first, double* second) const;

    const std::array<uint8_t, 12>& Settings() const { return m_settings; }

private:
    JDbNodeLoc m_root{};
    StationNode m_station;
    StationSets<3> m_sets;
    std::array<uint8_t, 12> m_settings{};
    FacePairs m_pairs;
};

} // namespace olza::restorer
