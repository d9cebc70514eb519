#pragma once
// What the package installer stand-in does with "/noaskdest "<cab path>"": reads the stored
// cabinet at that device path and copies its members where its setup description "olza.setup"
// says (format in pcsetup/README.md), making the folders it lists. False, with nothing
// more written, when the package cannot be read or its description is missing or names a
// member the cabinet does not hold.

#include <string_view>

namespace olza {

bool install_package(std::u16string_view command_line);

} // namespace olza
