// Each end box of 座標管理's runs that store, tried as a flat battery tries it: the real olza,
// headless and played by a script, is killed (SIGKILL) while the box shows, and the list is read
// from the disk as the next start finds it. 座標受信 from a file and over RS-232C from olza-pcpeer in
// each format, 300 points (more than the store keeps waiting at once); 座標削除 of two ranges;
// 座標領域初期化. Every point the box reports is in the list whole, to 0.1 mm, one record a number;
// nothing the box reports gone is left. Screenshots in the build's screenshots/filexfer_end_box/.

#include "utilities/filexfer/tests/e2e/kept_points.h"
#include "utilities/filexfer/tests/e2e/scripted_utility.h"

#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/tests/records_per_number.h"
#include "platform/files/device_root.h"
#include "platform/testkit/device_test.h"
#include "sim/pcpeer/tests/peer_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace olza::filexfer {
namespace {

namespace fs = std::filesystem;
using namespace scripted;
using pcpeer::test::PeerProcess;

constexpr int kPoints = 300;

struct Format {
    int format;
    const char* name;     // of the screenshots and the file
    const char* protocol; // olza-pcpeer's name of it
    const char* extension;
};
constexpr Format kFormats[] = {
    {kStandard, "standard", "zhy", "ZHY"}, {kApa, "apa", "apa", "txt"}, {kSima, "sima", "sima", "sim"}};
// A send's end box: every point goes (a standard send leaves out only numbers above 65535).
constexpr const char* kSent = "座標送信を終了しました。";

fs::path Shots() {
    return ShotFolder("filexfer_end_box");
}

// The list of the device as the next start reads it from the disk.
void ReadList(const testkit::TempDevice& device) {
    set_device_root(device.root());
    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
}

// A fresh device whose list holds exactly the kept points.
void FillList(const testkit::TempDevice& device, const std::vector<KeptPoint>& kept) {
    ASSERT_NO_FATAL_FAILURE(ReadList(device));
    Fill(kept);
}

// The run's end box answered and the form it came from closed (they close with ESC).
std::string Leave(const std::string& box, const std::string& form) {
    return "tap-id 1006\nwait-gone " + box + " 10000\nkey ESC\nwait-gone " + form + " 10000\n";
}

// 座標領域初期化 confirmed; its end box then shows.
std::string Initialise() {
    return "tap-row 1019 " + std::to_string(kResetRow) +
           "\nwait-for-id 1007 30000\ntap-id 1007\nwait-for 初期化を終了しました。 30000\n";
}

// The device's list, read from the disk, holds the kept points whole (to 0.1 mm), one record a
// number: under their numbers, or for APA under 1, 2, ... in order.
void ExpectKept(const testkit::TempDevice& device, const std::vector<KeptPoint>& kept, int format) {
    ASSERT_NO_FATAL_FAILURE(ReadList(device));
    ExpectBack(kept, kept.size(), format, k3D);
    std::map<int, int> once;
    for (size_t i = 0; i < kept.size(); ++i)
        once[format == kApa ? static_cast<int>(i) + 1 : kept[i].no] = 1;
    EXPECT_EQ(pointstore::test::records_per_number(), once);
}

TEST(EndBoxKill, ReceivedFromAFileInEachFormatIsWholeAtTheBox) {
    const std::vector<KeptPoint> kept = KeptPoints(1000, 3, kPoints);
    fs::create_directories(Shots());
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        testkit::TempDevice device({.manual_clock = false});
        ASSERT_NO_FATAL_FAILURE(FillList(device, kept));
        const std::string prefix = std::string("file-") + f.name;
        const std::string path = std::string("\\endbox.") + f.extension;
        // The list to a file, the list wiped, the file read back: killed at the receive's box.
        const std::string script = UtilityTab() + Transfer(true, f.format, k3D, path, prefix + "-send") +
                                   "wait-for " + kSent + " 120000\n" + Leave(kSent, "送信開始") +
                                   Initialise() + "tap-id 1006\nwait-gone 初期化を終了しました。 10000\n" +
                                   Transfer(false, f.format, k3D, path, prefix + "-receive") +
                                   "wait-for 座標受信を終了しました。 120000\nshot " + prefix +
                                   "-received.png\n";
        ASSERT_EQ(KillOlzaAt(device, script, prefix, Shots(), prefix + "-received.png"), "");
        ExpectKept(device, kept, f.format);
    }
}

