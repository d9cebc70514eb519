/*
 * Names a folder for each medium, checks through statfs what file system it is on, and points
 * TMPDIR there once the check has passed.
 */
#include "bench/support/device_medium.h"

#include <linux/magic.h>
#include <stdlib.h>
#include <sys/vfs.h>

namespace olza::bench {

std::filesystem::path medium_folder(Medium medium) {
    return medium == Medium::tmpfs ? "/dev/shm" : "/var/tmp";
}

std::string not_on(const std::filesystem::path& folder, Medium medium) {
    struct statfs fs {};
    if (::statfs(folder.c_str(), &fs) != 0)
        return folder.string() + " is not there";
    // A ramfs counts as tmpfs here, since it too keeps its files in memory.
    const bool tmpfs = fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC;
    if (medium == Medium::tmpfs && !tmpfs)
        return folder.string() + " is not a tmpfs";
    if (medium == Medium::disk && tmpfs)
        return folder.string() + " is a tmpfs, not a disk";
    return {};
}

std::string place_devices_on(Medium medium) {
    const std::filesystem::path folder = medium_folder(medium);
    // On a mismatch the reason goes back and TMPDIR keeps its former value.
    if (std::string why = not_on(folder, medium); !why.empty())
        return why;
    ::setenv("TMPDIR", folder.c_str(), 1);
    return {};
}

} // namespace olza::bench
