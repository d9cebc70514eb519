#pragma once
// A device root of the harness's own for the whole run, with the map store open on it.

#include <filesystem>

namespace geopane_fuzz {

// Made once; the store is opened fresh.
const std::filesystem::path& device_root();

} // namespace geopane_fuzz
