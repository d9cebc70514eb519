#pragma once
// Rebuilds coordinate-collector work records (program 113): the 48-byte header at the root and
// one observation node of 48-byte records, at most 900.

#include "programs/restorer/writeback_store.h"

#include <string>

namespace olza::restorer {

inline constexpr int kGrabFull = -1;
inline constexpr int kGrabRefused = -2;

class GrabWriter {
public:
    int Create(const void* first40, int* part, const std::u16string& name);
    int End(int hour, int minute, int second);
    // 0, kGrabFull (no box) or kGrabRefused (after the box).
    int AddObservation(const void* record48);

private:
    JDbNodeLoc m_root{};
    JDbNodeLoc m_observations{};
    bool m_made = false;
    int m_count = 0;
};

} // namespace olza::restorer
