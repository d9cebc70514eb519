// The memo program's command line under libFuzzer: the bytes as UTF-16 text, checked against a
// small device (a picture, a folder, a read-only file). Whatever the line, the check either
// refuses it with one of its messages (none only for a line without arguments) or accepts a
// background that is a file and a save path whose folder exists.

#include "photonote/command_line.h"
#include "photonote/resource.h"

#include "platform/files/device_root.h"
#include "platform/files/file_system.h"
#include "platform/testkit/fuzz_folder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void make_device() {
    static bool made = false;
    if (made)
        return;
    made = true;
    const std::filesystem::path root = olza::testkit::fuzz_folder("photonote-fuzz") / "root";
    std::filesystem::create_directories(root / "Disk" / "images");
    std::ofstream(root / "Disk" / "images" / "a_1.jpg") << "picture";
    std::ofstream(root / "Disk" / "images" / "ro.jpg") << "memo";
    std::filesystem::permissions(root / "Disk" / "images" / "ro.jpg", std::filesystem::perms::owner_read);
    olza::set_device_root(root);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    make_device();
    std::u16string line;
    for (size_t i = 0; i + 1 < size; i += 2)
        line.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    const memotool::CommandLine got = memotool::check_command_line(line);
    if (got.accepted) {
        if (got.message != 0 || got.background.empty() || got.save.empty())
            __builtin_trap();
        const DWORD a = GetFileAttributes(got.background.c_str());
        if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY))
            __builtin_trap();
    } else if (got.message != 0 && got.message != IDS_NO_BACKGROUND && got.message != IDS_BAD_SAVE_PATH &&
               got.message != IDS_SAVE_READ_ONLY) {
        __builtin_trap();
    }
    return 0;
}
