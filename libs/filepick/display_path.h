#pragma once
// The form in which the choosers show a long folder path on one line.

#include <string>
#include <string_view>

namespace olza::filepick {

// The path when it has at most max_length characters. Otherwise the volume and the last
// component around ".....": "\Disk\a\b\c\export" becomes "\Disk\.....\export"; when even that
// is too long, the end of the path after ".....", and with no room for the dots the last
// max_length characters. Never longer than max_length (none for 0 or less).
std::u16string display_path(std::u16string_view path, int max_length);

} // namespace olza::filepick
