#pragma once
// Lines of the scripts the recovery's end-to-end days play in the real olza: its first screens,
// the file chooser and the recovery program's end, and where their screenshots go.

#include "platform/testkit/build_paths.h"
#include "platform/testkit/script_lines.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace olza::restorer::day {

// The build's screenshot folder of one day.
inline std::filesystem::path ShotFolder(const char* name) {
    if (const char* dir = std::getenv("OLZA_SCREENSHOT_DIR"))
        return std::filesystem::path(dir) / name;
    return std::filesystem::path(testkit::bin_dir()).parent_path() / "screenshots" / name;
}

// The instrument's first screens, then the program menu.
inline constexpr const char* kStartUp = "wait-for コンペンセータ：範囲内 60000\n"
                                        "tap-id 1\n"
                                        "wait-for 距離補正設定 60000\n"
                                        "key ESC\n"
                                        "wait-for-id 1003 30000\n";

// A field filled in and a drop-down item chosen with the keypad.
using testkit::script::choose;
using testkit::script::field;

// The file chosen in the chooser: its row, the only one in "\\My Documents", tapped (the
// chooser fills in the name from a tap on a row alone), then OK; the shot named after `prefix`.
inline std::string ChooseFile(const std::string& prefix) {
    return "wait-for ファイルを開く 10000\ntap-row 1000 1\nshot " + prefix +
           "-chooser.png\ntap-id 1\nwait-gone ファイルを開く 10000\n";
}

// The recovery's closing box answered and the program left with "終了".
inline constexpr const char* kLeave =
    "tap-id 1006\nwait-for データ種別 10000\ntap-id 1000\nwait-gone データ種別 30000\n";

} // namespace olza::restorer::day
