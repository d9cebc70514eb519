#pragma once
// Private to platform/files: the case-insensitive look-up of a name in a host folder, with each
// folder's listing kept between calls. A listing is trusted only while the folder's change times
// are those it was read under, and never when they are too recent to tell a later change from
// the one it saw, so a name that another process adds or removes is found (or missed) at once.

#include <optional>
#include <string>
#include <string_view>

namespace olza::files_detail {

// The entry of the open folder dir_fd (any descriptor of it, O_PATH will do) whose name equals
// name without regard to case, the first in byte order when several do; nullopt when none does
// or the folder cannot be read. Hidden names are never returned.
std::optional<std::string> find_nocase(int dir_fd, std::u16string_view name);

// For tests: how many folder listings have been read since the process started.
unsigned folder_listings_read();

} // namespace olza::files_detail
