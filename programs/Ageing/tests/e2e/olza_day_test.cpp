// The ageing test reached as a technician reaches it in the real olza playing a script (headless,
// the simulated instrument in the process): the program menu turned to page 3, a tap on one of its
// empty buttons, the access code typed with the keypad's keys, then a "*.age" list imported from
// the desktop through the file chooser; the point count, the counts and the estimate shown.

#include "platform/testkit/device_test.h"
#include "platform/testkit/script_lines.h"
#include "shell/tests/e2e/scripted_olza.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace olza::ageing {
namespace {

TEST(AgeingDay, HiddenStartFromTheKeysThenAnImportedList) {
    testkit::TempDevice device({.manual_clock = false});
    std::filesystem::create_directories(device.root() / "Disk/olzadata");
    std::ofstream(device.root() / "Disk/olzadata/olza.ini")
        << "[Page]\r\nMax=3\r\n[Menu]\r\n01-01=302\r\n03-01=302\r\n";
    const auto desktop = device.root() / "Windows/Desktop";
    std::filesystem::create_directories(desktop);
    // 2 measurements per point, 3 sets; the reference and two targets: 3 × 2 points of
    // 2 × 2 × 1.5 s and 14 s each, 120 s.
    std::ofstream(desktop / "day.age", std::ios::binary)
        << "   2,   3,\r\n0,  0.0000, 90.0000,\r\n0, 30.0000, 90.0000,\r\n1, 60.1500, 91.0000,\r\n";
    const auto world = device.outside() / "ageing.world";
    std::ofstream(world) << "station 0 0 10 1.5 0\nnoise 0 0 0\n";

    std::string s = shell::test::olza_start_up("縦断観測");
    s +=
        "tap-id 1010\ntap-id 1010\nwait-for 頁: 3/ 3 10000\nshot 01-page3.png\ntap-id 1004\n"
        "key 3\nkey 8\nkey 5\nkey 1\nwait-for-id 1026 30000\nexpect-text 1013 0点\nshot 02-started.png\n"
        "tap-id 1002\nwait-for-id 1007 10000\n" +
        testkit::script::field(1007, "day.age") +
        "shot 03-chooser.png\ntap-id 1\nwait-for "
        "[day.age]\\nのファイルをインポートします。\\n現在のデータは破棄されます。\\nよろしいですか？ "
        "10000\ntap-text はい\n"
        "wait-for インポートを終了しました。 10000\ntap-text OK\nwait-gone インポートを終了しました。 10000\n"
        "expect-text 1013 2点\nexpect-text 1009 2\nexpect-text 1010 3\nexpect-text 1026 約     0:02:00\n"
        "shot 04-imported.png\nwait-for never-shown 600000\n";
    const std::string failed = shell::test::run_killed_olza(device, world, s, "04-imported.png");
    shell::test::keep_screenshots(device, "ageing_day_");
    ASSERT_EQ(failed, "");
}

} // namespace
} // namespace olza::ageing
