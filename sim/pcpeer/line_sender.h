#pragma once
// The sending computer of the coordinate list: APA lines one at a time, each waiting for the
// collector's reply line (the same line again after a NAK reply), or the SIMA lines streamed
// without waiting. Scripted faults replace the next sendings: a line with a wrong checksum
// character, or silence (the computer stops sending).

#include "sim/pcpeer/receiver.h"
#include "sim/pcpeer/sender.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace pcpeer {

class LineSender : public Sender {
public:
    // lines: the file's text, split after each line feed; protocol apa or sima.
    LineSender(Protocol protocol, const std::string& lines, std::function<void(const std::string&)> send);

    // Faults used in turn for the sendings (first sendings and resends alike); then ok.
    void script(std::deque<Fault> faults) override { m_script = std::move(faults); }
    // Sends the first line (APA) or every line (SIMA).
    void start() override;
    // The collector's reply lines (APA).
    void on_bytes(const std::string& bytes) override;

    bool done() const override { return m_done; }
    bool failed() const override { return m_failed; }
    int naks() const override { return m_naks; }
    const std::string& problem() const override { return m_problem; }

private:
    void send_current();
    void on_reply(const std::string& reply);

    Protocol m_protocol;
    std::vector<std::string> m_lines;
    std::function<void(const std::string&)> m_send;
    std::deque<Fault> m_script;
    size_t m_next = 0; // the line waiting for its reply
    std::string m_reply;
    bool m_silent = false;
    bool m_done = false;
    bool m_failed = false;
    int m_naks = 0;
    std::string m_problem;
};

} // namespace pcpeer
