// olza-remotedev as the installer's tests start it: it prints where it listens, answers on the
// wire, and refuses bad command lines and addresses that are not on loopback.
#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "protocols/rapiwire/socket_io.h"
#include "protocols/rapiwire/wire.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs the real program as a child process and judges it from outside, by its first output line,
// its replies on a socket and its exit status. spawn starts it with its standard output on a pipe
// held by a Child, whose destructor ends and reaps whatever still runs. One test talks to a living
// child; the other waits in exit_code for children that end by themselves.
extern char** environ;

namespace {

struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;
    ~Child() {
        // The guard matters: kill with pid -1 would signal every process this user may signal.
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status;
            waitpid(pid, &status, 0);
        }
        if (out)
            fclose(out);
    }
};

// Returns void because gtest's ASSERT macros need it, so the result goes into child.
void spawn(Child& child, std::vector<std::string> args) {
    std::string program = olza::testkit::bin_dir() + "/olza-remotedev";
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here until the spawn.
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    ASSERT_EQ(posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, reading child.out reaches end of file once the child
    // ends, instead of waiting forever.
    close(fds[1]);
    child.out = fdopen(fds[0], "r");
}

int exit_code(Child& child) {
    int status = 0;
    waitpid(child.pid, &status, 0);
    // The process is reaped and its number may be used again, so the destructor must not signal
    // it.
    child.pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(RemoteDevProcess, PrintsItsAddressAndAnswers) {
    olza::testkit::TempDevice dev;
    Child child;
    spawn(child, {"--device-root", dev.root().string(), "--listen", "127.0.0.1:0", "--os-major", "7"});
    char line[64] = {};
    ASSERT_TRUE(fgets(line, sizeof line, child.out));
    std::string address(line);
    // fgets keeps the newline, which parse_loopback is not meant to see.
    address.pop_back();
    auto addr = olza::rapiwire::parse_loopback(address);
    ASSERT_TRUE(addr) << address;
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&*addr), sizeof *addr), 0);
    olza::rapiwire::Request q;
    q.op = olza::rapiwire::Op::GetVersion;
    ASSERT_TRUE(olza::rapiwire::send_all(fd, olza::rapiwire::encode(q)));
    auto body = olza::rapiwire::read_body(fd);
    ASSERT_TRUE(body);
    auto reply = olza::rapiwire::decode_reply(*body);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->major, 7u);
    // A frame it cannot read ends the session: the socket closes.
    std::vector<uint8_t> junk = {2, 0, 0, 0, 0x7F, 0};
    olza::rapiwire::send_all(fd, junk);
    EXPECT_FALSE(olza::rapiwire::read_body(fd));
    close(fd);
    // Its own program folder is the device root's, not the host's binaries.
    EXPECT_TRUE(std::filesystem::is_directory(dev.root() / "Disk" / "Program Files" / "olza"));
}

TEST(RemoteDevProcess, RefusesBadCommandLines) {
    olza::testkit::TempDevice dev;
    struct Case {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{"--listen", "127.0.0.1:0"}, 2},
        {{"--device-root", dev.root().string(), "--os-major", "x"}, 2},
        {{"--device-root", dev.root().string(), "--bogus"}, 2},
        {{"--device-root", dev.root().string(), "--listen", "10.1.1.1:5000"}, 1},
    };
    // A child killed by a signal gives -1 from exit_code, so a crash matches neither 1 nor 2.
    for (auto& c : cases) {
        Child child;
        spawn(child, c.args);
        EXPECT_EQ(exit_code(child), c.code);
    }
}
