#pragma once
// The instrument-event rule of the set-up screens of the coordinate collection and check
// programs: with ID tracking, events 0, 1, 20, 21 and 22 stop a distance measurement and 40
// starts one; anything else, and everything without it, does nothing. Returns 0.

#include "libs/formkit/formkit_export.h"

#include "platform/core/types.h"

namespace olza::formkit {

FORMKIT_API LRESULT OnSetupInstrumentEvent(WPARAM code, LPARAM datum);

} // namespace olza::formkit
