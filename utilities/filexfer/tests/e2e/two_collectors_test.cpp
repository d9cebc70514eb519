// The coordinate utility over RS-232C as surveyors use it with an office computer, every party a
// process of its own: the real olza, headless and played by a script, sends 300 points from its
// utility tab over COM2 to olza-pcpeer's receiving computer in each format; olza-pcpeer then
// sends what it kept to a second olza on a fresh device, whose list is read back here. Every
// number, name, X, Y and Z comes back to 0.1 mm (APA under new numbers in order); the point
// numbered 70000, which a block-protocol record cannot carry, is left out of the standard send,
// which says so, and travels in the other two. Screenshots in the build's
// screenshots/filexfer_two_collectors/.

#include "utilities/filexfer/filexfer_resource.h"
#include "utilities/filexfer/tests/e2e/kept_points.h"
#include "utilities/filexfer/tests/e2e/utility_script.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/device_root.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"
#include "sim/pcpeer/tests/peer_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace olza::filexfer {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pcpeer::test::PeerProcess;

fs::path ShotFolder() {
    if (const char* dir = std::getenv("OLZA_SCREENSHOT_DIR"))
        return fs::path(dir) / "filexfer_two_collectors";
    return fs::path(testkit::bin_dir()).parent_path() / "screenshots" / "filexfer_two_collectors";
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Leg {
    int format;
    const char* protocol; // olza-pcpeer's name of it
    const char* name;     // of the screenshots
    const char* sent;     // the send's end box
};
constexpr Leg kLegs[] = {{kStandard, "zhy", "standard", "座標送信を中断しました。"},
                         {kApa, "apa", "apa", "座標送信を終了しました。"},
                         {kSima, "sima", "sima", "座標送信を終了しました。"}};

// The instrument's first screens, then the utility tab, its category 座標管理 and the send (first)
// or receive (second) item by place; RS-232C (the first device), the format and 3D chosen; the
// start confirmed, a shot of the run once its screen shows, and its end box answered once it says
// `end`.
std::string Script(bool send, const Leg& run, const std::string& prefix, const std::string& end) {
    const std::string format = std::to_string(send ? IDC_SEND_FORMAT : IDC_RECV_FORMAT);
    const std::string mode = std::to_string(send ? IDC_SEND_MODE : IDC_RECV_MODE);
    std::string s = OpenUtilityItem(send ? 1 : 2);
    s += "wait-for-id " + std::to_string(send ? IDC_SEND_DEVICE : IDC_RECV_DEVICE) + " 30000\n";
    s += "tap-id " + format + "\n";
    for (int i = 0; i < run.format; ++i)
        s += "key DOWN\n";
    s += "key ENTER\ntap-id " + mode + "\nkey DOWN\nkey ENTER\n";
    if (send)
        s += "tap-id " + std::to_string(IDC_SEND_ALL) + "\n";
    s += "shot " + prefix + "-form.png\n";
    s += "tap-id " + std::to_string(send ? IDC_SEND_START : IDC_RECV_START) + "\n";
    s += "wait-for-id 1007 30000\ntap-id 1007\nwait-for " + std::string(send ? "座標送信中" : "座標受信中") +
         " 30000\nshot " + prefix + "-run.png\n";
    s += "wait-for " + end + " 600000\nshot " + prefix + "-end.png\ntap-id 1006\n";
    return s;
}

// olza on the device playing the script; "" when it ended well, else its log.
std::string PlayOlza(const testkit::TempDevice& device, const std::string& script,
                     const std::string& prefix) {
    const fs::path file = device.outside() / (prefix + ".txt");
    std::ofstream(file) << script;
    const fs::path log = device.outside() / (prefix + ".log");
    const pid_t pid =
        testkit::spawn_program({testkit::bin_dir() + "/olza", "--headless", "--device-root",
                                device.root().string(), "--layout-strict", "--script", file.string(),
                                "--shot", (ShotFolder() / (prefix + "-last.png")).string()},
                               log);
    if (pid <= 0)
        return "olza did not start";
    return testkit::wait_program_end(pid, 600s) == 0 ? "" : ReadAll(log);
}

// The device's port COM2 is the computer's pseudo-terminal; the line 9600,N,8,1 where the format
// takes the stored one.
void Connect(const testkit::TempDevice& device, const std::string& pty) {
    std::ofstream(device.root() / "ports.conf") << "COM2=" << pty << "\n";
    JKJknInit();
    SetRsPara(0, 1, 2, 0);
}

TEST(TwoCollectors, ThreeHundredPointsThroughTheComputerInEachFormat) {
    std::vector<KeptPoint> kept = KeptPoints(1000, 3, 299);
    kept.push_back({70000, u"FAR", 1.5, 2.5, true, 3.5});
    fs::remove_all(ShotFolder());
    fs::create_directories(ShotFolder());
    for (const Leg& run : kLegs) {
        SCOPED_TRACE(run.name);
        const std::string held = (ShotFolder() / (std::string(run.name) + "-computer.txt")).string();
        {
            testkit::TempDevice first({.manual_clock = false});
            JKJknInit();
            ASSERT_EQ(JZaInit(), 0);
            Fill(kept);
            PeerProcess computer({"--protocol", run.protocol, "--out", held},
                                 first.outside() / "computer.log");
            const std::string pty = computer.Pty();
            ASSERT_FALSE(pty.empty()) << computer.Log();
            Connect(first, pty);
            const std::string prefix = std::string(run.name) + "-1-send";
            EXPECT_EQ(PlayOlza(first, Script(true, run, prefix, run.sent), prefix), "");
            ASSERT_EQ(computer.Status(), 0) << computer.Log();
        }
        {
            testkit::TempDevice second({.manual_clock = false});
            PeerProcess computer({"--protocol", run.protocol, "--send", held},
                                 second.outside() / "computer.log");
            const std::string pty = computer.Pty();
            ASSERT_FALSE(pty.empty()) << computer.Log();
            Connect(second, pty);
            const std::string prefix = std::string(run.name) + "-2-receive";
            EXPECT_EQ(PlayOlza(second, Script(false, run, prefix, "座標受信を終了しました。"), prefix), "");
            EXPECT_EQ(computer.Status(), 0) << computer.Log();
            // What the second collector's list holds, as its next start finds it.
            set_device_root(second.root());
            JKJknInit();
            ASSERT_EQ(JZaInit(), 0);
            EXPECT_EQ(JZaSearchNo(70000) >= 0, run.format == kSima);
            ExpectBack(kept, run.format == kStandard ? kept.size() - 1 : kept.size(), run.format, k3D);
        }
    }
}

} // namespace
} // namespace olza::filexfer