TEST(EndBoxKill, ReceivedOverRs232cInEachFormatIsWholeAtTheBox) {
    const std::vector<KeptPoint> kept = KeptPoints(2000, 7, kPoints);
    fs::create_directories(Shots());
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        // What the computer keeps of one collector's send, sent on to a fresh collector.
        const std::string held = (Shots() / (std::string(f.name) + "-computer.txt")).string();
        {
            testkit::TempDevice first({.manual_clock = false});
            ASSERT_NO_FATAL_FAILURE(FillList(first, kept));
            PeerProcess computer({"--protocol", f.protocol, "--out", held}, first.outside() / "computer.log");
            const std::string pty = computer.Pty();
            ASSERT_FALSE(pty.empty()) << computer.Log();
            Connect(first, pty);
            const std::string prefix = std::string("serial-") + f.name + "-send";
            ASSERT_EQ(PlayOlza(first,
                               UtilityTab() + Transfer(true, f.format, k3D, "", prefix) + "wait-for " +
                                   kSent + " 600000\n" + Leave(kSent, "送信開始"),
                               prefix, Shots()),
                      "");
            ASSERT_EQ(computer.Status(), 0) << computer.Log();
        }
        testkit::TempDevice second({.manual_clock = false});
        PeerProcess computer({"--protocol", f.protocol, "--send", held}, second.outside() / "computer.log");
        const std::string pty = computer.Pty();
        ASSERT_FALSE(pty.empty()) << computer.Log();
        Connect(second, pty);
        const std::string prefix = std::string("serial-") + f.name + "-receive";
        ASSERT_EQ(KillOlzaAt(second,
                             UtilityTab() + Transfer(false, f.format, k3D, "", prefix) +
                                 "wait-for 座標受信を終了しました。 600000\nshot " + prefix +
                                 "-received.png\n",
                             prefix, Shots(), prefix + "-received.png"),
                  "");
        ExpectKept(second, kept, f.format);
    }
}

TEST(EndBoxKill, DeletedRangesAreGoneAtTheBox) {
    const std::vector<KeptPoint> kept = KeptPoints(1, 1, kPoints);
    fs::create_directories(Shots());
    testkit::TempDevice device({.manual_clock = false});
    ASSERT_NO_FATAL_FAILURE(FillList(device, kept));
    // 21 to 140 and 250 to 260 deleted: more points than the store keeps waiting at once.
    const std::string script =
        UtilityTab() + "tap-row 1019 " + std::to_string(kDeleteRow) + "\nwait-for-id " +
        std::to_string(IDC_DEL_FROM) + " 30000\n" + script::field(IDC_DEL_FROM, "21") +
        script::field(IDC_DEL_TO, "140") + "tap-id " + std::to_string(IDC_DEL_ADD) + "\n" +
        script::field(IDC_DEL_FROM, "250") + script::field(IDC_DEL_TO, "260") + "tap-id " +
        std::to_string(IDC_DEL_ADD) + "\nshot delete-ranges.png\ntap-id " + std::to_string(IDC_DEL_START) +
        "\nwait-for-id 1007 30000\ntap-id 1007\nwait-for 座標削除を終了しました。 120000\n"
        "shot delete-done.png\n";
    ASSERT_EQ(KillOlzaAt(device, script, "delete", Shots(), "delete-done.png"), "");
    std::vector<KeptPoint> left;
    for (const KeptPoint& k : kept)
        if (!((k.no >= 21 && k.no <= 140) || (k.no >= 250 && k.no <= 260)))
            left.push_back(k);
    ExpectKept(device, left, kSima);
}

TEST(EndBoxKill, InitialisedListIsEmptyAtTheBox) {
    fs::create_directories(Shots());
    testkit::TempDevice device({.manual_clock = false});
    ASSERT_NO_FATAL_FAILURE(FillList(device, KeptPoints(1, 1, kPoints)));
    ASSERT_EQ(KillOlzaAt(device, UtilityTab() + Initialise() + "shot initialised.png\n", "initialise",
                         Shots(), "initialised.png"),
              "");
    ASSERT_NO_FATAL_FAILURE(ReadList(device));
    EXPECT_EQ(JZaGetCnt(), 0);
    EXPECT_EQ(JZaFindFirst(1), -1);
}

} // namespace
} // namespace olza::filexfer
