// Any bytes as a package: refused, or members that lie inside what was read and together take no
// more than it.
#include "platform/device/cabinet.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto members = olza::read_cabinet({data, size});
    if (!members)
        return 0;
    size_t total = 0;
    for (const auto& m : *members)
        if (m.name.empty() || m.name.find('\\') != std::string::npos || (total += m.bytes.size()) > size)
            std::abort();
    return 0;
}
