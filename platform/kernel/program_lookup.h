#pragma once
// Private to platform/kernel: finding libraries and programs in the program folder by the
// names the suite uses ("\Windows\planeobs.dll", "photonote.exe", "cplmain.cpl").

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace olza::kernel_detail {

struct ProgramName {
    std::u16string directory; // as given, without the last separator; empty for a bare name
    std::u16string base;      // the file name without its extension
};
// nullopt when nothing is left of the name.
std::optional<ProgramName> parse_program_name(std::u16string_view name);

// The folder a name's directory stands for: the host folder it maps to when that lies inside
// the program folder, else the program folder itself (the directory is dropped).
std::filesystem::path search_folder_for(std::u16string_view directory);

// Where a name's file is looked for: the folder search_folder_for gives, then the same place
// under each folder add_module_folder added.
std::vector<std::filesystem::path> search_folders_for(std::u16string_view directory);

// The device folder of a host folder that lies inside a folder add_module_folder added: the
// program folder's device path with the same subfolders; nullopt elsewhere.
std::optional<std::u16string> device_folder_of_added(const std::filesystem::path& host_folder);

// The entry of folder named file_name without regard to case (an exact match wins, else the
// first in byte order); regular files only, and executable ones when executable is true.
std::optional<std::filesystem::path> find_nocase(const std::filesystem::path& folder,
                                                 std::u16string_view file_name, bool executable);
// find_nocase in each of search_folders_for(directory), the first that has it.
std::optional<std::filesystem::path> find_on_search_path(std::u16string_view directory,
                                                         std::u16string_view file_name, bool executable);

} // namespace olza::kernel_detail
