#pragma once
// What every surveyor's run on the map shares: the plane-table program and one map plug-in linked
// into the device's program folder with the program on the menu's first page, and the program's
// main window once it is up.

#include "platform/testkit/build_paths.h"
#include "platform/testkit/ui.h"
#include "platform/user/user.h"
#include "programs/tableobs/tableobs_resource.h"

#include <filesystem>
#include <fstream>

namespace olza::tableobs::test {

// `plugin` is the plug-in library as built (a path), `name` the file name it gets in "CadCmd".
inline void install_table_program(const std::filesystem::path& bin, const std::filesystem::path& root,
                                  const std::filesystem::path& plugin, const char* name) {
    std::filesystem::create_symlink(std::filesystem::path(testkit::bin_dir()) / "libtableobs.so",
                                    bin / "libtableobs.so");
    std::filesystem::create_directories(bin / "CadCmd");
    std::filesystem::create_symlink(plugin, bin / "CadCmd" / name);
    const auto ini = root / "Disk/olzadata/olza.ini";
    std::filesystem::create_directories(ini.parent_path());
    std::ofstream(ini, std::ios::binary) << "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=310\r\n";
}

// The plane-table program's main window, once it is up; null before.
inline HWND table_main_window() {
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
        if (IsWindowVisible(w))
            if (HWND c = testkit::find_control(w, IDC_TABLE_SYSTEM))
                return GetParent(c);
    return nullptr;
}

} // namespace olza::tableobs::test
