// The installer end to end, as two processes: olza-remotedev serving a device root that holds
// the suite at 1.3.5.0, and olzaSetup playing a script that presses the start button and closes
// the done box. The device then holds the package in its installation folder, has been asked to
// install it, and its program folder holds every file the package carries.
#include "pcsetup/tests/carried_files.h"
#include "platform/testkit/build_paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Process {
    pid_t pid = -1;
    FILE* out = nullptr;
    ~Process() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (out)
            fclose(out);
    }
};

// Its standard output (and standard error too, with errors_too) comes through p.out.
void spawn(Process& p, const std::string& program, std::vector<std::string> args,
           std::vector<std::string> env, bool errors_too = false) {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    if (errors_too)
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    ASSERT_EQ(posix_spawn(&p.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    p.out = fdopen(fds[0], "r");
}

std::string rest_of(FILE* f) {
    std::string all;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, f))
        all += buffer;
    return all;
}

// Waits until the file exists (at most five minutes, or until the process ends).
bool wait_for_file(const fs::path& file, pid_t pid) {
    for (int i = 0; i < 6000 && !fs::exists(file); ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return fs::exists(file);
        usleep(50000);
    }
    return fs::exists(file);
}

// olza-remotedev on the device root with the arguments given; its address, empty when it did not
// say one.
std::string start_collector(Process& device, const fs::path& root, std::vector<std::string> args) {
    args.insert(args.begin(), {"--device-root", root.string(), "--listen", "127.0.0.1:0"});
    spawn(device, olza::testkit::bin_dir() + "/olza-remotedev", args, {});
    char line[128] = {};
    if (!fgets(line, sizeof line, device.out))
        return {};
    std::string address(line);
    address.pop_back();
    return address;
}

// The collector's service on the device root, with the model and OS version the installer takes;
// its address (empty when it did not start).
std::string serve_device(Process& device, const fs::path& root) {
    return start_collector(device, root, {"--os-major", "5", "--model", "QRV-5000"});
}

// The device root's program folder, holding the suite at 1.3.5.0.
fs::path old_version_at(const fs::path& root) {
    fs::path program = root / "Disk" / "Program Files" / "olza";
    fs::create_directories(program);
    std::ofstream(program / "olza.ver", std::ios::binary) << "Version 1.3.5.0\r\n";
    return program;
}

// The program folder is at the new version: every file the package carries is there, byte for
// byte.
void expect_new_version(const fs::path& program) {
    std::ifstream version(program / "olza.ver", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(version)), {}), "Version 1.3.11.0\r\n");
    const auto carried = olza::pcsetup::testsupport::carried_files();
    EXPECT_FALSE(carried.empty());
    for (const auto& c : carried)
        EXPECT_TRUE(olza::pcsetup::testsupport::file_bytes(program / c.name) ==
                    olza::pcsetup::testsupport::file_bytes(c.bytes))
            << c.name;
}

} // namespace

// The shipped script against a collector the installer refuses (another model, or no suite
// installed): the line after the start button fails within seconds, naming the box, instead of
// waiting out the transfer's five minutes.
TEST(InstallerEndToEnd, ACollectorTheInstallerRefusesFailsTheScriptAtOnceNamingTheBox) {
    char pattern[] = "/tmp/olzasetup-e2e-XXXXXX";
    fs::path top = mkdtemp(pattern);
    struct Case {
        std::vector<std::string> args;
        bool version_file;
        std::string box;
    };
    const Case cases[] = {
        {{}, true, "接続しているモバイルデバイスがQRVではありません。"},
        {{"--model", "QRV-5000"}, false, "olzaがインストールされていません。"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        fs::path root = top / ("device" + std::to_string(++n));
        fs::path program = root / "Disk" / "Program Files" / "olza";
        fs::create_directories(program);
        if (c.version_file)
            std::ofstream(program / "olza.ver", std::ios::binary) << "Version 1.3.5.0\r\n";
        Process device;
        std::string address = start_collector(device, root, c.args);
        ASSERT_FALSE(address.empty());
        const auto start = std::chrono::steady_clock::now();
        Process setup;
        spawn(setup, (fs::path(olza::testkit::bin_dir()).parent_path() / "desktop" / "olzaSetup").string(),
              {"--script", olza::testkit::source_dir() + "/pcsetup/tests/e2e/install.txt", "--shot",
               (top / ("refused" + std::to_string(n)) / "end.png").string()},
              {"OLZA_REMOTE_DEVICE=" + address, "XDG_DATA_HOME=" + (top / "desktop").string()}, true);
        std::string said = rest_of(setup.out);
        int status = 0;
        waitpid(setup.pid, &status, 0);
        setup.pid = -1;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60)) << said;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << said;
        EXPECT_NE(said.find("line 10: nothing visible shows \"アプリケーションをインストールしています...\""),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find(c.box), std::string::npos) << said;
    }
    fs::remove_all(top);
}

