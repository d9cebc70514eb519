// libFuzzer harness for the saved map file's reader. Whatever the bytes, the load either
// fails or fills the tables with rows that save whole; a saved file loads back to itself.

#include "libs/geopane/fuzz/fuzz_device.h"
#include "libs/geopane/store/map_file.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& root = geopane_fuzz::device_root();
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    geopane::load_map_bytes(bytes);
    // Every row the reader let in can be written out whole.
    std::string saved;
    if (geopane::save_map_bytes(saved) != 0)
        std::abort();
    if (geopane::load_map_bytes(saved) != 0)
        std::abort();
    std::string again;
    if (geopane::save_map_bytes(again) != 0 || again != saved)
        std::abort();
    // The background images the loads copied.
    std::error_code ec;
    std::filesystem::remove_all(root / "Disk", ec);
    return 0;
}
