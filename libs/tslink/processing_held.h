#pragma once
// A scope during which the instrument library does not handle reports: a bulk read of the store
// or a long computation must not be interleaved with a report's handler touching the same data.

#include "libs/tslink/tslink.h"

namespace olza::tslink {

class ProcessingHeld {
public:
    ProcessingHeld() { TSLINKProcessEnable(0); }
    ~ProcessingHeld() { TSLINKProcessEnable(1); }
    ProcessingHeld(const ProcessingHeld&) = delete;
    ProcessingHeld& operator=(const ProcessingHeld&) = delete;
};

} // namespace olza::tslink
