#pragma once
// The value of a typed field, or none when it is empty.

#include "libs/formkit/tedit_number.h"

#include <optional>

namespace olza::refstation {

inline std::optional<double> ValueOf(TEditDbl& f) {
    return f.IsNull() ? std::nullopt : std::optional<double>(f.GetVal());
}

inline std::optional<double> ValueOf(TEditInt& f) {
    return f.IsNull() ? std::nullopt : std::optional<double>(f.GetVal());
}

} // namespace olza::refstation
