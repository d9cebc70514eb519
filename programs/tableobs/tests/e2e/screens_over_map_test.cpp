// 平板観測 and the screens that open over its map, as a surveyor meets them: the real olza,
// headless, played by screens_over_map.txt with the simulated instrument in the process. After
// the video of the functions menu (closed at once, after a snapshot, and after a snapshot handed
// to the memo program), the level, an instrument function's pages and the video over 入力プロット,
// the map is in front and takes the surveyor's taps, and the keys go on into the field they were
// typed into; the main program's tabs never come up over the running program. The memo program
// plays its own script (PHOTONOTE_SCRIPT): it opens on the snapshot and is closed unchanged.
// Screenshots, the memo program's too: the build's screenshots/tableobs_screens_over_map/.

#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"
#include "shell/tests/e2e/scripted_olza.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace olza::tableobs {
namespace {

namespace fs = std::filesystem;

// The memo program on the snapshot: its window shown, then closed with its close box, nothing
// drawn, so that nothing asks to be saved.
constexpr char kMemoScript[] = "wait-for 保存 20000\n"
                               "shot 20-memo.png\n"
                               "tap 447 17\n"
                               "wait-gone イメージメモ 10000\n";

// Waits until no child of this process is left (the memo program, should it outlive olza, is
// this process's child then); false after the limit.
bool children_ended(std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        const pid_t ended = ::waitpid(-1, nullptr, WNOHANG);
        if (ended < 0 && errno == ECHILD)
            return true;
        if (ended == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(TableScreensOverMap, TheMapIsInFrontAfterEachScreenOverItCloses) {
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    testkit::TempDevice device({.manual_clock = false});
    shell::test::write_one_page_menu(device, 310);
    const fs::path shots = shell::test::screenshot_folder("tableobs_screens_over_map");
    fs::remove_all(shots);
    fs::create_directories(shots);
    const fs::path memo_script = device.outside() / "memo.txt";
    std::ofstream(memo_script) << kMemoScript;

    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
    env.push_back("PHOTONOTE_SCRIPT=" + memo_script.string());
    env.push_back("PHOTONOTE_SHOTS=" + shots.string());
    env.push_back("PHOTONOTE_LAYOUT_STRICT=1");
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    const fs::path source(testkit::source_dir());
    const fs::path log = device.outside() / "olza.log";
    const pid_t olza = testkit::spawn_program(
        {testkit::bin_dir() + "/olza", "--headless", "--no-splash", "--device-root", device.root().string(),
         "--world", (source / "sim/instrument/worlds/site.world").string(), "--layout-strict", "--script",
         (source / "programs/tableobs/tests/e2e/screens_over_map.txt").string(), "--shot",
         (shots / "last.png").string()},
        log, envp.data());
    ASSERT_GT(olza, 0);
    const int status = testkit::wait_program_end(olza, std::chrono::minutes(4));
    const bool memo_ended = children_ended(std::chrono::seconds(60));
    const std::string output = testkit::read_output(log);
    ASSERT_EQ(status, 0) << output;
    EXPECT_TRUE(memo_ended) << "the memo program did not end";

    // The memo program showed the snapshot and played its script through (a failing line of it
    // says so on the output it shares with olza).
    EXPECT_TRUE(fs::exists(shots / "20-memo.png")) << output;
    EXPECT_EQ(output.find("photonote:"), std::string::npos) << output;
    // Both snapshots are saved, and no memo of either: it was closed unchanged.
    const fs::path images = device.root() / "Disk" / "olzadata" / "images";
    ASSERT_TRUE(fs::is_directory(images)) << output;
    std::vector<std::string> pictures;
    for (const auto& e : fs::recursive_directory_iterator(images))
        if (e.path().extension() == ".jpg")
            pictures.push_back(e.path().filename().string());
    ASSERT_EQ(pictures.size(), 2u) << output;
    for (const std::string& name : pictures)
        EXPECT_EQ(name.find("(memo)"), std::string::npos) << name;
}

} // namespace
} // namespace olza::tableobs
