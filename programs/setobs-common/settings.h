#pragma once
// The settings memos of the two programs: read once at start, written back when the program
// ends. Numbers are kept as decimal text under the program's own key space and the shared 99999.

#include "programs/setobs-common/context.h"

namespace olza::setobs {

inline constexpr int kSharedKeys = 99999;

// Reads the memos into the context and clears the values remembered between readings.
void LoadSettings(Context& c);
void SaveSettings(const Context& c);

} // namespace olza::setobs
