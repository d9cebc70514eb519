#pragma once
// The route check of the control-point program: whether the stations observed so far form the
// route of the route definition, from its start (or, reversed, from its arrival end).

#include "programs/setobs-common/context.h"

#include <string>

namespace olza::setobs {

struct RouteCheckResult {
    std::u16string message;
    bool ok = false; // the closing "正常に構成されています" message
};

// Over the route definition and station table of the context.
RouteCheckResult CheckRoute(const Context& c);

} // namespace olza::setobs
