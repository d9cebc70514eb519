#pragma once
// The module state of one loaded ageing test: the test point list (entry 0 the reference, then
// up to twenty test points), the two counts, the reference direction and the two log paths.
// It lives while the library stays loaded; the screens only read and change it.

#include "platform/core/types.h"

#include <array>
#include <cstdint>
#include <string>

namespace olza::ageing {

// One registered direction: angles in ddd.mmss, mode 0 prism ("PR"), 1 non-prism ("NP").
struct AgeingPoint {
    double ha = 0;
    double va = 0;
    int32_t mode = 0;
};

inline constexpr int kMaxEntries = 21;
inline constexpr int kMinCount = 1;
inline constexpr int kMaxCount = 999;

class PointList {
public:
    int count() const { return m_count; }
    const AgeingPoint& at(int i) const { return m_entries[static_cast<size_t>(i)]; }
    // False, and nothing changed, when the list is full.
    bool Append(const AgeingPoint& p);
    // Later entries move one place down; an index outside the list changes nothing.
    void Remove(int i);
    void Clear() { m_count = 0; }

private:
    std::array<AgeingPoint, kMaxEntries> m_entries{};
    int m_count = 0;
};

struct ModuleState {
    HWND host = nullptr;
    PointList points;
    int perPoint = 1;
    int sets = 1;
    double referenceDirection = 0; // ddd.mmss
    bool referenceTaken = false;
    std::u16string prLog;
    std::u16string npLog;
};

// The one state of this load.
ModuleState& State();
// Back to the initial values (host and log paths included).
void ResetState(ModuleState& s);

// The estimated test time for n list entries, p measurements per point and s sets:
// "約 %5ld:%02ld:%02ld".
std::u16string EstimateText(int n, int p, int s);

} // namespace olza::ageing
