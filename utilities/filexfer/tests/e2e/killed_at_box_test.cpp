// 座標複写 and 座標移動 killed while their end box shows, as a flat battery or a crash would: the
// real olza, headless and played by a script, copies and moves a range of points onto numbers
// the list holds, in both modes, and is killed (SIGKILL) once "…を終了しました。" shows. Each mode
// is picked with HOME or END in the dropped list while the other one is stored. Each
// run starts on the device root the one before was killed on; after each kill the list is read
// afresh from the disk and holds every point the box reported, whole: name, X, Y and Z.
// Screenshots in the build's screenshots/filexfer_killed_at_box/.

#include "platform/testkit/script_lines.h"
#include "utilities/filexfer/filexfer_resource.h"
#include "utilities/filexfer/tests/e2e/utility_script.h"
#include "utilities/filexfer/tests/list_on_disk.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/device_root.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace olza::filexfer {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path ShotFolder() {
    if (const char* dir = std::getenv("OLZA_SCREENSHOT_DIR"))
        return fs::path(dir) / "filexfer_killed_at_box";
    return fs::path(testkit::bin_dir()).parent_path() / "screenshots" / "filexfer_killed_at_box";
}

struct Shift {
    const char* name; // of its screenshots
    bool copy;
    int first, last, destination, mode;
    HeldList after; // the whole list once the run's box shows
};

// The list once the copies went onto 5, and 8 and 9 still hold the first copy's last two.
HeldList CopiedTwice() {
    HeldList out = ShiftedOntoFive(true, true);
    out[8] = {kHeldP2};
    out[9] = {kHeldP3};
    return out;
}

// Each run onto numbers the list holds at its start.
const Shift kRuns[] = {
    {"1-copy-next-free", true, 1, 3, 5, 0, ShiftedOntoFive(true, false)},
    {"2-copy-replacing", true, 1, 3, 5, 1, CopiedTwice()},
    {"3-move-next-free",
     false,
     1,
     3,
     8,
     0,
     {{5, {kHeldP1}},
      {6, {kHeldP2}},
      {7, {kHeldP3}},
      {8, {kHeldP2}},
      {9, {kHeldP3}},
      {10, {kHeldP1}},
      {11, {kHeldP2}},
      {12, {kHeldP3}}}},
    {"4-move-replacing",
     false,
     10,
     12,
     5,
     1,
     {{5, {kHeldP1}}, {6, {kHeldP2}}, {7, {kHeldP3}}, {8, {kHeldP2}}, {9, {kHeldP3}}}},
};

std::string Field(int id, int number) {
    return testkit::script::field(id, std::to_string(number));
}

// The instrument's first screens, the utility tab, 座標管理 and the item by place (座標移動 fifth,
// 座標複写 sixth); the range, the destination and the mode (the first or the last item of the dropped
// list); the start confirmed; a shot once the end box shows, where olza is killed.
std::string Script(const Shift& run) {
    const std::string verb = run.copy ? "複写" : "移動";
    const int first = run.copy ? IDC_COPY_FIRST : IDC_MOVE_FIRST;
    const int mode = run.copy ? IDC_COPY_MODE : IDC_MOVE_MODE;
    std::string s = OpenUtilityItem(run.copy ? 5 : 4);
    s += "wait-for-id " + std::to_string(first) + " 30000\n";
    s += Field(first, run.first) + Field(first + 1, run.last) + Field(first + 2, run.destination);
    s += "tap-id " + std::to_string(mode) + "\nkey " + (run.mode == 1 ? "END" : "HOME") + "\nkey ENTER\n";
    s += "shot " + std::string(run.name) + "-form.png\n";
    s += "tap-id " + std::to_string(first + 5) + "\n";
    s += "wait-for-id " + std::to_string(IDC_TMB_OC_OK) + " 30000\ntap-id " + std::to_string(IDC_TMB_OC_OK) +
         "\n";
    s += "wait-for 座標" + verb + "を終了しました。 120000\n";
    s += "shot " + std::string(run.name) + "-box.png\n";
    s += "wait-for never-shown 600000\n";
    return s;
}

TEST(KilledAtTheBox, CopiesAndMovesOntoHeldNumbersAreWholeOnTheDisk) {
    fs::remove_all(ShotFolder());
    fs::create_directories(ShotFolder());
    testkit::TempDevice device({.manual_clock = false});
    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
    PutList(StartingList());
    for (const Shift& run : kRuns) {
        SCOPED_TRACE(run.name);
        // The other mode stored: only the key picks this one.
        SetAppJkn(99998, run.copy ? u"CpyJkn" : u"MovJkn", run.mode == 1 ? u"0" : u"1");
        const fs::path script = device.outside() / (std::string(run.name) + ".txt");
        std::ofstream(script) << Script(run);
        const fs::path log = device.outside() / (std::string(run.name) + ".log");
        const pid_t pid =
            testkit::spawn_program({testkit::bin_dir() + "/olza", "--headless", "--no-splash",
                                    "--device-root", device.root().string(), "--layout-strict", "--script",
                                    script.string(), "--shot", (ShotFolder() / "last.png").string()},
                                   log);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(
            testkit::kill_when_file_exists(pid, ShotFolder() / (std::string(run.name) + "-box.png"), 300s))
            << testkit::read_output(log);
        // Read as the device reads it once it starts again.
        set_device_root(device.root());
        JKJknInit();
        const HeldList now = ListAfresh();
        EXPECT_EQ(now, run.after) << "reads\n" << Describe(now) << "instead of\n" << Describe(run.after);
    }
}

} // namespace
} // namespace olza::filexfer
