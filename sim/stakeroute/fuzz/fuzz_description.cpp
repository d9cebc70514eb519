// libFuzzer harness for olza-stakeroute's route description: each input is a description. It is
// read and checked; one that writes few points is then written into the store of a device root
// of the harness's own, which is emptied again after it. Nothing may crash or hang; a description
// refused before the writing leaves the store empty; one written whole adds a work record for
// each alignment and route.

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/device_root.h"
#include "platform/testkit/fuzz_folder.h"
#include "sim/stakeroute/route_description.h"

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

// The writes go through the store's files, a good part of a millisecond each with the
// sanitizers: descriptions that write more are only read.
constexpr long kMostPointsWritten = 60;

void PrepareDevice() {
    static const bool ready = [] {
        const std::string pattern = olza::testkit::fuzz_folder("olza-stakeroute-fuzz").string();
        olza::set_device_root(pattern);
        JKJknInit();
        if (JZaInit() != 0 || JDbInit() != 0)
            __builtin_trap();
        return true;
    }();
    (void)ready;
}

long PointsWritten(const olza::stakeroute::RouteDescription& d) {
    long points = 0;
    for (const auto& a : d.alignments)
        points += static_cast<long>(a.mains.size());
    for (const auto& r : d.routes)
        points += static_cast<long>(r.layout.stations) * (1 + 2 * static_cast<long>(r.layout.widths.size()));
    return points;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrepareDevice();
    const std::string text(reinterpret_cast<const char*>(data), size);
    olza::stakeroute::RouteDescription read;
    {
        std::istringstream in(text);
        if (!olza::stakeroute::ReadRouteDescription(in, read).empty())
            return 0;
    }
    if (PointsWritten(read) > kMostPointsWritten)
        return 0;
    std::istringstream in(text);
    const std::string error = olza::stakeroute::WriteRouteDescription(in);
    const bool refused_before_writing = error.find("already in use") != std::string::npos;
    if (refused_before_writing && (JDbPart0cnt() != 0 || JZaGetCnt() != 0))
        __builtin_trap();
    if (error.empty() && JDbPart0cnt() != static_cast<int>(read.alignments.size() + read.routes.size()))
        __builtin_trap();
    if (JDbReset() != 0 || JZaReset() != 0)
        __builtin_trap();
    return 0;
}
