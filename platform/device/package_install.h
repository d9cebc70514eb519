#pragma once
// What the package installer stand-in does with "/noaskdest "<cab path>"": reads the stored
// cabinet at that device path and copies its members where its setup description "olza.setup"
// says (format in pcsetup/README.md), making the folders it lists. False, with nothing
// more written, when the package cannot be read (the reason goes to the debug output) or its
// description is missing or names a member the cabinet does not hold.
//
// A power cut must not leave a program folder of two versions or with files cut short: every
// member is first written aside of its file and flushed, then all are moved over their files.
// A mark in the device root (".olza-install", hidden from the device) says how far it got;
// finish_package_install() settles an install the mark shows was cut short: back to the old
// files while it was still writing aside, forward to the new ones once it was moving them. Every
// folder the install makes is flushed in its parent before the switch is marked.

#include <string>
#include <string_view>
#include <vector>

namespace olza {

bool install_package(std::u16string_view command_line);
// Run at the device's start (and by install_package before it begins). True when no install is
// left unsettled; false when a move still fails (the mark stays for the next try; the others are
// made). A file whose folder is gone can never be moved: it goes to the debug output and to
// left_out (when given), and does not keep the install unsettled.
bool finish_package_install(std::vector<std::u16string>* left_out = nullptr);

} // namespace olza
