#include "libs/gnsslink/fuzz/fuzz_link.h"

#include "libs/prefstore/prefstore.h"
#include "platform/files/device_root.h"
#include "platform/testkit/fuzz_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace gnsslink_fuzz {

void prepare_device() {
    static const bool ready = [] {
        const std::string pattern = olza::testkit::fuzz_folder("olza-gnsslink-fuzz").string();
        olza::set_device_root(pattern);
        JKJknInit();
        return true;
    }();
    (void)ready;
}

} // namespace gnsslink_fuzz
