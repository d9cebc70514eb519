#include "libs/pointstore/fuzz/fuzz_store.h"

#include "libs/pointstore/bench/bench_boxes.h"
#include "libs/pointstore/boxes.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/device_root.h"
#include "platform/testkit/fuzz_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace olza::pointstore {

// The harnesses leave the store's screens out; the question is never asked (see prepare_device).
OverwriteAnswer ask_overwrite_on_screen(int, const char16_t*) {
    return OverwriteAnswer{};
}

} // namespace olza::pointstore

namespace pointstore_fuzz {
namespace {

std::filesystem::path host(std::u16string_view device_path) {
    auto path = olza::map_device_path(device_path, true);
    if (!path)
        __builtin_trap();
    return *path;
}

} // namespace

void prepare_device() {
    static const bool ready = [] {
        const std::string pattern = olza::testkit::fuzz_folder("olza-pointstore-fuzz").string();
        olza::set_device_root(pattern);
        olza::pointstore::set_overwrite_prompt(nullptr);
        JKJknInit();
        return true;
    }();
    (void)ready;
}

void forget_boxes() {
    pointstore_bench::shown_boxes().clear();
}

void put_file(std::u16string_view device_path, std::string_view bytes) {
    std::filesystem::path path = host(device_path);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void remove_file(std::u16string_view device_path) {
    std::error_code ec;
    std::filesystem::remove(host(device_path), ec);
}

} // namespace pointstore_fuzz
