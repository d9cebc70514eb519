// libFuzzer harness for olza-stakeroute's route description: each input is a description. It is
// read and checked; one that writes few points, or one that must be refused before any writing
// (its points run past the last number, however many widths it has), is then written into the
// store of a device root of the harness's own, which holds one stored point and is emptied
// again after it. Nothing may crash or hang; a description refused before the writing leaves the
// store as it was, the stored point where it was; one written whole adds a work record for each
// alignment and route.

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

// The point every input finds stored, in the middle of the numbers a description may take.
constexpr int kStoredPoint = 600;
constexpr double kStoredX = 100, kStoredY = 100;

void StorePoint() {
    const int r = JZaAppendNoName(kStoredPoint, u"KEPT");
    if (r < 0 || JZaPutXY(r, kStoredX, kStoredY) != 0)
        __builtin_trap();
}

bool StoredPointKept() {
    double x = 0, y = 0;
    const int r = JZaSearchNo(kStoredPoint);
    return JZaGetCnt() == 1 && r >= 0 && JZaGetXY(r, &x, &y) == 0 && x == kStoredX && y == kStoredY;
}

struct Points {
    long written = 0;
    bool pastLast = false; // some item's points run past 99999: refused before the writing
};

Points PointsOf(const olza::stakeroute::RouteDescription& d) {
    Points p;
    auto add = [&p](int first, long count) {
        p.written += count;
        p.pastLast = p.pastLast || first + count - 1 > 99999;
    };
    for (const auto& a : d.alignments)
        add(a.firstPoint, static_cast<long>(a.mains.size()));
    for (const auto& r : d.routes)
        add(r.layout.firstPoint,
            static_cast<long>(r.layout.stations) * (1 + 2 * static_cast<long>(r.layout.widths.size())));
    return p;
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
    const Points points = PointsOf(read);
    if (points.written > kMostPointsWritten && !points.pastLast)
        return 0;
    StorePoint();
    std::istringstream in(text);
    const std::string error = olza::stakeroute::WriteRouteDescription(in);
    const bool written_in_part = error.find("store refused") != std::string::npos ||
                                 error.find("could not be written") != std::string::npos;
    if (points.pastLast && (error.empty() || written_in_part))
        __builtin_trap();
    if (!error.empty() && !written_in_part && (JDbPart0cnt() != 0 || !StoredPointKept()))
        __builtin_trap();
    if (error.empty() && JDbPart0cnt() != static_cast<int>(read.alignments.size() + read.routes.size()))
        __builtin_trap();
    if (JDbReset() != 0 || JZaReset() != 0)
        __builtin_trap();
    return 0;
}
