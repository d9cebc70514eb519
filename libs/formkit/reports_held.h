#pragma once
// The busy guard of the programs: while the store is read in bulk, a list filled or a figure
// computed, the instrument's reports wait and the wait cursor shows.

#include "libs/formkit/formkit_export.h"

#include "platform/core/types.h"

namespace olza::formkit {

// The wait cursor goes up before the reports are held and down after they resume, so that the
// whole hold is under it; the caller's cursor comes back.
class FORMKIT_API ReportsHeld {
public:
    ReportsHeld();
    ~ReportsHeld();
    ReportsHeld(const ReportsHeld&) = delete;
    ReportsHeld& operator=(const ReportsHeld&) = delete;

private:
    HCURSOR m_cursor;
};

} // namespace olza::formkit
