#pragma once
// The line-script front end of the simulated external device: one command per line, what came
// back printed as it arrives. See README.md for the commands.

#include "sim/extdevice/ext_device.h"

#include <functional>
#include <istream>
#include <ostream>

namespace extdev {

struct ScriptIo {
    // Waits up to timeout_ms for bytes from the collector and hands them to the device.
    std::function<void(int timeout_ms)> pump;
    std::ostream& out;
};

// Runs the script; 0 when every line worked and every expectation held, else 1 (the first
// failure ends the run).
int RunScript(std::istream& script, ExtDevice& device, ScriptIo io, int timeout_ms);

} // namespace extdev
