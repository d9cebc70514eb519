// libFuzzer harness for the background drawing files' readers. The input is a 16-bit length,
// that many bytes of "\HAI.DAT" and the rest as "\HAI.XY"; every record is read with its
// vertices, which come whole or not at all.

#include "libs/geopane/fuzz/fuzz_device.h"
#include "libs/geopane/store/background.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

void put(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& root = geopane_fuzz::device_root();
    if (size < 2)
        return 0;
    size_t split = std::min<size_t>(size - 2, data[0] | (data[1] << 8));
    std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    geopane::BackgroundStore* b = geopane::background();
    if (!b || !b->create())
        std::abort();
    put(root / "HAI.DAT", rest.substr(0, split));
    put(root / "HAI.XY", rest.substr(split));
    int32_t n = b->count();
    if (n != static_cast<int32_t>(split / sizeof(geopane::BackgroundRecord)))
        std::abort();
    std::vector<geopane::Vertex> vertices;
    for (int32_t i = 0; i < n; ++i) {
        geopane::BackgroundRecord r{};
        if (b->read_record(i, r) != 0)
            std::abort();
        int rc = b->read_vertices(r, vertices);
        if (rc == 0 ? vertices.size() != static_cast<size_t>(r.count) : !vertices.empty())
            std::abort();
    }
    return 0;
}
