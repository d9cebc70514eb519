// The photonote program as the link library starts it: a process with the two paths on its
// command line, its boxes answered by a script of the platform's script front end. Refused
// lines and a picture the library cannot open end it with 2 after their message.

#include "outside/photonote/tests/png_files.h"

#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"

#include <fstream>

namespace {

namespace tk = olza::testkit;

class PhotonoteProgramTest : public tk::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        std::filesystem::create_directories(root() / "Disk" / "images");
        photonote_test::write_png(root() / "Disk" / "images" / "a_1.png", 32, 24,
                                  [](int, int) { return 0x8080FFu; });
        std::ofstream(root() / "Disk" / "images" / "junk_2.png") << "no picture";
        std::ofstream(root() / "Disk" / "images" / "ro.png") << "old";
        std::filesystem::permissions(root() / "Disk" / "images" / "ro.png",
                                     std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    }
    // Runs the program with the arguments (host paths, as the link library's start maps them)
    // and the script; its exit status, -1 when it had to be killed.
    int run(std::vector<std::string> args, const std::string& script) {
        const auto script_file = outside() / "script.txt";
        std::ofstream(script_file) << script;
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            // Without a script it would open a desktop window: here there is no display for one.
            const std::string entry = *e;
            if (script.empty() &&
                (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
                 entry.rfind("SDL_VIDEODRIVER=", 0) == 0))
                continue;
            env.push_back(entry);
        }
        env.push_back("OLZA_DEVICE_ROOT=" + root().string());
        if (!script.empty())
            env.push_back("PHOTONOTE_SCRIPT=" + script_file.string());
        std::vector<char*> envp;
        for (auto& s : env)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        args.insert(args.begin(), tk::bin_dir() + "/photonote");
        m_log = outside() / "photonote.log";
        const pid_t pid = tk::spawn_program(args, m_log, envp.data());
        return pid > 0 ? tk::wait_program_end(pid, std::chrono::seconds(60)) : -2;
    }
    std::string image(const char* name) const { return (root() / "Disk" / "images" / name).string(); }
    std::string log() const { return tk::read_output(m_log); }

    std::filesystem::path m_log;
};

// Each refusal shows its message (the script waits for it and answers it) and ends with 2.
TEST_F(PhotonoteProgramTest, RefusedCommandLinesEndWithTwoAfterTheirMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* message; // nullptr: none shown
    };
    const Case cases[] = {
        {{image("none.png"), image("m.png")}, "背景画像ファイルが見つかりません。"},
        {{image(""), image("m.png")}, "背景画像ファイルが見つかりません。"},
        {{image("a_1.png"), "memo.png"}, "保存先ファイル指定が正しくありません。"},
        {{image("a_1.png"), (root() / "Disk" / "gone" / "m.png").string()},
         "保存先ファイル指定が正しくありません。"},
        {{image("a_1.png"), image("")}, "保存先ファイル指定が正しくありません。"},
        {{image("a_1.png"), image("ro.png")}, "保存先ファイルが読み取り専用です。"},
        // The picture is no picture: the library cannot start.
        {{image("junk_2.png"), image("m.png")}, "編集を開始できませんでした。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.back());
        const std::string script =
            c.message ? std::string("wait-for ") + c.message + " 20000\nwait-for イメージメモ\nkey ENTER\n"
                      : "";
        EXPECT_EQ(run(c.args, script), 2) << log();
        EXPECT_EQ(log().find("photonote:"), std::string::npos) << log(); // the script played through
        EXPECT_FALSE(std::filesystem::exists(root() / "Disk" / "images" / "m.png"));
    }
    EXPECT_EQ(tk::read_output(root() / "Disk" / "images" / "ro.png"), "old");
    // An empty command line: refused without a message.
    EXPECT_EQ(run({}, "wait 0\n"), 2) << log();
    EXPECT_EQ(log().find("photonote:"), std::string::npos) << log();
}

// Without a script and without a display for its window nothing could show or close its
// screen: it ends at once, saying why in its own words first (not in the window library's).
TEST_F(PhotonoteProgramTest, WithoutAScriptOrADisplayItEndsAtOnce) {
    EXPECT_EQ(run({image("a_1.png"), image("m.png")}, ""), 2);
    EXPECT_EQ(log().rfind("photonote: no display: neither DISPLAY nor WAYLAND_DISPLAY is set, and no "
                          "PHOTONOTE_SCRIPT to play headless",
                          0),
              0u)
        << log();
    EXPECT_NE(log().find("the picture stays as it is"), std::string::npos) << log();
    EXPECT_FALSE(std::filesystem::exists(root() / "Disk" / "images" / "m.png"));
}

} // namespace
