#include "libs/gnsslink/fuzz/fuzz_link.h"

#include "libs/prefstore/prefstore.h"
#include "platform/files/device_root.h"

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace gnsslink_fuzz {

void prepare_device() {
    static const bool ready = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "olza-gnsslink-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            __builtin_trap();
        olza::set_device_root(pattern);
        JKJknInit();
        return true;
    }();
    (void)ready;
}

} // namespace gnsslink_fuzz
