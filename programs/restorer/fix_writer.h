#pragma once
// Rebuilds reference-coordinate and fixed-point observation work records (program 360): at the
// root the kind value and the caller's value, the conditions and station headers and the
// backsight; one observation node with the 240-byte sightings.

#include "programs/restorer/writeback_store.h"

#include <string>
#include <vector>

namespace olza::restorer {

class FixWriter {
public:
    // reference: the reference-coordinate kind (kind value 0), else fixed point (2).
    explicit FixWriter(bool reference) : m_reference(reference) {}
    int Create(int* part, const std::u16string& name, int32_t value);
    int AddHeader(const void* bytes92);
    int AddRootRecord(const void* record240);
    // By the update flag (byte 136) and the point number (int at 4).
    int PutObservation(const void* record240);

private:
    struct Mapped {
        int32_t pointNo;
        int index;
    };
    bool m_reference;
    JDbNodeLoc m_root{};
    JDbNodeLoc m_observations{};
    std::vector<Mapped> m_map; // grows past the device's 900 entries
};

} // namespace olza::restorer
