#pragma once
// The saved map file's bytes, as MapWin_SavDat writes and MapWin_LodDat reads them (exported for
// the fuzz target and the tests).

#include <cstdint>
#include <string>
#include <string_view>

namespace geopane {

// The whole file of the open store: 0; -1 store not open or a table closed; -3 a row that
// cannot be saved whole; -4 the background image cannot be read.
__attribute__((visibility("default"))) int32_t save_map_bytes(std::string& out);
// Loads a file's bytes into the open store: 0, or the first failing block's result
// (kMapWinPictureLeftOut: all but the background picture).
__attribute__((visibility("default"))) int32_t load_map_bytes(std::string_view bytes);

} // namespace geopane
