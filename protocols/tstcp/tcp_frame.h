#pragma once
// The instrument endpoint on TCP: how link messages travel between the link server's TCP/IP
// layer and an instrument running as its own process. Every frame is a 32-bit little-endian
// length (of what follows), a type byte and the payload:
//   1 hello    (instrument to server, first): node name, instrument name, function interfaces
//   2 message  (both ways): 16-bit destination interface, 16-bit source interface, the message
// Link messages travel unchanged inside message frames.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tstcp {

inline constexpr uint8_t kFrameHello = 1;
inline constexpr uint8_t kFrameMessage = 2;
inline constexpr uint32_t kMaxFrameBytes = 1u << 20;

struct Hello {
    std::string node;
    std::string name;
    std::vector<int> interfaces;
};

struct Frame {
    uint8_t type = 0;
    std::vector<uint8_t> payload;
};

std::vector<uint8_t> hello_frame(const Hello& hello);
std::vector<uint8_t> message_frame(int destination, int source, const uint8_t* bytes, size_t count);
bool read_hello(const Frame& frame, Hello& hello);
// A message frame's interfaces and message.
bool read_message(const Frame& frame, int& destination, int& source, const uint8_t*& bytes, size_t& count);

// Collects bytes from the stream and cuts them into frames. A length beyond kMaxFrameBytes
// breaks the stream for good.
class FrameReader {
public:
    void feed(const uint8_t* bytes, size_t count);
    bool next(Frame& frame);
    bool broken() const { return m_broken; }

private:
    std::vector<uint8_t> m_buffer;
    size_t m_at = 0;
    bool m_broken = false;
};

// Writes everything, retrying short writes; false when the connection is gone. On a
// non-blocking socket it waits while the socket is full, and gives up when wake_fd (if not -1)
// becomes readable or when the peer took nothing for stall_ms (-1: no limit); a slow peer that
// keeps taking bytes is waited for. After false, part
// of the bytes may have gone: the caller must end the connection, never write after them.
bool write_all(int fd, const std::vector<uint8_t>& bytes, int wake_fd = -1, int stall_ms = -1);

// An endpoint's address, "HOST:PORT" with a numeric IPv4 host; false for anything else.
bool split_address(const std::string& text, std::string& host, uint16_t& port);

} // namespace tstcp
