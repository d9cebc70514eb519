#pragma once
// One step of the batch recalculation without its screen: an entry read, its input points
// looked up in order, its computation run and its result points registered. The screen shows
// the view and each value as the step reaches it; the benchmark runs the steps alone.

#include "programs/crosscalc/computations.h"
#include "programs/crosscalc/entry_list.h"
#include "programs/crosscalc/recalc_view.h"

#include <functional>
#include <string>

namespace olza::crosscalc {

enum class StepResult {
    Done,
    Skipped,         // a record of another method code
    ReadFailed,      // the store could not give the entry back
    MissingPoint,    // an input point is not listed or has no coordinates
    NoResult,        // the computation has none
    RegisterFailed,  // a result point could not be registered
    WriteFailed,     // a result point's write to the coordinate list failed
    NumberOutOfRange // a division-point number left 1 to 99999
};

struct StepDisplay {
    std::function<void(const MethodView&)> view;                 // before the first lookup
    std::function<void(int field, const std::u16string&)> value; // each value as it is known
};

StepResult RecalcEntry(const EntryList& entries, int index, const Rounding& rounding, int noMov, int noCount,
                       const StepDisplay& display = {});

} // namespace olza::crosscalc