TEST(InstallerEndToEnd, StartButtonToThePackageOnTheDevice) {
    char pattern[] = "/tmp/olzasetup-e2e-XXXXXX";
    fs::path top = mkdtemp(pattern);
    fs::path root = top / "device";
    fs::path program = old_version_at(root);

    // The device's model is written by the service itself on its first start.
    Process device;
    const std::string address = serve_device(device, root);
    ASSERT_FALSE(address.empty());

    fs::path shots = fs::path(olza::testkit::bin_dir()).parent_path() / "screenshots" / "pcsetup_e2e";
    Process setup;
    spawn(setup, (fs::path(olza::testkit::bin_dir()).parent_path() / "desktop" / "olzaSetup").string(),
          {"--layout-strict", "--script", olza::testkit::source_dir() + "/pcsetup/tests/e2e/install.txt",
           "--shot", (shots / "end.png").string()},
          {"OLZA_REMOTE_DEVICE=" + address, "XDG_DATA_HOME=" + (top / "desktop").string()});
    std::string said = rest_of(setup.out);
    int status = 0;
    waitpid(setup.pid, &status, 0);
    setup.pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    EXPECT_NE(said.find("script"), std::string::npos) << said;

    fs::path cab = root / "Windows" / "AppMgr" / "Install" / "olza+ for QRV.CAB";
    ASSERT_TRUE(fs::exists(cab));
    std::ifstream in(cab, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    EXPECT_EQ(std::string(magic, 4), "MSCF");

    kill(device.pid, SIGTERM);
    std::string served = rest_of(device.out);
    EXPECT_NE(served.find("started wceload /noaskdest \"\\Windows\\AppMgr\\Install\\olza+ for QRV.CAB\""),
              std::string::npos)
        << served;
    EXPECT_TRUE(fs::exists(shots / "done.png"));
    // The installer put the package's files in place.
    expect_new_version(program);

    // The main program starts on that device root and opens its program menu.
    Process olza;
    spawn(olza, olza::testkit::bin_dir() + "/olza",
          {"--device-root", root.string(), "--headless", "--no-splash", "--layout-strict", "--script",
           olza::testkit::source_dir() + "/pcsetup/tests/e2e/olza_menu.txt", "--shot",
           (shots / "olza-end.png").string()},
          {});
    std::string olza_said = rest_of(olza.out);
    waitpid(olza.pid, &status, 0);
    olza.pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << olza_said;
    EXPECT_TRUE(fs::exists(shots / "olza-menu.png"));
    fs::remove_all(top);
}

// The done box says the transfer is complete: the collector's power lost while it shows (the
// device's service killed, SIGKILL) and the collector started again on the same device root, its
// program folder holds the new version whole.
TEST(InstallerEndToEnd, TheDeviceKilledWhileTheDoneBoxShowsKeepsTheNewVersion) {
    char pattern[] = "/tmp/olzasetup-kill-XXXXXX";
    fs::path top = mkdtemp(pattern);
    fs::path root = top / "device";
    fs::path program = old_version_at(root);
    fs::path shots = fs::path(olza::testkit::bin_dir()).parent_path() / "screenshots" / "pcsetup_e2e";
    fs::create_directories(shots);
    fs::remove(shots / "killed-done.png");
    const fs::path script = top / "install-killed.txt";
    std::ofstream(script)
        << "allow-cut \"olza+ for QRV\"\ntap-id 1\n"
           "wait-for インストールの完了に必要な追加手順がないか、モバイル デバイスの画面を確認してください。 "
           "300000\nshot killed-done.png\nwait-for never-shown 600000\n";
    {
        Process device;
        const std::string address = serve_device(device, root);
        ASSERT_FALSE(address.empty());
        Process setup;
        spawn(setup, (fs::path(olza::testkit::bin_dir()).parent_path() / "desktop" / "olzaSetup").string(),
              {"--layout-strict", "--script", script.string(), "--shot", (shots / "killed-end.png").string()},
              {"OLZA_REMOTE_DEVICE=" + address, "XDG_DATA_HOME=" + (top / "desktop").string()});
        ASSERT_TRUE(wait_for_file(shots / "killed-done.png", setup.pid)) << rest_of(setup.out);
        for (Process* p : {&device, &setup}) {
            kill(p->pid, SIGKILL);
            waitpid(p->pid, nullptr, 0);
            p->pid = -1;
        }
    }
    // Started again: a mark an install left would be settled now, before anything reads the folder.
    Process again;
    ASSERT_FALSE(serve_device(again, root).empty());
    EXPECT_FALSE(fs::exists(root / ".olza-install"));
    expect_new_version(program);
    kill(again.pid, SIGTERM);
    waitpid(again.pid, nullptr, 0);
    again.pid = -1;
    fs::remove_all(top);
}
