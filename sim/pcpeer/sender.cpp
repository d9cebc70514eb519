/*
 * Puts the scripted faults on a sender's outgoing bytes, keeps its failure state and picks the
 * sender class for a protocol.
 */
#include "sim/pcpeer/sender.h"

#include "sim/pcpeer/block_sender.h"
#include "sim/pcpeer/line_sender.h"

namespace pcpeer {

bool Sender::send(std::string bytes, size_t checksum_at) {
    Fault f = Fault::ok;
    if (!m_script.empty()) {
        f = m_script.front();
        m_script.pop_front();
    }
    if (f == Fault::silent)
        m_silent = true;
    // Silence lasts: later sendings still use up script entries but send nothing.
    if (m_silent)
        return false;
    // Flipping the lowest bit always changes the byte: 'C' (0x43) becomes 'B' (0x42).
    if (f == Fault::bad && checksum_at < bytes.size())
        bytes[checksum_at] ^= 0x01;
    m_send(bytes);
    return true;
}

void Sender::fail(const std::string& why) {
    m_failed = true;
    m_done = true;
    m_problem = why;
}

std::unique_ptr<Sender> MakeSender(Protocol protocol, const std::string& data,
                                   std::function<void(const std::string&)> send) {
    if (protocol == Protocol::zhy)
        return std::make_unique<BlockSender>(data, std::move(send));
    return std::make_unique<LineSender>(protocol, data, std::move(send));
}

} // namespace pcpeer
