/*
 * Splits a text into lines and sends them in one of two ways. For SIMA, start() loops over them
 * all. For APA it sends the first, then on_bytes() gathers the answer up to its line feed and
 * on_reply() moves m_next on or leaves it for a repeat.
 */
#include "sim/pcpeer/line_sender.h"

#include "sim/pcpeer/frames.h"

namespace pcpeer {

LineSender::LineSender(Protocol protocol, const std::string& lines,
                       std::function<void(const std::string&)> send)
    : Sender(std::move(send)), m_protocol(protocol) {
    size_t start = 0;
    while (start < lines.size()) {
        const size_t lf = lines.find('\n', start);
        // Text after the last line feed is a line too: "ab\ncd" gives "ab\n" and "cd".
        const size_t end = lf == std::string::npos ? lines.size() : lf + 1;
        m_lines.push_back(lines.substr(start, end - start));
        start = end;
    }
}

void LineSender::start() {
    if (m_protocol == Protocol::sima) {
        for (m_next = 0; m_next < m_lines.size(); ++m_next) {
            if (!send_current())
                return;
        }
        m_done = true;
        return;
    }
    if (m_lines.empty()) {
        m_done = true;
        return;
    }
    send_current();
}

// The checksum character is the fourth byte from the end of an APA line.
bool LineSender::send_current() {
    const std::string& line = m_lines[m_next];
    // In a 12-byte line that is index 8; a line under four bytes passes its own length, one past
    // its last byte.
    return send(line, line.size() >= 4 ? line.size() - 4 : line.size());
}

void LineSender::on_bytes(const std::string& bytes) {
    if (m_protocol != Protocol::apa)
        return;
    for (char c : bytes) {
        if (quiet())
            return;
        m_reply += c;
        if (c == '\n') {
            std::string reply;
            // Emptied before the reply is handled, so the next reply starts afresh even within the
            // same bytes.
            reply.swap(m_reply);
            on_reply(reply);
        }
    }
}

void LineSender::on_reply(const std::string& reply) {
    if (reply == ReplyLine(kNak)) {
        ++m_naks;
        send_current();
        return;
    }
    if (reply != ReplyLine(kAck)) {
        fail("a reply other than the ACK or NAK reply line");
        return;
    }
    if (++m_next == m_lines.size()) {
        m_done = true;
        return;
    }
    send_current();
}

} // namespace pcpeer
