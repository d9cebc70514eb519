#pragma once
// The six method screens: 130 four points, 131 two circles, 132 offset point, 133 two
// directions, 134 division of a line, 135 circle and line. Each has its fields, its checks in
// its own order, the record it builds and the fields a stored calculation resets.

#include "programs/crosscalc/method_dialog.h"

#include <memory>

namespace olza::crosscalc {

// The screen of a method 1 to 6, or nullptr.
std::unique_ptr<MethodDialog> MakeMethodDialog(int method, EntryList& entries,
                                               const DisplaySettings& settings);

} // namespace olza::crosscalc
