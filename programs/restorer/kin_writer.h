#pragma once
// Rebuilds RTK (320) and VRS (330) work records: the 12-byte header at the root, the base-station
// list and the point list, then one node per base station (its 4-byte key, then 208-byte
// observations).

#include "programs/restorer/writeback_store.h"

#include <string>
#include <vector>

namespace olza::restorer {

inline constexpr int kKinLimit = -99;
inline constexpr int kKinMaxBases = 10;
inline constexpr int kKinMaxObservations = 500;

class KinWriter {
public:
    void Reset();
    // The header's zone comes from the GNSS settings.
    int Create(int program, const std::u16string& name, int* part);
    int CreateWith(int program, const void* header12, const std::u16string& name, int* part);
    // 0, kKinLimit when ten base stations are known, or the store's failure (-1).
    int SelectBase(const void* record40);
    int AddPoint(const void* record184);
    int PutPoint(const void* record184);
    int AddObservation(const void* record208);
    int PutObservation(const void* record208);

private:
    JDbNodeLoc m_root{};
    JDbNodeLoc m_bases{};
    JDbNodeLoc m_points{};
    JDbNodeLoc m_base{};
    bool m_hasBase = false;
    std::vector<int32_t> m_keys;
    int m_observations = 0;
    int m_pointIndex = -1;
    int m_observationIndex = -1;
};

} // namespace olza::restorer
