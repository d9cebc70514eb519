/*
 * Replaces a device file in two steps: the new bytes are first written to a sibling file, which is
 * later renamed over the target or removed. The calls share no state and find the sibling again by
 * the target's folder and the tag, so both must be the same each time. Two targets in one folder
 * need different tags. Errors are left in SetLastError.
 */
#include "platform/files/aside_files.h"

#include "platform/core/errors.h"
#include "platform/files/file_ops.h"
#include "platform/files/path_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace olza {
namespace {

std::string aside_name(std::string_view tag) {
    return ".olza-aside-" + std::string(tag);
}

bool fail(int err) {
    SetLastError(win32_error_from_errno(err));
    return false;
}

// Does not follow links, so a dangling symlink counts as existing too.
bool exists_at(int dir, const std::string& name) {
    struct stat st;
    return ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

bool write_device_file_aside(std::u16string_view device_path, std::string_view tag, std::string_view bytes) {
    auto parent = files_detail::open_parent(device_path, true);
    if (!parent)
        return false;
    const int dir = parent->dir.get();
    struct stat st;
    // 0222 covers the write bits of owner, group and others: mode 0444 is refused, 0644 passes. A
    // missing target is fine.
    if (::fstatat(dir, parent->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0)) {
        SetLastError(ERROR_ACCESS_DENIED); // the move could not replace it
        return false;
    }
    const std::string aside = aside_name(tag);
    if (exists_at(dir, aside) && !file_ops::unlink_at(dir, aside.c_str()))
        return fail(errno);
    if (const int err = file_ops::write_new_file(dir, aside.c_str(), bytes))
        return fail(err);
    if (!file_ops::fsync(dir)) {
        // Saved first, because the unlink may overwrite errno.
        const int err = errno;
        file_ops::unlink_at(dir, aside.c_str());
        return fail(err);
    }
    return true;
}

bool move_aside_over(std::u16string_view device_path, std::string_view tag) {
    auto parent = files_detail::open_parent(device_path, true);
    if (!parent)
        return false;
    const int dir = parent->dir.get();
    const std::string aside = aside_name(tag);
    // Nothing set aside counts as done, so a finished move can be repeated.
    if (!exists_at(dir, aside))
        return true;
    if (!file_ops::rename_at(dir, aside.c_str(), dir, parent->name.c_str()) || !file_ops::fsync(dir))
        return fail(errno);
    return true;
}

void remove_aside(std::u16string_view device_path, std::string_view tag) {
    auto parent = files_detail::open_parent(device_path, true);
    if (!parent)
        return;
    const std::string aside = aside_name(tag);
    if (exists_at(parent->dir.get(), aside) && file_ops::unlink_at(parent->dir.get(), aside.c_str()))
        file_ops::fsync(parent->dir.get());
}

bool keep_made_folder(std::u16string_view device_path) {
    if (auto mapped = files_detail::map_path(device_path, false); mapped && mapped->is_fixed_folder)
        return true;
    auto parent = files_detail::open_parent(device_path, false);
    if (!parent)
        return false;
    // Syncing the parent makes the new folder's entry last through a power loss.
    if (!file_ops::fsync(parent->dir.get()))
        return fail(errno);
    return true;
}

} // namespace olza
