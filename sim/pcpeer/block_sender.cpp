/*
 * Cuts a stored byte string into whole frames and sends them one at a time as the collector's
 * control bytes allow. m_current is the frame in hand and m_acknowledged tells whether its ACK has
 * come, which decides whether an ACK or an ENQ is in place. start() comes first: it refuses a
 * string that did not split into frames.
 */
#include "sim/pcpeer/block_sender.h"

#include "sim/pcpeer/frames.h"

namespace pcpeer {

BlockSender::BlockSender(const std::string& frames, std::function<void(const std::string&)> send)
    : Sender(std::move(send)) {
    size_t at = 0;
    while (at < frames.size()) {
        const size_t length = frames[at] == kSoh && at + 1 < frames.size() ? FrameLength(frames[at + 1]) : 0;
        // A last frame cut short counts as no frame: an E frame needs 43 bytes from its SOH.
        if (length == 0 || at + length > frames.size()) {
            m_valid = false;
            return;
        }
        m_frames.push_back(frames.substr(at, length));
        at += length;
    }
    // The version and the data class come first.
    m_valid =
        m_frames.size() >= 2 && m_frames[0][1] == 'V' && (m_frames[1][1] == 'M' || m_frames[1][1] == 'Z');
}

void BlockSender::start() {
    if (!m_valid) {
        fail("the file holds no frames starting with the version and data class");
        return;
    }
    send_current();
}

void BlockSender::send_current() {
    // Cleared on a resend too, so the repeated frame needs its own ACK before a poll moves on.
    m_acknowledged = false;
    send(m_frames[m_current], ChecksumAt(m_frames[m_current]));
}

void BlockSender::on_bytes(const std::string& bytes) {
    for (char c : bytes) {
        if (quiet())
            return;
        if (c == kNak) {
            ++m_naks;
            send_current();
        } else if (c == kAck && !m_acknowledged) {
            m_acknowledged = true;
            // After the version the data class goes at once; the rest wait for a poll.
            if (m_current == 0) {
                m_current = 1;
                send_current();
            }
        } else if (c == kEnq && m_acknowledged) {
            // With three frames, the poll after frame 1 sends frame 2 and the next one sends ETB.
            if (++m_current == m_frames.size()) {
                send_plain(std::string(1, kEtb));
                m_done = true;
            } else {
                send_current();
            }
        } else {
            fail("an answer out of place");
        }
    }
}

} // namespace pcpeer
