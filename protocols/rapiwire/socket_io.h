#pragma once
// Frames over a connected TCP socket, for both ends of the remote-device wire.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <netinet/in.h>

namespace olza::rapiwire {

// Writes all bytes; false once the peer is gone.
bool send_all(int fd, std::span<const uint8_t> bytes);
// Reads one frame and returns its body; nullopt at the end of the stream, on an error, or for a
// length prefix that no frame may carry (the connection is then unusable).
std::optional<std::vector<uint8_t>> read_body(int fd);
// "127.0.0.1:PORT" (any 127.x.y.z): the device is reached on this machine's loopback only.
// PORT 0 is taken when allow_any_port (a listener that lets the system choose).
std::optional<sockaddr_in> parse_loopback(std::string_view text, bool allow_any_port = false);

} // namespace olza::rapiwire
