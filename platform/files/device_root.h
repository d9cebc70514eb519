#pragma once
// Where the device's file system lives on Linux: the root folder "\" and the mounts on top of
// it. Every device path is resolved under the root or a mount; a '/' is read exactly like a
// '\', so "/etc/passwd" names "\etc\passwd" under the root and the Linux file system outside
// is never reachable.

#include "platform/core/types.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace olza {

// The Linux folder that is the device's root "\". Chosen by set_device_root(), else $OLZA_DEVICE_ROOT,
// else $XDG_DATA_HOME/olza/device (else ~/.local/share/olza/device); created on first use.
std::filesystem::path device_root();
void set_device_root(const std::filesystem::path& host_dir);
// The device's program folder "\Disk\Program Files\olza", mounted read-only onto the folder that holds
// the built binaries (set_program_folder(), else $OLZA_BIN_DIR, else the folder of /proc/self/exe).
std::u16string program_folder_device_path(); // u"\\Disk\\Program Files\\olza"
std::filesystem::path program_folder_host();
void set_program_folder(const std::filesystem::path& host_dir);
// Adds or replaces a mount: a device folder (e.g. u"\\ﾒﾓﾘ ｶｰﾄﾞ") onto a host folder.
void mount(std::u16string_view device_folder, const std::filesystem::path& host_dir, bool read_only);
void unmount(std::u16string_view device_folder);
// Maps a device path ("\Disk\olzadata\INP\PART.DAT", also with '/' separators; relative paths resolve
// against "\") to the host path, matching every existing component without regard to case; components
// that do not exist yet keep the case given. Returns nullopt and sets the last error
// (ERROR_INVALID_NAME / ERROR_PATH_NOT_FOUND / ERROR_ACCESS_DENIED for a write into a read-only mount)
// for NUL characters, Linux absolute paths that are not device paths, or anything that would leave
// the root or a mount.
std::optional<std::filesystem::path> map_device_path(std::u16string_view device_path, bool for_write = false);
// The device path of a host path inside the root or a mount (for GetModuleFileName and the like).
std::optional<std::u16string> device_path_of(const std::filesystem::path& host_path);

} // namespace olza
