#include "kernel_test.h"
#include "platform/testkit/build_paths.h"

#include "platform/kernel/sync.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace olza::test {
namespace {

using NamedMutexTest = KernelTest;

pid_t spawn_helper(const std::filesystem::path& device_root, std::vector<std::string> args) {
    std::string program = std::string(olza::testkit::test_module_dir()) + "/kerneltesthelper";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("OLZA_DEVICE_ROOT=", 0) != 0)
            env.emplace_back(*e);
    env.push_back("OLZA_DEVICE_ROOT=" + device_root.string());
    std::vector<char*> envp;
    for (auto& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& s : args)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

int exit_code_of(pid_t pid) {
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -2;
    return WEXITSTATUS(status);
}

// Runs the helper program with a device root of our choosing; returns its exit code.
int helper_create_mutex(const std::filesystem::path& device_root, const char* name) {
    return exit_code_of(spawn_helper(device_root, {"mutex", name}));
}

TEST_F(NamedMutexTest, SecondCreateInTheProcessFindsTheFirst) {
    SetLastError(0xdeadbeef);
    HANDLE first = CreateMutex(nullptr, TRUE, u"olza");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

    SetLastError(0xdeadbeef);
    HANDLE second = CreateMutex(nullptr, TRUE, u"olza");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // One object: owned once (the second create's initial owner is ignored), by this thread.
    EXPECT_TRUE(ReleaseMutex(second));
    EXPECT_FALSE(ReleaseMutex(first));

    // Events share the name space.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(CreateEvent(nullptr, TRUE, FALSE, u"olza"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(first);
    CloseHandle(second);
}

// The single-instance check: a second process on the same device root finds the mutex, one on
// another device root does not, and a closed mutex is gone for everyone.
TEST_F(NamedMutexTest, ScopedToTheDeviceRootAcrossProcesses) {
    auto other_root = root() / "other-device";
    std::filesystem::create_directories(other_root);

    EXPECT_EQ(helper_create_mutex(root(), "olza"), 0); // nobody holds it yet
    HANDLE mine = CreateMutex(nullptr, TRUE, u"olza");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(helper_create_mutex(root(), "olza"), 1);
    EXPECT_EQ(helper_create_mutex(other_root, "olza"), 0);
    EXPECT_EQ(helper_create_mutex(root(), "olza-other-name"), 0);
    // Names that are no file names still work.
    EXPECT_EQ(helper_create_mutex(root(), "a/b\\c..d e"), 0);

    CloseHandle(mine);
    EXPECT_EQ(helper_create_mutex(root(), "olza"), 0);
}

TEST_F(NamedMutexTest, NameHeldByAnotherProcessIsFoundHere) {
    auto ready = root() / "ready";
    auto go = root() / "go";
    pid_t holder = spawn_helper(root(), {"hold", "olza", ready.string(), go.string()});
    ASSERT_GT(holder, 0);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(ready) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(std::filesystem::exists(ready));

    SetLastError(0xdeadbeef);
    HANDLE h = CreateMutex(nullptr, TRUE, u"olza");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // It existed, so the initial ownership was not granted here.
    EXPECT_FALSE(ReleaseMutex(h));

    std::ofstream(go) << "go\n";
    EXPECT_EQ(exit_code_of(holder), 0);
    CloseHandle(h);
}

TEST_F(NamedMutexTest, SameNameUnderAnotherDeviceRootIsAnotherMutex) {
    HANDLE mine = CreateMutex(nullptr, FALSE, u"olza");
    ASSERT_NE(mine, nullptr);
    auto other_root = root() / "other-device";
    std::filesystem::create_directories(other_root);
    set_device_root(other_root);
    SetLastError(0xdeadbeef);
    HANDLE there = CreateMutex(nullptr, TRUE, u"olza");
    ASSERT_NE(there, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_TRUE(ReleaseMutex(there));
    CloseHandle(there);
    set_device_root(root());
    CloseHandle(mine);
}

} // namespace
} // namespace olza::test
