// A stop signal (SIGTERM, SIGINT) while the real olza, headless and played by a script, sends a
// coordinate collector's work record with 平面データ送信 over COM2 to a computer on a pty, in the
// standard format (1024-byte blocks) and in APA (a line at a time): the computer holds back its
// answer to a block or line, the signal comes while olza waits for it, then the answer. The
// transfer ends in order before olza does, as its cancel ends it: EOT after the blocks the
// computer took, or the "Z," line; the computer holds whole lines only and never the end of the
// data; the device says "送信を中止しました。" and never that the send was done; the store on the
// device is as it was. Screenshots in the build's screenshots/planesend_stop_signal/.

#include "programs/coordgrab/grab_work.h"

#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/tests/digest.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/device_root.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/script_lines.h"
#include "platform/testkit/spawn_program.h"
#include "shell/tests/e2e/scripted_olza.h"
#include "sim/pcpeer/tests/served_computer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

namespace olza::planesend {
namespace {

namespace fs = std::filesystem;
using pcpeer::test::ServedComputer;
namespace script = testkit::script;

constexpr int kSightings = 400;

// Program 113's work record of kSightings sightings from station 7 to points 1001 on, stored by
// the collector program's own layer; the station and backsight in the list.
void StoreSurvey() {
    ASSERT_EQ(JZaPutXY(JZaAppendNoName(7, u"ST7"), 12345.678, -2345.6789), 0);
    ASSERT_EQ(JZaPutXY(JZaAppendNoName(8, u"BS8"), 12400.125, -2300.5), 0);
    coordgrab::GrabWork& w = coordgrab::GrabWork::Get();
    w.Load(113, u"座標コレクタ", 0);
    ASSERT_EQ(w.SaveHeader({.stationNo = 7, .backsightNo = 8, .instrumentHeight = 1.45, .measure3D = 1},
                           u"STOP-SIGNAL"),
              0);
    for (int i = 0; i < kSightings; ++i) {
        records::GrabObservation o;
        o.pointNo = 1001 + i;
        o.targetHeight = 1.6;
        o.horizontalAngle = 10.1010 + i * 0.0123;
        o.verticalAngle = 89.5959;
        o.slopeDistance = 12.345 + i * 0.5;
        ASSERT_EQ(w.WriteObservation(i, o, u""), i + 1);
    }
    w.StampEnd();
}

// 平面データ送信 from the program menu: 座標コレクタ in the format over RS-232C, or to the file when
// one is named, every work record ticked, the send confirmed; then the script waits for `until`
// (a shot marks it) and for the signal.
std::string Script(int format, const std::string& file, const std::string& prefix, const std::string& until) {
    std::string s = shell::test::olza_start_up("平面データ送信") +
                    "tap-text 平面データ送信\nwait-for 通信装置 30000\n" +
                    script::choose(1008, 2, "座標コレクタ") +
                    script::choose(1009, format, format == 0 ? "標準" : "ＡＰＡ");
    s += file.empty() ? script::choose(1007, 0, "RS-232C")
                      : script::choose(1007, 1, "ファイル") + script::field(1010, file);
    return s + "shot " + prefix + "-main.png\ntap-id 1005\nwait-for-id 1012 10000\ntap-id 1012\nshot " +
           prefix + "-select.png\ntap-id 1005\nwait-for-id 1007 10000\ntap-id 1007\n" + until + "shot " +
           prefix + "-sending.png\nwait-for never-shown 600000\n";
}

// A fresh device with the send program on the menu and the survey stored.
void Prepare(const testkit::TempDevice& device) {
    shell::test::write_one_page_menu(device, 33);
    fs::create_directories(device.root() / "My Documents");
    set_device_root(device.root());
    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
    ASSERT_EQ(JDbInit(), 0);
    ASSERT_NO_FATAL_FAILURE(StoreSurvey());
}

// How olza ended: with the signal's status (128 + its number), the cancel's box closed on the way
// out, nothing saying the send was done.
void ExpectSaidCut(int code, const std::string& said, int signal) {
    EXPECT_EQ(code, 128 + signal) << said;
    EXPECT_NE(shell::test::closed_at_the_stop(said).find("送信を中止しました。"), std::string::npos) << said;
    EXPECT_EQ(said.find("送信が終了しました。"), std::string::npos) << said;
}

fs::path Shots() {
    return shell::test::screenshot_folder("planesend_stop_signal");
}

TEST(StopSignal, ATransferOverRs232cEndsAsItsCancelEndsIt) {
    const struct Case {
        const char* what;
        int format; // 0 standard, 1 APA
        pcpeer::Protocol protocol;
        int signal;
        int heldAt; // the block or line whose answer comes only after the signal
    } cases[] = {
        {"standard-second-block", 0, pcpeer::Protocol::block, SIGTERM, 2},
        {"apa-line", 1, pcpeer::Protocol::line, SIGINT, 31},
    };
    fs::create_directories(Shots());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDevice device({.manual_clock = false});
        ASSERT_NO_FATAL_FAILURE(Prepare(device));
        ServedComputer computer(c.protocol, c.heldAt - 1);
        ASSERT_FALSE(computer.pty().empty());
        std::ofstream(device.root() / "ports.conf") << "COM2=" << computer.pty() << "\n";
        SetRsPort(u"COM2:");
        SetRsPara(0, 1, 2, 0); // 9600 bps, 8 bit, no parity, 1 stop bit, for APA
        const std::string before = pointstore_test::digest();

        const pid_t olza =
            shell::test::start_scripted_olza(device, Script(c.format, "", c.what, ""), c.what, Shots());
        ASSERT_GT(olza, 0);
        const fs::path log = device.outside() / (std::string(c.what) + ".log");
        int status = 0;
        ASSERT_TRUE(computer.ServeUntil(
            olza, [&] { return computer.asked() >= c.heldAt; }, &status))
            << testkit::read_output(log);
        ::kill(olza, c.signal);
        computer.Release();
        EXPECT_FALSE(computer.ServeUntil(
            olza, [] { return false; }, &status));
        ExpectSaidCut(WIFEXITED(status) ? WEXITSTATUS(status) : -1, testkit::read_output(log), c.signal);

        // Ended as a cancel ends it (EOT answered, or the "Z," line), whole lines only, the data
        // cut well before its end.
        const pcpeer::Receiver& r = computer.receiver();
        EXPECT_FALSE(r.failed()) << r.problem();
        EXPECT_TRUE(r.done());
        EXPECT_TRUE(r.accepted().ends_with("\r\n"));
        if (c.format == 0) {
            EXPECT_EQ(r.accepted().find("/EOF"), std::string::npos);
        } else {
            EXPECT_EQ(computer.heard(), r.accepted());
            // The cancel's end line: "Z," and its checksum character, (0x5A + 0x2C) & 0x3F + 0x20.
            EXPECT_TRUE(r.accepted().ends_with("\nZ,&,\r\n"));
        }
        EXPECT_LT(computer.asked(), c.heldAt + kSightings / 2);
        EXPECT_EQ(pointstore_test::digest(), before);
    }
}

// To a file, the signal once the point 1100 of 400 is being sent: nothing is written.
TEST(StopSignal, ATransferToAFileWritesNothing) {
    fs::create_directories(Shots());
    testkit::TempDevice device({.manual_clock = false});
    ASSERT_NO_FATAL_FAILURE(Prepare(device));
    const std::string before = pointstore_test::digest();
    const fs::path mark = Shots() / "file-sending.png";
    fs::remove(mark);
    const pid_t olza = shell::test::start_scripted_olza(
        device, Script(0, "\\My Documents\\stop.35", "file", "wait-for 1100 60000\n"), "file", Shots());
    ASSERT_GT(olza, 0);
    ASSERT_TRUE(testkit::wait_for_file(olza, mark, std::chrono::minutes(2)))
        << testkit::read_output(device.outside() / "file.log");
    ::kill(olza, SIGTERM);
    const int code = testkit::wait_program_end(olza, std::chrono::minutes(2));
    ExpectSaidCut(code, testkit::read_output(device.outside() / "file.log"), SIGTERM);
    EXPECT_TRUE(fs::is_empty(device.root() / "My Documents"));
    EXPECT_EQ(pointstore_test::digest(), before);
}

} // namespace
} // namespace olza::planesend
