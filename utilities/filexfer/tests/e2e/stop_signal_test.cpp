// A stop signal (SIGTERM, SIGINT) while the real olza, headless and played by a script, sends the
// coordinate list from 座標管理: over RS-232C to a computer on a pty in each format, the signal
// sent while the computer holds back its answer to the opening line, a point or the end (or, for
// the SIMA stream, which waits for nothing, in the middle of it), and to a file. The send ends in
// order before olza does: the computer holds whole lines and frames only (the standard send closed
// with ETB), no file is written, the device says the send was cut ("座標送信を中断しました。") and
// never that it was done, and the store on the device is as it was. Screenshots in the build's
// screenshots/filexfer_stop_signal/.

#include "utilities/filexfer/tests/e2e/kept_points.h"
#include "utilities/filexfer/tests/e2e/scripted_utility.h"

#include "libs/pointstore/store_file.h"
#include "libs/pointstore/tests/digest.h"
#include "platform/files/device_root.h"
#include "platform/testkit/device_test.h"
#include "shell/tests/e2e/scripted_olza.h"
#include "sim/pcpeer/tests/served_computer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace olza::filexfer {
namespace {

namespace fs = std::filesystem;
using namespace scripted;
using namespace std::chrono_literals;
using pcpeer::test::ServedComputer;

constexpr int kPoints = 200;
constexpr const char* kCut = "座標送信を中断しました。";
constexpr const char* kDone = "座標送信を終了しました。";

fs::path Shots() {
    return ShotFolder("filexfer_stop_signal");
}

// A fresh device whose list holds the points, COM2 the computer's pty when there is one.
void Prepare(const testkit::TempDevice& device, const std::vector<KeptPoint>& points,
             const std::string& pty) {
    set_device_root(device.root());
    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
    {
        pointstore::BulkWrites once;
        Fill(points);
        ASSERT_TRUE(once.finish());
    }
    if (!pty.empty())
        Connect(device, pty);
}

// The send to the computer or to the file under way: the run screen showing, marked by a shot.
std::string SendScript(int format, const std::string& path, const std::string& prefix) {
    return UtilityTab() + Transfer(true, format, k3D, path, prefix) + "wait-for 座標送信中 30000\nshot " +
           prefix + "-sending.png\nwait-for never-shown 600000\n";
}

// What olza's log says of its end: the cut send's box closed on the way out, nothing saying the
// send was done, and the signal that cut the script's wait.
void ExpectSaidCut(const std::string& log, int signal) {
    const std::string closed = shell::test::closed_at_the_stop(log);
    EXPECT_NE(closed.find(kCut), std::string::npos) << log;
    EXPECT_EQ(log.find(kDone), std::string::npos) << log;
    EXPECT_NE(log.find(std::string(", as the program was asked to end (") +
                       (signal == SIGTERM ? "SIGTERM" : "SIGINT") + ")"),
              std::string::npos)
        << log;
}

TEST(StopSignal, ASendOverRs232cEndsInOrderWhereverTheSignalComes) {
    // Lines or frames in all: APA the opening line, the points and the end; the standard send
    // the version, data class and start frames, the records and the end frame.
    const struct Case {
        const char* what;
        int format;
        pcpeer::Protocol protocol;
        int signal;
        int heldAt; // the line or frame whose answer the computer holds back; 0: a stream
    } cases[] = {
        {"sima-stream", kSima, pcpeer::Protocol::sima, SIGTERM, 0},
        {"apa-opening", kApa, pcpeer::Protocol::apa, SIGINT, 1},
        {"apa-point", kApa, pcpeer::Protocol::apa, SIGTERM, 1 + 60},
        {"apa-last-point", kApa, pcpeer::Protocol::apa, SIGTERM, 1 + kPoints},
        {"standard-version", kStandard, pcpeer::Protocol::zhy, SIGTERM, 1},
        {"standard-point", kStandard, pcpeer::Protocol::zhy, SIGINT, 3 + 60},
        {"standard-end", kStandard, pcpeer::Protocol::zhy, SIGTERM, 3 + kPoints + 1},
    };
    fs::create_directories(Shots());
    const std::vector<KeptPoint> points = KeptPoints(3000, 7, kPoints);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDevice device({.manual_clock = false});
        ServedComputer computer(c.protocol, c.heldAt > 0 ? c.heldAt - 1 : 1 << 30);
        ASSERT_FALSE(computer.pty().empty());
        ASSERT_NO_FATAL_FAILURE(Prepare(device, points, computer.pty()));
        const std::string before = pointstore_test::digest();
        const pid_t olza = StartOlza(device, SendScript(c.format, "", c.what), c.what, Shots());
        ASSERT_GT(olza, 0);
        int status = 0;
        // Olza waits for the answer held back; the stream is well under way.
        const bool under_way = computer.ServeUntil(
            olza, [&] { return c.heldAt > 0 ? computer.asked() >= c.heldAt : computer.lines() >= 4 + 20; },
            &status);
        const std::string name = c.what;
        ASSERT_TRUE(under_way) << testkit::read_output(device.outside() / (name + ".log"));
        ::kill(olza, c.signal);
        EXPECT_FALSE(computer.ServeUntil(
            olza, [] { return false; }, &status));
        const std::string log = testkit::read_output(device.outside() / (name + ".log"));
        ASSERT_TRUE(WIFEXITED(status)) << log;
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal) << log;
        ExpectSaidCut(log, c.signal);
        // Whole lines and frames only, each as the receiver takes it; the standard send closed.
        const std::string& heard = computer.heard();
        EXPECT_FALSE(computer.receiver().failed()) << computer.receiver().problem();
        if (c.format == kStandard) {
            EXPECT_EQ(heard, computer.receiver().accepted() + "\x17");
            EXPECT_TRUE(computer.receiver().done());
        } else {
            EXPECT_EQ(heard, computer.receiver().accepted());
            EXPECT_TRUE(heard.ends_with("\r\n"))
                << heard.substr(heard.size() - std::min<size_t>(heard.size(), 80));
        }
        if (c.heldAt > 0) {
            // Nothing after the line or frame whose answer never came.
            EXPECT_EQ(computer.asked(), c.heldAt);
        } else {
            // Cut before the SIMA stream's two closing lines.
            EXPECT_LT(computer.lines(), 4 + kPoints + 2);
        }
        EXPECT_EQ(pointstore_test::digest(), before);
    }
}

