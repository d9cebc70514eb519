#pragma once
// Folders beyond the program folder where libraries and programs are looked for by name.

#include <filesystem>

namespace olza {

// Adds a host folder that LoadLibrary and CreateProcess search after the program folder, with
// the same subfolders (a name in "<program folder>\sub" is looked for in "<folder>/sub" too); the
// device path of a library found there is the program folder's. The device has its program
// folder only: tests add the folder of their fakes and fixtures, which the build keeps apart so
// that a program can never load one.
void add_module_folder(const std::filesystem::path& host_dir);

} // namespace olza
