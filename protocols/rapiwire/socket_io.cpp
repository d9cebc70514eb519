/*
 * Turns the partial transfers of send and recv into all-or-nothing calls. A reader takes the
 * 4-byte prefix, lets body_length judge it, and only then allocates and fills the body. Nothing is
 * kept between calls, so each read must start on a frame boundary.
 */
#include "protocols/rapiwire/socket_io.h"

#include "protocols/rapiwire/wire.h"

#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace olza::rapiwire {

namespace {

bool recv_all(int fd, uint8_t* out, size_t n) {
    while (n > 0) {
        ssize_t got = ::recv(fd, out, n, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the peer closed the stream; a close halfway through a frame fails too, and
        // the bytes already taken are lost.
        if (got <= 0)
            return false;
        out += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

} // namespace

bool send_all(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes a closed peer an error return here instead of a SIGPIPE, which would
        // by default end the process.
        ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes = bytes.subspan(static_cast<size_t>(sent));
    }
    return true;
}

std::optional<std::vector<uint8_t>> read_body(int fd) {
    uint8_t prefix[4];
    if (!recv_all(fd, prefix, 4))
        return std::nullopt;
    auto n = body_length(std::span<const uint8_t, 4>(prefix, 4));
    if (!n)
        return std::nullopt;
    std::vector<uint8_t> body(*n);
    if (!recv_all(fd, body.data(), body.size()))
        return std::nullopt;
    return body;
}

std::optional<sockaddr_in> parse_loopback(std::string_view text, bool allow_any_port) {
    size_t colon = text.rfind(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string host(text.substr(0, colon));
    std::string_view port_text = text.substr(colon + 1);
    unsigned port = 0;
    auto [end, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
    if (ec != std::errc() || end != port_text.data() + port_text.size() || port > 65535 ||
        (port == 0 && !allow_any_port))
        return std::nullopt;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    // inet_pton does no name lookup, so "localhost" is refused along with an empty host.
    if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1)
        return std::nullopt;
    if ((ntohl(addr.sin_addr.s_addr) >> 24) != 127)
        return std::nullopt;
    return addr;
}

} // namespace olza::rapiwire
