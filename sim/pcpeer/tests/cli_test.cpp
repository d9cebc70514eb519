// olza-pcpeer as its own process, with the test as the collector at the other end of the
// pseudo-terminal it prints: the SIMA stream sent once the collector's end is open, APA lines
// received with a scripted NAK and written to the file, block frames sent one per poll.

#include "platform/testkit/build_paths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test gets its own directory and at most one running peer. Start must come before ReadUntil,
// Write and Status, as it opens the descriptor and the pipe they use.
class Cli : public testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/pcpeer-cli-XXXXXX";
        // mkdtemp writes the final name into the array, so it can't be a string literal.
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
    }
    void TearDown() override {
        // The collector's end is closed first because pclose waits for the peer to exit.
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_out != nullptr)
            pclose(m_out);
        fs::remove_all(m_dir);
    }
    // With no bytes only the path is returned and nothing is created, which suits files the peer
    // is to write.
    fs::path File(const std::string& name, const std::string& bytes = {}) {
        const fs::path p = m_dir / name;
        if (!bytes.empty())
            std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // Starts the peer and opens the collector's end of its pty, raw.
    void Start(const std::string& args) {
        const std::string command = olza::testkit::bin_dir() + "/olza-pcpeer " + args + " --timeout 20";
        m_out = popen(command.c_str(), "r");
        ASSERT_NE(m_out, nullptr);
        char line[256] = {};
        // Blocks until the peer prints its first line, the pty's path, so the open below can't
        // come too early.
        ASSERT_NE(fgets(line, sizeof line, m_out), nullptr);
        std::string path(line);
        while (!path.empty() && path.back() == '\n')
            path.pop_back();
        // O_NOCTTY keeps the pty from becoming the test's controlling terminal.
        m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(m_fd, 0) << path;
        termios t{};
        tcgetattr(m_fd, &t);
        // Without raw mode the terminal layer could echo bytes, turn CR into LF and hold input
        // back until a line ends.
        cfmakeraw(&t);
        tcsetattr(m_fd, TCSANOW, &t);
    }
    // What arrives until it ends with tail, or 20 s passed.
    std::string ReadUntil(const std::string& tail) {
        std::string got;
        // 400 waits of 50 ms make the 20 s. On a timeout the bytes so far are returned, so the
        // caller's comparison shows what was missing.
        for (int i = 0; i < 400 && !got.ends_with(tail); ++i) {
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            char b[256];
            const ssize_t n = ::read(m_fd, b, sizeof b);
            if (n > 0)
                got.append(b, static_cast<size_t>(n));
        }
        return got;
    }
    void Write(const std::string& bytes) {
        ASSERT_EQ(::write(m_fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // The peer's exit status once it ended.
    int Status() {
        const int status = pclose(m_out);
        // Cleared so that TearDown doesn't close the same pipe a second time.
        m_out = nullptr;
        // A peer ended by a signal has no exit status and gives -1, which matches no expected
        // value.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path m_dir;
    FILE* m_out = nullptr;
    int m_fd = -1;
};

TEST_F(Cli, SendsTheSimaStreamOnceTheCollectorIsThere) {
    const std::string lines = "G00,01,,\r\nA00,\r\nA01,    1,P1,1.0000,2.0000,,\r\nA99,\r\nG99,\r\n";
    Start("--protocol sima --send " + File("list.sim", lines).string());
    EXPECT_EQ(ReadUntil("G99,\r\n"), lines);
    EXPECT_EQ(Status(), 0);
}

TEST_F(Cli, ReceivesApaLinesAnsweringByReplyLines) {
    const fs::path out = File("got.txt");
    Start("--protocol apa --script nak --out " + out.string());
    // The first sending meets the scripted NAK, so the same line is written again and then
    // accepted.
    Write("A,01,Z,\r\n");
    EXPECT_EQ(ReadUntil("\r\n"), "\x15,!,\r\n");
    Write("A,01,Z,\r\n");
    EXPECT_EQ(ReadUntil("\r\n"), "\x06,R,\r\n");
    Write("Z,&,\r\n");
    EXPECT_EQ(ReadUntil("\r\n"), "\x06,R,\r\n");
    EXPECT_EQ(Status(), 0);
    std::ifstream in(out, std::ios::binary);
    // The refused line is in the file once, and each line keeps its checksum.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "A,01,Z,\r\nZ,&,\r\n");
}

TEST_F(Cli, SendsBlockFramesOnePerPoll) {
    // The start literal is split after \x01 because the A and digits that follow would be read as
    // part of the hex escape.
    const std::string ver("\x01VER1\x03\x3E\x04"), main("\x01MAIN\x03\x45\x04"),
        start("\x01"
              "A234567890\x03\x3D\x04");
    Start("--protocol zhy --send " + File("frames", ver + main + start).string());
    EXPECT_EQ(ReadUntil(ver), ver);
    // After the version a bare ACK brings the next frame; the later ones need ACK and ENQ
    // together.
    Write("\x06");
    EXPECT_EQ(ReadUntil(main), main);
    Write("\x06\x05");
    EXPECT_EQ(ReadUntil(start), start);
    Write("\x06\x05");
    // The poll after the last frame is met with ETB, as there is nothing left to send.
    EXPECT_EQ(ReadUntil("\x17"), "\x17");
    EXPECT_EQ(Status(), 0);
}

TEST_F(Cli, RefusesWhatItCannotDo) {
    // In turn: sending by the line protocol, neither a file to send nor one to write, both at
    // once, and a receiver's answer scripted for a sender. Each must exit with 2.
    for (const std::string args :
         {"--protocol line --send x", "--protocol zhy", "--protocol apa --out a --send b",
          "--protocol sima --send f --script nak"}) {
        const std::string command = olza::testkit::bin_dir() + "/olza-pcpeer " + args + " > /dev/null";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << args;
    }
}

// --help names every protocol it takes, zhy among them, and ends with 0.
TEST_F(Cli, HelpNamesEveryProtocol) {
    const fs::path out = File("usage.txt");
    const std::string command = olza::testkit::bin_dir() + "/olza-pcpeer --help > " + out.string();
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    std::ifstream in(out);
    const std::string usage(std::istreambuf_iterator<char>(in), {});
    // The whole option text is matched, so a protocol added, dropped or moved in the usage needs a
    // change here.
    EXPECT_NE(usage.find("--protocol block|line|apa|sima|zhy"), std::string::npos) << usage;
}

} // namespace
