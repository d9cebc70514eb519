/*
 * Builds, cuts and sends the frames that carry link messages over TCP. The writers put a length in
 * front that counts the type byte but not itself, and write_all pushes the result into a socket.
 * On the way in, FrameReader gathers bytes in whatever pieces they arrive and hands out whole
 * frames; read_hello or read_message then checks the layout of one payload.
 */
#include "protocols/tstcp/tcp_frame.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace tstcp {

namespace {

void put_u16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void put_u32(std::vector<uint8_t>& b, uint32_t v) {
    put_u16(b, v);
    put_u16(b, v >> 16);
}

void put_text(std::vector<uint8_t>& b, const std::string& s) {
    // The length has a single byte, so longer text is cut to its first 255 bytes and both still
    // agree.
    const size_t n = s.size() < 255 ? s.size() : 255;
    b.push_back(static_cast<uint8_t>(n));
    b.insert(b.end(), s.begin(), s.begin() + static_cast<long>(n));
}

std::vector<uint8_t> framed(uint8_t type, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> out;
    out.reserve(payload.size() + 5);
    put_u32(out, static_cast<uint32_t>(payload.size() + 1));
    out.push_back(type);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// What the socket still holds for the peer (not yet sent, or sent and not yet taken); -1 when
// it cannot say.
int queued(int fd) {
    int bytes = 0;
    return ::ioctl(fd, SIOCOUTQ, &bytes) == 0 ? bytes : -1;
}

// Waits until the socket has room again; false on wake_fd, an error, or stall_ms in which the
// peer took nothing. A socket reports room only once a good part of its buffer is free, which a
// slow but steady peer may take longer than stall_ms to free: the queue shrinking counts as
// progress too, looked at several times within stall_ms.
bool wait_for_room(int fd, int wake_fd, int stall_ms) {
    using Clock = std::chrono::steady_clock;
    const auto stall = std::chrono::milliseconds(stall_ms);
    // Eight looks per stall period: 30000 ms gives one every 3750 ms, while 5 ms gives 0 and is
    // raised to 1, since a timeout of 0 would make poll spin. A negative limit lets poll wait
    // without end.
    const int look_ms = stall_ms < 0 ? -1 : std::max(1, stall_ms / 8);
    auto last_taken = Clock::now();
    int before = queued(fd);
    // poll skips a negative descriptor, so wake_fd -1 needs no case of its own.
    pollfd fds[2] = {{fd, POLLOUT, 0}, {wake_fd, POLLIN, 0}};
    for (;;) {
        int timeout = look_ms;
        if (stall_ms >= 0) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(last_taken + stall - Clock::now()).count();
            if (left <= 0)
                return false;
            timeout = static_cast<int>(std::min<int64_t>(look_ms, left));
        }
        const int r = ::poll(fds, 2, timeout);
        if (r < 0 && errno == EINTR)
            continue;
        // The wake descriptor wins: an event on it gives false even when the socket has room.
        if (r != 0)
            return r > 0 && !fds[1].revents && (fds[0].revents & POLLOUT) && !(fds[0].revents & POLLERR);
        // Only a fall between two known sizes restarts the stall period; no size is below a before
        // of -1, so a failed look never counts as progress.
        const int now = queued(fd);
        if (now >= 0 && now < before)
            last_taken = Clock::now();
        before = now;
    }
}

} // namespace

std::vector<uint8_t> hello_frame(const Hello& hello) {
    std::vector<uint8_t> p;
    put_text(p, hello.node);
    put_text(p, hello.name);
    p.push_back(static_cast<uint8_t>(hello.interfaces.size()));
    for (int fi : hello.interfaces)
        put_u16(p, static_cast<uint32_t>(fi));
    return framed(kFrameHello, p);
}

std::vector<uint8_t> message_frame(int destination, int source, const uint8_t* bytes, size_t count) {
    std::vector<uint8_t> out;
    // 4 length + 1 type + 2 + 2 for the interfaces = 9; the length leaves itself out, hence 5
    // below. Built in place, which saves the separate payload that framed would need.
    out.reserve(count + 9);
    put_u32(out, static_cast<uint32_t>(count + 5));
    out.push_back(kFrameMessage);
    put_u16(out, static_cast<uint32_t>(destination));
    put_u16(out, static_cast<uint32_t>(source));
    out.insert(out.end(), bytes, bytes + count);
    return out;
}

