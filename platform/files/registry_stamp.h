#pragma once
// A cheap look at whether what this process reads from the registry may have changed, for caches
// of values read from it. It moves at every change made in this process (also one taken back
// after a failed write), when the tree is loaded again and when the device root changes; reading
// it takes no lock. Another process's changes reach this process only when it loads the tree
// again (see registry.h).

#include <cstdint>

namespace olza {

struct RegistryStamp {
    uint64_t root = 0;
    uint64_t changes = 0;
    bool operator==(const RegistryStamp&) const = default;
};
RegistryStamp registry_stamp();

} // namespace olza
