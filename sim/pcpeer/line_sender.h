#pragma once
// The sending computer of the coordinate list's lines: APA lines one at a time, each waiting for
// the collector's reply line (the same line again after a NAK reply), or the SIMA lines streamed
// without waiting. Scripted faults: a line with a wrong checksum character, or silence.

#include "sim/pcpeer/receiver.h"
#include "sim/pcpeer/sender.h"

#include <string>
#include <vector>

namespace pcpeer {

class LineSender : public Sender {
public:
    // lines: the file's text, split after each line feed; protocol apa or sima.
    LineSender(Protocol protocol, const std::string& lines, std::function<void(const std::string&)> send);
    // Sends the first line (APA) or every line (SIMA).
    void start() override;
    // The collector's reply lines (APA).
    void on_bytes(const std::string& bytes) override;

private:
    bool send_current();
    void on_reply(const std::string& reply);

    Protocol m_protocol;
    std::vector<std::string> m_lines;
    size_t m_next = 0; // the line waiting for its reply
    std::string m_reply;
};

} // namespace pcpeer
