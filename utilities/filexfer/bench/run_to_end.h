#pragma once
// A file run (an export or a receive from a file) stepped to its end, its ticks back to back.

#include "utilities/filexfer/file_runs.h"

namespace filexfer_bench {

// Whether the run ended done.
template <typename Run>
bool RunToEnd(Run& run) {
    olza::filexfer::ShownLines shown;
    olza::filexfer::StepResult r = olza::filexfer::StepResult::kMore;
    while (r == olza::filexfer::StepResult::kMore)
        r = run.Step(&shown);
    return r == olza::filexfer::StepResult::kDone;
}

} // namespace filexfer_bench
