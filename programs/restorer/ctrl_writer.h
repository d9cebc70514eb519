#pragma once
// Rebuilds control-point work records (program 350): class and route at the root, one node per
// station, up to two set nodes below it, 104-byte records throughout.

#include "programs/restorer/station_sets.h"

#include <string>

namespace olza::restorer {

class CtrlWriter {
public:
    int Create(int* part, const std::u16string& name);
    int AddClass(const int32_t (&values)[4]);
    int AddRoute(const void* first32);
    int AddStation(const void* first96);
    int EndStation(int hour, int minute, int second);
    // A face code above 3 has no set node and is not written.
    int AddObservation(const void* record104);
    void ClearPairs();
    void KeepPair(int kind, int pointNo, double first, double second);
    int FindPair(int kind, int pointNo, double* first, double* second) const;

private:
    JDbNodeLoc m_root{};
    StationNode m_station;
    StationSets<2> m_sets;
    FacePairs m_pairs;
};

} // namespace olza::restorer
