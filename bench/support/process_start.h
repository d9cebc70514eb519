#pragma once
// The reference for a program's start: a process spawned and waited for, the start and end that
// every program pays on this machine (exec, the loader, page faults), by default /bin/true.

#include "bench/support/reference.h"

#include <string>
#include <vector>

namespace olza::bench {

class ProcessStart : public Reference {
public:
    explicit ProcessStart(std::vector<std::string> argv = {"/bin/true"});
    const char* name() const override { return "spawn"; }
    std::string missing() const override;
    // On the wall, from the spawn to the reaped end; on a CPU clock, the child's user and system
    // time.
    double run(Clock clock) override;

private:
    std::vector<std::string> m_argv;
};

} // namespace olza::bench
