// Any bytes as the package the installer is started on: it ends, and leaves neither its mark nor
// anything aside, whether it installed or refused.
#include "platform/device/package_install.h"

#include "platform/files/device_root.h"
#include "platform/testkit/fuzz_folder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace {

namespace fs = std::filesystem;

const fs::path& root() {
    static const fs::path folder = [] {
        fs::path made = olza::testkit::fuzz_folder("olza-install-fuzz");
        olza::set_device_root(made);
        // Writable, as on the collector the desktop installer reaches.
        fs::create_directories(made / "Disk" / "Program Files" / "olza");
        olza::mount(olza::program_folder_device_path(), made / "Disk" / "Program Files" / "olza", false);
        return made;
    }();
    return folder;
}

bool leftover(const fs::path& folder) {
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.path().filename().string().starts_with(".olza-aside-") ||
            e.path().filename().string().starts_with(".olza-install"))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& device = root();
    // Each input on a fresh device.
    for (const auto& e : fs::directory_iterator(device))
        fs::remove_all(e.path());
    fs::create_directories(device / "Disk" / "Program Files" / "olza");
    fs::create_directories(device / "Windows" / "AppMgr" / "Install");
    std::ofstream(device / "Windows" / "AppMgr" / "Install" / "p.CAB", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    olza::install_package(u"/noaskdest \"\\Windows\\AppMgr\\Install\\p.CAB\"");
    if (leftover(device))
        std::abort();
    return 0;
}
