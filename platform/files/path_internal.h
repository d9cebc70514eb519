#pragma once
// Private to platform/files: what the file calls need of the path mapping beyond device_root.h.

#include "platform/files/host_walk.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace olza::files_detail {

struct MappedPath {
    std::filesystem::path host;
    std::vector<std::u16string> components; // the device path, normalised ("\" is empty)
    bool read_only = false;
    // The root itself or the folder a mount sits on: it cannot be deleted, moved or removed.
    bool is_fixed_folder = false;
};

// map_device_path with what the file calls need to know; same errors.
std::optional<MappedPath> map_path(std::u16string_view device_path, bool for_write);
// Maps and opens the final object in one walk (see host_walk.h): walked.fd is the open object,
// or walked.error the errno of the failed open; the host path is the mapping's (walked.host is
// left empty). nullopt with the last error when the path is refused (as map_path, and
// ERROR_ACCESS_DENIED for anything that is not a file or a folder).
std::optional<MappedPath> open_path(std::u16string_view device_path, bool for_write, const WalkOpen& open,
                                    Walked& walked);

// The folder that holds a device path's final object, opened by the checked walk, and the final
// name as that folder spells it (an existing entry's case, else as given). Whatever is made or
// renamed relative to dir stays in the folder the checks saw, even when a link is swapped into the
// path afterwards. nullopt with the last error as map_path; ERROR_ACCESS_DENIED for the root or a
// mount's folder itself, ERROR_PATH_NOT_FOUND when the folder is missing or not a folder.
struct ParentFolder {
    MappedPath mapped;
    HostFd dir;
    std::string name;
};
std::optional<ParentFolder> open_parent(std::u16string_view device_path, bool for_write);

// The mounts whose folder sits directly in the device folder given by components, as
// (device name, host folder); a listing shows them even when the root holds no such folder.
std::vector<std::pair<std::u16string, std::filesystem::path>>
mounts_in(const std::vector<std::u16string>& components);

// Names starting with ".olza-" are the platform's own files beside the device's (the registry,
// temporaries of atomic writes); the device can neither list nor open them.
bool is_hidden_name(std::u16string_view name);
bool is_hidden_name(std::string_view host_name);

// Grows whenever the root changes, so that state kept per root (the registry) reloads.
uint64_t device_root_generation();

} // namespace olza::files_detail
