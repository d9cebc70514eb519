#pragma once
// The real geoid grid (GSIGEO2011) of the shared data, for tests that need a usable geoid file.

#include "platform/testkit/shared_data.h"

#include <filesystem>

namespace olza::gnsscommon::test {

// Copies the grid into `folder` as "geoid.wld"; false when the shared data is absent
// (testkit::shared_data says where it is looked for).
inline bool InstallWorldGeoid(const std::filesystem::path& folder) {
    const auto grid = testkit::shared_data("geoid/jp_gsi_gsigeo2011.tif");
    if (!std::filesystem::exists(grid))
        return false;
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(grid, folder / "geoid.wld");
    return true;
}

} // namespace olza::gnsscommon::test
