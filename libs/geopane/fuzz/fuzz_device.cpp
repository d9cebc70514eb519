/*
 * Sets up the device root and opens the map store on the first call to device_root(); later calls
 * return the same path, and a failed open aborts the run.
 */
#include "libs/geopane/fuzz/fuzz_device.h"

#include "libs/geopane/geopane.h"

#include "platform/files/device_root.h"
#include "platform/testkit/fuzz_folder.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace geopane_fuzz {

const std::filesystem::path& device_root() {
    static const std::filesystem::path root = [] {
        const std::string pattern = olza::testkit::fuzz_folder("geopane-fuzz").string();
        olza::set_device_root(pattern);
        if (Mapdb_Opn(1) != 0)
            std::abort();
        // Closed before the platform's own statics go, which its open files need.
        std::atexit([] {
            // Closing repeats until Mapdb_Cls returns non-zero, not just once.
            while (Mapdb_Cls() == 0) {
            }
        });
        return std::filesystem::path(pattern);
    }();
    return root;
}

} // namespace geopane_fuzz
