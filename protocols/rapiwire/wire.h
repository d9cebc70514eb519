#pragma once
// The remote-device wire: the desktop's remote API (outside/rapi) asks, the connected collector
// (sim/remotedev) answers. Frames are a 32-bit little-endian body length, then the body; see
// README.md for every call's fields. Both readers take bytes from the other side of a socket and
// reject anything malformed instead of trusting a length.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace olza::rapiwire {

inline constexpr uint32_t kProtocolVersion = 1;
// A body holds at most one chunk of file data and a little around it.
inline constexpr uint32_t kMaxBody = 0x20000;
inline constexpr uint32_t kMaxData = 0x10000;
// Longest text on the wire, in UTF-16 units (paths, value names, command lines).
inline constexpr uint32_t kMaxText = 1024;

enum class Op : uint8_t {
    Hello = 0x01,
    CreateFile = 0x02,
    ReadFile = 0x03,
    WriteFile = 0x04,
    CloseHandle = 0x05,
    DeleteFile = 0x06,
    CreateDirectory = 0x07,
    CreateProcess = 0x08,
    RegOpenKey = 0x09,
    RegCloseKey = 0x0A,
    RegQueryValue = 0x0B,
    GetVersion = 0x0C,
};
bool known_op(uint8_t op);

// One call. Which fields travel depends on the op (README.md); the others stay zero or empty.
struct Request {
    Op op = Op::Hello;
    uint32_t handle = 0;         // file handle, key handle, or the root key of RegOpenKey
    std::u16string text{};       // path, subkey, value name or program image
    std::u16string args{};       // the command line of CreateProcess
    uint32_t access = 0;         // CreateFile
    uint32_t share = 0;          // CreateFile
    uint32_t disposition = 0;    // CreateFile
    uint32_t flags = 0;          // CreateFile
    uint32_t count = 0;          // bytes asked for (ReadFile, RegQueryValue), Hello: the protocol version
    std::vector<uint8_t> data{}; // WriteFile
    bool operator==(const Request&) const = default;
};

// One answer: result and error always, then the op's own fields.
struct Reply {
    Op op = Op::Hello;
    uint32_t result = 0; // BOOL, handle, LONG status or HRESULT, as the call returns it
    uint32_t error = 0;  // the device's last error after the call
    uint32_t value = 0;  // bytes written, process id, value type, key handle
    uint32_t size = 0;   // RegQueryValue: the value's size in bytes
    uint32_t major = 0, minor = 0, build = 0, platform = 0; // GetVersion
    std::u16string text{};                                  // GetVersion: the service-pack text
    std::vector<uint8_t> data{};                            // ReadFile, RegQueryValue
    bool operator==(const Reply&) const = default;
};

// Whole frames, length prefix included.
std::vector<uint8_t> encode(const Request& request);
std::vector<uint8_t> encode(const Reply& reply);
// A body (without its length prefix): nullopt when it is short, too long, carries an unknown op,
// a text or data longer than allowed, or bytes after the op's last field.
std::optional<Request> decode_request(std::span<const uint8_t> body);
std::optional<Reply> decode_reply(std::span<const uint8_t> body);
// The body length from a 4-byte prefix; nullopt for 0 or above kMaxBody.
std::optional<uint32_t> body_length(std::span<const uint8_t, 4> prefix);

} // namespace olza::rapiwire
