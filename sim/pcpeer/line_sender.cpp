#include "sim/pcpeer/line_sender.h"

#include "sim/pcpeer/frames.h"

namespace pcpeer {

LineSender::LineSender(Protocol protocol, const std::string& lines,
                       std::function<void(const std::string&)> send)
    : m_protocol(protocol), m_send(std::move(send)) {
    size_t start = 0;
    while (start < lines.size()) {
        const size_t lf = lines.find('\n', start);
        const size_t end = lf == std::string::npos ? lines.size() : lf + 1;
        m_lines.push_back(lines.substr(start, end - start));
        start = end;
    }
}

void LineSender::start() {
    if (m_protocol == Protocol::sima) {
        for (m_next = 0; m_next < m_lines.size() && !m_silent; ++m_next)
            send_current();
        m_done = !m_silent;
        return;
    }
    if (m_lines.empty()) {
        m_done = true;
        return;
    }
    send_current();
}

void LineSender::send_current() {
    Fault f = Fault::ok;
    if (!m_script.empty()) {
        f = m_script.front();
        m_script.pop_front();
    }
    std::string line = m_lines[m_next];
    switch (f) {
    case Fault::ok:
        break;
    case Fault::bad:
        // The checksum character is the fourth byte from the end in an APA line.
        if (line.size() >= 4)
            line[line.size() - 4] ^= 0x01;
        break;
    case Fault::silent:
        m_silent = true;
        return;
    }
    m_send(line);
}

void LineSender::on_bytes(const std::string& bytes) {
    if (m_protocol != Protocol::apa)
        return;
    for (char c : bytes) {
        if (m_done || m_silent)
            return;
        m_reply += c;
        if (c == '\n') {
            std::string reply;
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
        m_failed = true;
        m_done = true;
        m_problem = "a reply other than the ACK or NAK reply line";
        return;
    }
    if (++m_next == m_lines.size()) {
        m_done = true;
        return;
    }
    send_current();
}

} // namespace pcpeer
