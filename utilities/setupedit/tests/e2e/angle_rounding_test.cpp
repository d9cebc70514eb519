// The angle rounding chosen in the settings utility as a surveyor meets it: the real olza
// program, headless, with its simulated instrument, played by a script twice on one device. The
// first visit sets "角度丸め" to 切り捨て on 計算条件 and keys 12°34'56.6" into 平面観測's horizontal
// angle, which shows 12.3456; olza is then closed, started again, set to 四捨五入, and the same
// reading shows 12.3457. Each visit also cancels 条件を購入状態に戻す. Screenshots in the build's
// screenshots/setupedit_angle_e2e/.

#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path screenshot_folder() {
    if (const char* dir = std::getenv("OLZA_SCREENSHOT_DIR"))
        return std::filesystem::path(dir) / "setupedit_angle_e2e";
    return std::filesystem::path(olza::testkit::bin_dir()).parent_path() / "screenshots" /
           "setupedit_angle_e2e";
}

struct Visit {
    const char* key;    // the key that moves the method selector from the stored method
    const char* method; // the method it then shows
    const char* record; // the work record's name
    const char* shown;  // the horizontal angle as the observation screen shows it
    const char* prefix; // of the screenshots
};

// One visit: the instrument's first screens, the utility tab's 環境設定 → 計算条件, the angle
// method, then 平面観測 with a new work record and station 1, and the keyed reading.
std::string Script(const Visit& v) {
    std::string s = R"(wait-for コンペンセータ：範囲内 60000
tap-id 1
wait-for 距離補正設定 60000
key ESC
wait-for-id 1003 30000
# The utility tab, its category 環境設定 and its item 計算条件 by their rows.
tap-tab 59648 3
wait-for-id 1018 30000
tap-row 1018 4
tap-row 1019 3
wait-for-id 1124 30000
tap-id 1124
key KEY
key ENTER
expect-text 1124 METHOD
shot PREFIX-calc.png
tap-id 1
wait-gone-id 1124 30000
# The utility page 計算条件 closed over, used at once.
tap-row 1018 4
shot PREFIX-after-calc.png
# 条件を購入状態に戻す asked and cancelled: the page the question closes over, used at once.
tap-row 1019 7
wait-for 条件を購入状態に戻す
shot PREFIX-question.png
tap-id 1008
wait-gone 条件を購入状態に戻す
tap-row 1018 4
shot PREFIX-after-question.png
tap-tab 59648 1
wait-for-id 1003 30000
tap-id 1003
wait-for-id 1007 30000
tap-id 1007
type RECORD
tap-id 1008
wait-for-id 1021 30000
tap-id 1021
type 1
tap-id 1023
type 1.5
expect-text 1023 1.5
tap-id 1005
# 12°34'56.6" keyed into the horizontal angle, shown to the second once the field is left.
wait-for-id 1039 30000
tap-id 1039
type 12.34566
tap-id 1040
expect-text 1039 SHOWN
shot PREFIX-observation.png
)";
    const std::pair<std::string, std::string> fills[] = {
        {"KEY", v.key}, {"METHOD", v.method}, {"RECORD", v.record}, {"SHOWN", v.shown}, {"PREFIX", v.prefix}};
    for (const auto& [mark, text] : fills)
        for (size_t at; (at = s.find(mark)) != std::string::npos;)
            s.replace(at, mark.size(), text);
    return s;
}

TEST(AngleRounding, TheChosenMethodChangesThePlaneObservationReading) {
    olza::testkit::TempDevice device({.manual_clock = false});
    // 平面観測 (program 31) as the first button of the program menu's one page.
    std::filesystem::create_directories(device.root() / "Disk/olzadata");
    std::ofstream(device.root() / "Disk/olzadata/olza.ini") << "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=31\r\n";
    const std::filesystem::path shots = screenshot_folder();
    std::filesystem::remove_all(shots);
    // Stored 四捨五入 (the default) moves up to 切り捨て; the second visit moves it back down.
    const Visit visits[] = {{"UP", "切り捨て", "CUT", "12.3456", "01"},
                            {"DOWN", "四捨五入", "ROUND", "12.3457", "02"}};
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.method);
        const auto script = device.outside() / (std::string(v.prefix) + ".txt");
        std::ofstream(script) << Script(v);
        const auto output = device.outside() / (std::string(v.prefix) + ".log");
        const pid_t pid = olza::testkit::spawn_program(
            {olza::testkit::bin_dir() + "/olza", "--headless", "--device-root", device.root().string(),
             "--no-splash", "--layout-strict", "--script", script.string(), "--shot",
             (shots / (std::string(v.prefix) + "-last.png")).string()},
            output);
        ASSERT_GT(pid, 0);
        ASSERT_EQ(olza::testkit::wait_program_end(pid, std::chrono::seconds(300)), 0)
            << olza::testkit::read_output(output);
        EXPECT_TRUE(std::filesystem::exists(shots / (std::string(v.prefix) + "-observation.png")));
    }
}

} // namespace
