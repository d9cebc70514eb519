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
#include "utilities/filexfer/tests/e2e/scripted_utility.h"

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

fs::path Shots() {
    return scripted::ShotFolder("filexfer_two_collectors");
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

// The send (first) or receive (second) over RS-232C in the format, 3D; a shot of the run once its
// screen shows, and its end box answered once it says `end`.
std::string Script(bool send, const Leg& run, const std::string& prefix, const std::string& end) {
    return scripted::UtilityTab() + scripted::Transfer(send, run.format, k3D, "", prefix) + "wait-for " +
           (send ? "座標送信中" : "座標受信中") + " 30000\nshot " + prefix + "-run.png\nwait-for " + end +
           " 600000\nshot " + prefix + "-end.png\ntap-id 1006\n";
}

TEST(TwoCollectors, ThreeHundredPointsThroughTheComputerInEachFormat) {
    std::vector<KeptPoint> kept = KeptPoints(1000, 3, 299);
    kept.push_back({70000, u"FAR", 1.5, 2.5, true, 3.5});
    fs::remove_all(Shots());
    fs::create_directories(Shots());
    for (const Leg& run : kLegs) {
        SCOPED_TRACE(run.name);
        const std::string held = (Shots() / (std::string(run.name) + "-computer.txt")).string();
        {
            testkit::TempDevice first({.manual_clock = false});
            JKJknInit();
            ASSERT_EQ(JZaInit(), 0);
            Fill(kept);
            PeerProcess computer({"--protocol", run.protocol, "--out", held},
                                 first.outside() / "computer.log");
            const std::string pty = computer.Pty();
            ASSERT_FALSE(pty.empty()) << computer.Log();
            scripted::Connect(first, pty);
            const std::string prefix = std::string(run.name) + "-1-send";
            EXPECT_EQ(scripted::PlayOlza(first, Script(true, run, prefix, run.sent), prefix, Shots()), "");
            ASSERT_EQ(computer.Status(), 0) << computer.Log();
        }
        {
            testkit::TempDevice second({.manual_clock = false});
            PeerProcess computer({"--protocol", run.protocol, "--send", held},
                                 second.outside() / "computer.log");
            const std::string pty = computer.Pty();
            ASSERT_FALSE(pty.empty()) << computer.Log();
            scripted::Connect(second, pty);
            const std::string prefix = std::string(run.name) + "-2-receive";
            EXPECT_EQ(scripted::PlayOlza(second, Script(false, run, prefix, "座標受信を終了しました。"),
                                         prefix, Shots()),
                      "");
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
