#pragma once
// The file list of the system menu: the snapshot folder named in the instrument library's
// "Snapshot.cfg", else the site's image folder on the hard disk or on "\Disk", else "\",
// opened in the device's shell.

#include <string>
#include <string_view>

namespace olza::shell {

inline constexpr char16_t kSnapshotSettings[] = u"\\Disk\\olzadata\\Snapshot.cfg";

// The value of key in [section] of the Shift-JIS file, whose lines end with CR LF; the default
// when the section or key is missing. A line too short to be a section header matches none.
std::u16string ReadSnapshotSetting(std::string_view bytes, std::u16string_view section,
                                   std::u16string_view key, std::u16string_view fallback);

// The folder the file list opens.
std::u16string SnapshotFolder();
void OpenSnapshotFolder();

} // namespace olza::shell
