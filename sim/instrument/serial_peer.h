#pragma once
// What is plugged into the instrument's serial connector (function interface 79): a loopback
// plug that returns every byte, or a pseudo-terminal whose other end a test or an external
// device program opens.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tssim {

class SerialPeer {
public:
    // Bytes from the device; called on the peer's own thread (or inside write for loopback).
    using Receiver = std::function<void(const uint8_t* bytes, size_t count)>;
    virtual ~SerialPeer() = default;
    virtual void start(Receiver receiver) = 0;
    virtual void stop() = 0;
    // Bytes to the device; false when nothing is plugged in.
    virtual bool write(const uint8_t* bytes, size_t count) = 0;
    // The path of the pseudo-terminal's other end, empty for other peers.
    virtual std::string device_path() const { return {}; }
};

std::unique_ptr<SerialPeer> make_loopback_peer();
// Null when no pseudo-terminal can be made.
std::unique_ptr<SerialPeer> make_pty_peer();

} // namespace tssim