bool read_hello(const Frame& frame, Hello& hello) {
    const std::vector<uint8_t>& p = frame.payload;
    size_t at = 0;
    auto text = [&](std::string& out) {
        // Needs the length byte and all it announces: 05 followed by three bytes gives 0 + 1 + 5 >
        // 4 and is refused.
        if (at >= p.size() || at + 1 + p[at] > p.size())
            return false;
        out.assign(p.begin() + static_cast<long>(at) + 1, p.begin() + static_cast<long>(at) + 1 + p[at]);
        at += 1 + p[at];
        return true;
    };
    if (frame.type != kFrameHello || !text(hello.node) || !text(hello.name) || at >= p.size())
        return false;
    const size_t n = p[at++];
    // An exact match refuses both a short list and extra bytes, and lets the loop below index
    // without checks.
    if (at + 2 * n != p.size())
        return false;
    hello.interfaces.clear();
    for (size_t i = 0; i < n; ++i, at += 2)
        hello.interfaces.push_back(p[at] | (p[at + 1] << 8));
    return true;
}

bool read_message(const Frame& frame, int& destination, int& source, const uint8_t*& bytes, size_t& count) {
    const std::vector<uint8_t>& p = frame.payload;
    if (frame.type != kFrameMessage || p.size() < 4)
        return false;
    destination = p[0] | (p[1] << 8);
    source = p[2] | (p[3] << 8);
    // Points into frame.payload, so it is valid only while the frame lives and its payload is
    // unchanged.
    bytes = p.data() + 4;
    count = p.size() - 4;
    return true;
}

void FrameReader::feed(const uint8_t* bytes, size_t count) {
    if (m_at > 0 && m_at == m_buffer.size()) {
        m_buffer.clear();
        m_at = 0;
    }
    m_buffer.insert(m_buffer.end(), bytes, bytes + count);
}

bool FrameReader::next(Frame& frame) {
    if (m_broken || m_buffer.size() - m_at < 4)
        return false;
    const uint8_t* b = m_buffer.data() + m_at;
    // b[3] is made unsigned first, since a byte of 0x80 or more shifted by 24 would reach an int's
    // sign bit.
    const uint32_t length = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    if (length == 0 || length > kMaxFrameBytes) {
        m_broken = true;
        return false;
    }
    if (m_buffer.size() - m_at < 4 + static_cast<size_t>(length))
        return false;
    frame.type = b[4];
    frame.payload.assign(b + 5, b + 4 + length);
    m_at += 4 + length;
    // Erasing moves all the bytes that remain, so it waits until more than 64 KiB are used up; b
    // is stale afterwards.
    if (m_at > 65536) {
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<long>(m_at));
        m_at = 0;
    }
    return true;
}

bool write_all(int fd, const std::vector<uint8_t>& bytes, int wake_fd, int stall_ms) {
    size_t done = 0;
    while (done < bytes.size()) {
        // With MSG_NOSIGNAL a closed connection gives the error EPIPE instead of a SIGPIPE, which
        // by default ends the process.
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait_for_room(fd, wake_fd, stall_ms))
                return false;
            continue;
        }
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool split_address(const std::string& text, std::string& host, uint16_t& port) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size())
        return false;
    host = text.substr(0, colon);
    in_addr a{};
    if (::inet_pton(AF_INET, host.c_str(), &a) != 1)
        return false;
    char* end = nullptr;
    const long p = std::strtol(text.c_str() + colon + 1, &end, 10);
    // For 70x strtol stops at the x, so *end is not the terminator. The range is checked on the
    // long, because the cast would turn 65536 into 0.
    if (*end != '\0' || p < 0 || p > 65535)
        return false;
    port = static_cast<uint16_t>(p);
    return true;
}

} // namespace tstcp
