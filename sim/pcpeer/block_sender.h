#pragma once
// The sending computer of the coordinate list's block protocol: the version and data class
// frames, each acknowledged, then one frame per poll (ENQ) of the collector, the same frame again
// after a NAK, and ETB after the last. The frames come as a file of frames such as the receiving
// side keeps. Scripted faults replace the next sendings: a wrong checksum byte, or silence.

#include "sim/pcpeer/line_sender.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace pcpeer {

class BlockSender : public Sender {
public:
    BlockSender(const std::string& frames, std::function<void(const std::string&)> send);

    void script(std::deque<Fault> faults) override { m_script = std::move(faults); }
    // False when the file holds something that is no frame.
    bool valid() const { return m_valid; }
    void start() override;
    void on_bytes(const std::string& bytes) override;

    bool done() const override { return m_done; }
    bool failed() const override { return m_failed; }
    int naks() const override { return m_naks; }
    const std::string& problem() const override { return m_problem; }

private:
    void send_current();
    void fail(const std::string& why);

    std::vector<std::string> m_frames;
    std::function<void(const std::string&)> m_send;
    std::deque<Fault> m_script;
    size_t m_current = 0;
    bool m_acknowledged = false;
    bool m_valid = true;
    bool m_silent = false;
    bool m_done = false;
    bool m_failed = false;
    int m_naks = 0;
    std::string m_problem;
};

} // namespace pcpeer
