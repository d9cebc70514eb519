/*
 * Holds the one state object that the entry points and the screens share, edits its fixed-size
 * point list in place and works out the test time shown to the user.
 */
#include "programs/Ageing/ageing_state.h"

#include "platform/core/format.h"

#include <cmath>

namespace olza::ageing {

bool PointList::Append(const AgeingPoint& p) {
    if (m_count >= kMaxEntries)
        return false;
    m_entries[static_cast<size_t>(m_count++)] = p;
    return true;
}

void PointList::Remove(int i) {
    if (i < 0 || i >= m_count)
        return;
    // Closes the gap by shifting, so the order of the points, which is the measuring order, is
    // kept.
    for (int k = i; k + 1 < m_count; ++k)
        m_entries[static_cast<size_t>(k)] = m_entries[static_cast<size_t>(k + 1)];
    --m_count;
}

ModuleState& State() {
    static ModuleState state;
    return state;
}

void ResetState(ModuleState& s) {
    s = ModuleState{};
}

std::u16string EstimateText(int n, int p, int s) {
    long hours = 0;
    long minutes = 0;
    long seconds = 0;
    // n counts the reference, and each other point is measured on both faces: n = 3, p = 2, s = 1
    // gives 1.5 * 8 + 14 * 2 = 40 s.
    if (n >= 2) {
        // 1.5 s per distance result, 14 s of turning and aiming per point and set.
        const double points = static_cast<double>(s) * (n - 1);
        const double t = 1.5 * (2.0 * points * p) + 14.0 * points;
        hours = static_cast<long>(std::trunc(t / 3600));
        const double rest = t - 3600.0 * static_cast<double>(hours);
        minutes = static_cast<long>(std::trunc(rest / 60));
        seconds = static_cast<long>(std::trunc(rest - 60.0 * static_cast<double>(minutes)));
    }
    return format(u"約 %5ld:%02ld:%02ld", hours, minutes, seconds);
}

} // namespace olza::ageing