TEST(StopSignal, AnExportToAFileWritesNothing) {
    fs::create_directories(Shots());
    testkit::TempDevice device({.manual_clock = false});
    ASSERT_NO_FATAL_FAILURE(Prepare(device, KeptPoints(1, 1, 3000), ""));
    const std::string before = pointstore_test::digest();
    const fs::path mark = Shots() / "file-sending.png";
    fs::remove(mark);
    const pid_t olza = StartOlza(device, SendScript(kSima, "\\stop.sim", "file"), "file", Shots());
    ASSERT_GT(olza, 0);
    ASSERT_TRUE(testkit::wait_for_file(olza, mark, 120s))
        << testkit::read_output(device.outside() / "file.log");
    ::kill(olza, SIGTERM);
    EXPECT_EQ(testkit::wait_program_end(olza, 120s), 128 + SIGTERM)
        << testkit::read_output(device.outside() / "file.log");
    ExpectSaidCut(testkit::read_output(device.outside() / "file.log"), SIGTERM);
    // Neither the file nor a temporary of it.
    for (const auto& e : fs::directory_iterator(device.root()))
        EXPECT_EQ(e.path().filename().string().find("stop"), std::string::npos) << e.path();
    EXPECT_EQ(pointstore_test::digest(), before);
}

} // namespace
} // namespace olza::filexfer
