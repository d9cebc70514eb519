/*
 * Opens the folder above a device path's final object through the checked walk and settles the
 * final name against what that folder holds, so that callers can work relative to the open folder.
 */
#include "platform/core/errors.h"
#include "platform/files/file_info.h"
#include "platform/files/name_cache.h"
#include "platform/files/path_internal.h"
#include "platform/files/text_util.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace olza::files_detail {

std::optional<ParentFolder> open_parent(std::u16string_view device_path, bool for_write) {
    auto mapped = map_path(device_path, for_write);
    if (!mapped)
        return std::nullopt;
    if (mapped->is_fixed_folder || mapped->components.empty()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    auto name = utf16_to_utf8(mapped->components.back());
    if (!name) {
        SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    std::u16string folder;
    // Every component but the last: "\a\b\c" gives "\a\b", while a single component leaves the
    // string empty, which stands for the root "\".
    for (size_t i = 0; i + 1 < mapped->components.size(); ++i)
        folder += u"\\" + mapped->components[i];
    if (folder.empty())
        folder = u"\\";
    Walked walked;
    if (!open_path(folder, for_write, WalkOpen{O_RDONLY}, walked))
        return std::nullopt;
    struct stat st;
    // A failed open still gets here, with no descriptor, and O_RDONLY opens plain files too, so
    // both are ruled out.
    if (!walked.fd || ::fstat(walked.fd.get(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    // The name the folder has now, looked up in the folder that was opened.
    if (::fstatat(walked.fd.get(), name->c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) {
        // With no match in another case either, the name stays as given.
        if (auto other = find_nocase(walked.fd.get(), mapped->components.back()))
            name = std::move(other);
    }
    return ParentFolder{std::move(*mapped), std::move(walked.fd), std::move(*name)};
}

} // namespace olza::files_detail
