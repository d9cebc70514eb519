// Writing frames to a non-blocking socket: everything goes once the peer reads; a peer that takes
// nothing, or the wake pipe, ends the wait with false.

#include "protocols/tstcp/tcp_frame.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A connected pair of non-blocking stream sockets with small buffers, so that a few hundred
// kilobytes fill them.
struct SocketPair {
    int writer = -1;
    int reader = -1;
    SocketPair() {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0)
            return;
        writer = fds[0];
        reader = fds[1];
        const int small = 16384;
        ::setsockopt(writer, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        ::setsockopt(reader, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }
    ~SocketPair() {
        for (int fd : {writer, reader})
            if (fd >= 0)
                ::close(fd);
    }
};

std::vector<uint8_t> pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 31 + i / 251);
    return bytes;
}

// Reads until the writer's end closes; each wait bounded, so a writer that never closes fails.
std::vector<uint8_t> read_to_end(int fd) {
    std::vector<uint8_t> got;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, 30000);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return got;
        uint8_t buffer[8192];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return got;
        got.insert(got.end(), buffer, buffer + n);
    }
}

} // namespace

TEST(WriteAll, NonBlockingSocketTakesEverythingOnceThePeerReads) {
    SocketPair pair;
    ASSERT_GE(pair.writer, 0);
    const std::vector<uint8_t> bytes = pattern(4 << 20);
    std::vector<uint8_t> got;
    std::thread peer([&] { got = read_to_end(pair.reader); });
    const bool written = tstcp::write_all(pair.writer, bytes, -1, 30000);
    ::shutdown(pair.writer, SHUT_WR);
    peer.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(got.size(), bytes.size());
    EXPECT_TRUE(got == bytes);
}

TEST(WriteAll, PeerThatTakesNothingEndsTheWait) {
    SocketPair pair;
    ASSERT_GE(pair.writer, 0);
    EXPECT_FALSE(tstcp::write_all(pair.writer, pattern(4 << 20), -1, 20));
}

TEST(WriteAll, WakePipeEndsTheWait) {
    SocketPair pair;
    ASSERT_GE(pair.writer, 0);
    int wake[2];
    ASSERT_EQ(::pipe(wake), 0);
    const char c = 0;
    ASSERT_EQ(::write(wake[1], &c, 1), 1);
    // No stall limit: only the wake pipe can end it.
    EXPECT_FALSE(tstcp::write_all(pair.writer, pattern(4 << 20), wake[0], -1));
    ::close(wake[0]);
    ::close(wake[1]);
}
