// libFuzzer harness for the geoid grid file, read whole as the geoid switch loads it and the
// geoid heights sample it: each input is the file's bytes, written under a name of its own (the
// session keeps what it opened by the name) into a device root of the harness's own. Nothing may
// crash or hang; a grid that opens gives, at each position, a finite geoid height or none.

#include "outside/gnsscalc/geoid.h"
#include "platform/files/device_root.h"
#include "platform/testkit/fuzz_folder.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace {

std::filesystem::path& Folder() {
    static std::filesystem::path folder = [] {
        const std::filesystem::path root = olza::testkit::fuzz_folder("olza-geoid-fuzz");
        olza::set_device_root(root.string());
        std::filesystem::create_directories(root / "Disk" / "olzadata");
        return root / "Disk" / "olzadata";
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static unsigned long inputs = 0;
    const std::string name = "geoid" + std::to_string(++inputs) + ".jpn";
    const std::filesystem::path file = Folder() / name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::u16string device = u"\\Disk\\olzadata\\" + std::u16string(name.begin(), name.end());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int datum : {0, 1}) {
        const auto grid = olza::gnsscalc::open_geoid(datum, device);
        if (!grid)
            continue;
        const double positions[][2] = {{36.0, 140.0}, {35.0, 139.0}, {36.71, 139.43},
                                       {37.0, 141.0}, {45.5, 150.0}, {nan, 140.0}};
        for (const auto& p : positions)
            if (const auto n = olza::gnsscalc::sample_geoid(*grid, p[0], p[1]); n && !std::isfinite(*n))
                __builtin_trap();
    }
    olza::gnsscalc::ProjSession::instance().release();
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return 0;
}
