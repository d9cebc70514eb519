#pragma once
// The sending computer of the coordinate list's block protocol: the version and data class
// frames, each acknowledged, then one frame per poll (ENQ) of the collector, the same frame again
// after a NAK, and ETB after the last. The frames come as a file of frames such as the receiving
// side keeps. Scripted faults: a wrong checksum byte, or silence.

#include "sim/pcpeer/sender.h"

#include <string>
#include <vector>

namespace pcpeer {

class BlockSender : public Sender {
public:
    BlockSender(const std::string& frames, std::function<void(const std::string&)> send);
    // False when the file holds something that is no frame.
    bool valid() const { return m_valid; }
    void start() override;
    void on_bytes(const std::string& bytes) override;

private:
    void send_current();

    std::vector<std::string> m_frames;
    size_t m_current = 0;
    bool m_acknowledged = false;
    bool m_valid = true;
};

} // namespace pcpeer
