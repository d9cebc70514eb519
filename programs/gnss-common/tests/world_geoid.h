#pragma once
// The real geoid grid (GSIGEO2011) of the shared data beside the checkout, for tests that need a
// usable geoid file.

#include "platform/testkit/build_paths.h"

#include <cstdlib>
#include <filesystem>

namespace olza::gnsscommon::test {

// Copies the grid into `folder` as "geoid.wld"; false when the shared data is absent (the
// checkout is OLZA_SOURCE_DIR, else two levels above the test binaries).
inline bool InstallWorldGeoid(const std::filesystem::path& folder) {
    const char* env = std::getenv("OLZA_SOURCE_DIR");
    const auto checkout = env && *env ? std::filesystem::path(env)
                                      : std::filesystem::path(testkit::bin_dir()).parent_path().parent_path();
    const auto grid = checkout / ".." / "shared" / "data" / "geoid" / "jp_gsi_gsigeo2011.tif";
    if (!std::filesystem::exists(grid))
        return false;
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(grid, folder / "geoid.wld");
    return true;
}

} // namespace olza::gnsscommon::test
