#pragma once
// The real olza, headless and played by a script, on a test device: the instrument's first
// screens, the utility tab's 座標管理 and its items tapped as a surveyor taps them; olza run to its
// end or killed (SIGKILL) once the script has saved a screenshot. Screenshots go to the build's
// screenshots/<folder>/.

#include "utilities/filexfer/filexfer_resource.h"
#include "utilities/filexfer/xfer_settings.h"

#include "libs/prefstore/prefstore.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/script_lines.h"
#include "platform/testkit/spawn_program.h"
#include "shell/tests/e2e/scripted_olza.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace olza::filexfer::scripted {

namespace fs = std::filesystem;
namespace script = testkit::script;

// The items of 座標管理 by their row (from 1) in the utility page's list.
enum Row { kInputRow = 1, kSendRow, kReceiveRow, kDeleteRow, kMoveRow, kCopyRow, kListRow, kResetRow };

inline fs::path ShotFolder(const std::string& folder) {
    if (const char* dir = std::getenv("OLZA_SCREENSHOT_DIR"))
        return fs::path(dir) / folder;
    return fs::path(testkit::bin_dir()).parent_path() / "screenshots" / folder;
}

// The instrument's first screens, then the program menu.
inline std::string StartUp() {
    return "wait-for コンペンセータ：範囲内 60000\n"
           "tap-id 1\n"
           "wait-for 距離補正設定 60000\n"
           "key ESC\n"
           "wait-for-id 1003 30000\n";
}

// The utility tab with 座標管理 chosen.
inline std::string UtilityPage() {
    return "tap-tab 59648 3\n"
           "wait-for-id 1018 30000\n"
           "tap-row 1018 2\n";
}

// The instrument's first screens, the program menu, then the utility tab with 座標管理 chosen.
inline std::string UtilityTab() {
    return StartUp() + UtilityPage();
}

// The texts of the transfer screens' drop-down lists, in their order.
inline const char* const kDevices[] = {"RS-232C", "ファイル"};
inline const char* const kFormats[] = {"標準", "ＡＰＡ", "ＳＩＭＡ"};
inline const char* const kModes[] = {"２次元", "３次元"};

// 座標送信 or 座標受信 from the utility page: the device (a file at `path`, else RS-232C), the format
// and the mode chosen (the send takes every point), started and confirmed; a shot of the form as
// `<prefix>-form.png`. The run is then under way.
inline std::string Transfer(bool send, int format, int mode, const std::string& path,
                            const std::string& prefix) {
    const int device = path.empty() ? kSerial : kFile;
    std::string s = "tap-row 1019 " + std::to_string(send ? kSendRow : kReceiveRow) + "\n";
    s += "wait-for-id " + std::to_string(send ? IDC_SEND_DEVICE : IDC_RECV_DEVICE) + " 30000\n";
    s += script::choose(send ? IDC_SEND_DEVICE : IDC_RECV_DEVICE, device, kDevices[device]);
    s += script::choose(send ? IDC_SEND_FORMAT : IDC_RECV_FORMAT, format, kFormats[format]);
    s += script::choose(send ? IDC_SEND_MODE : IDC_RECV_MODE, mode, kModes[mode]);
    if (!path.empty())
        s += script::field(send ? IDC_SEND_PATH : IDC_RECV_PATH, path);
    if (send)
        s += "tap-id " + std::to_string(IDC_SEND_ALL) + "\n";
    s += "shot " + prefix + "-form.png\n";
    s += "tap-id " + std::to_string(send ? IDC_SEND_START : IDC_RECV_START) + "\n";
    return s + "wait-for-id 1007 30000\ntap-id 1007\n";
}

// olza on the device playing the script, its screenshots in `shots`; the pid (0 or less when it
// did not start) and its log beside the device as <name>.log.
inline pid_t StartOlza(const testkit::TempDevice& device, const std::string& script, const std::string& name,
                       const fs::path& shots) {
    return shell::test::start_scripted_olza(device, script, name, shots);
}

// Played to its end: "" when olza ended with status 0, else its log.
inline std::string PlayOlza(const testkit::TempDevice& device, const std::string& script,
                            const std::string& name, const fs::path& shots) {
    const pid_t pid = StartOlza(device, script, name, shots);
    if (pid <= 0)
        return "olza did not start";
    return testkit::wait_program_end(pid, std::chrono::minutes(10)) == 0
               ? ""
               : testkit::read_output(device.outside() / (name + ".log"));
}

// Played until the script has saved `mark` in `shots`, then killed as a flat battery would end it:
// "" when the mark came and the kill ended olza, else why not with its log.
inline std::string KillOlzaAt(const testkit::TempDevice& device, const std::string& script,
                              const std::string& name, const fs::path& shots, const std::string& mark) {
    fs::remove(shots / mark);
    const pid_t pid = StartOlza(device, script + "wait-for never-shown 600000\n", name, shots);
    if (pid <= 0)
        return "olza did not start";
    int status = 0;
    const bool marked = testkit::kill_when_file_exists(pid, shots / mark, std::chrono::minutes(10), &status);
    const std::string log = testkit::read_output(device.outside() / (name + ".log"));
    if (!marked)
        return "no " + mark + "\n" + log;
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
        return "olza ended by itself\n" + log;
    return "";
}

// The device's port COM2 is the computer's pseudo-terminal; the line 9600,N,8,1 where the format
// takes the stored one.
inline void Connect(const testkit::TempDevice& device, const std::string& pty) {
    std::ofstream(device.root() / "ports.conf") << "COM2=" << pty << "\n";
    JKJknInit();
    SetRsPara(0, 1, 2, 0);
}

} // namespace olza::filexfer::scripted
