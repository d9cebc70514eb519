#pragma once
// Rebuilds projection-point (351) and boundary-point (352) work records: one node per station
// with its station record, one set node below it, 104-byte records.

#include "programs/restorer/station_sets.h"

#include <string>

namespace olza::restorer {

class SpurWriter {
public:
    // program 351 or 352, as the kind chosen on the main screen says.
    explicit SpurWriter(int program) : m_program(program) {}
    int Create(int* part, const std::u16string& name);
    int AddStation(const void* first96);
    int EndStation(int hour, int minute, int second);
    void ClearSet() { m_setMade = false; }
    int AddObservation(const void* record104);

private:
    int m_program;
    JDbNodeLoc m_root{};
    StationNode m_station;
    JDbNodeLoc m_set{};
    bool m_setMade = false;
};

} // namespace olza::restorer
