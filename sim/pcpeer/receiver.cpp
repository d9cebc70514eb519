/*
 * Gathers the sender's bytes one at a time in a single frame buffer shared by all the protocol
 * handlers, and checks each full frame before answering it through the sink. Where a protocol has
 * answers, a frame joins the accepted text only when its answer was ok, so a refused or unanswered
 * one leaves nothing there. A failed check ends the transfer at once, and on_bytes drops whatever
 * comes after the end.
 */
#include "sim/pcpeer/receiver.h"

#include "sim/pcpeer/frames.h"

namespace pcpeer {

namespace {

constexpr size_t kBlock = 1024;

// A block's lines: everything up to its last CR, each CR written as CR LF; what follows the
// last CR is the padding and must be blanks.
bool block_lines(const std::string& block, std::string* out) {
    const size_t last = block.rfind('\r');
    // Without any CR, end is 0 and the whole block counts as padding: a block of blanks passes and
    // adds no lines.
    const size_t end = last == std::string::npos ? 0 : last + 1;
    if (block.find_first_not_of(' ', end) != std::string::npos)
        return false;
    for (size_t i = 0; i < end; ++i) {
        *out += block[i];
        if (block[i] == '\r')
            *out += '\n';
    }
    return true;
}

} // namespace

char Checksum(const std::string& bytes) {
    unsigned sum = 0;
    for (char c : bytes)
        sum += static_cast<unsigned char>(c);
    // Six bits plus 0x20 give 0x20 to 0x5F, so a checksum can't be mistaken for a CR or LF. For
    // "Z,": 0x5A + 0x2C = 0x86, masked 0x06, result 0x26, '&'.
    return static_cast<char>((sum & 0x3F) + 0x20);
}

std::string ReplyLine(char byte) {
    // The checksum covers the byte and its comma: ACK gives 0x06 + 0x2C = 0x32, masked and raised
    // to 0x52, 'R'.
    const std::string head{byte, ','};
    return head + Checksum(head) + ",\r\n";
}

void Receiver::fail(const std::string& why) {
    m_failed = true;
    // A failure also counts as done, so callers must ask failed() to tell it from a whole
    // transfer.
    m_done = true;
    m_problem = why;
}

// The scripted answer, or ok; false when the sender is to hear nothing.
bool Receiver::answer(const std::string& ok) {
    Answer a = Answer::ok;
    if (!m_script.empty()) {
        // One entry goes per answer, so a frame sent again takes the next entry.
        a = m_script.front();
        m_script.pop_front();
    }
    switch (a) {
    case Answer::ok:
        m_send(ok);
        return true;
    case Answer::nak:
        m_send(m_protocol == Protocol::apa    ? ReplyLine(kNak)
               : m_protocol == Protocol::line ? std::string{kNak, '\r', '\n'}
                                              : std::string(1, kNak));
        return false;
    case Answer::wrong:
        m_send(m_protocol == Protocol::block || m_protocol == Protocol::zhy ? std::string("?")
                                                                            : std::string("?\r\n"));
        return false;
    case Answer::silent:
        return false;
    }
    return false;
}

void Receiver::poll_start() {
    // This NAK bypasses answer(), so repeated polls use up no scripted answer.
    if (m_protocol == Protocol::block && !m_started && !m_done)
        m_send(std::string(1, kNak));
}

void Receiver::on_bytes(const std::string& bytes) {
    for (char c : bytes) {
        // Checked before each byte, since the end may come in the middle of a chunk.
        if (m_done)
            return;
        on_byte(c);
    }
}

void Receiver::on_byte(char c) {
    if (m_protocol == Protocol::block)
        block_byte(c);
    else if (m_protocol == Protocol::sima)
        sima_byte(c);
    else if (m_protocol == Protocol::zhy)
        zhy_byte(c);
    else
        line_byte(c);
}

void Receiver::block_byte(char c) {
    if (!m_started) {
        if (c == kAck)
            m_started = true;
        return; // anything before the ACK is not the transfer's
    }
    // Only between blocks is EOT a signal; inside a block the same value is data.
    if (m_frame.empty()) {
        if (c == kEot) {
            // When the EOT is not acknowledged the transfer stays open for another one.
            if (answer(std::string(1, kAck)))
                m_done = true;
            return;
        }
        if (c != kSoh) {
            fail("a byte other than SOH or EOT between blocks");
            return;
        }
    }
    m_frame += c;
    if (m_frame.size() < 1 + kBlock + 1)
        return;
    const std::string block = m_frame.substr(1, kBlock);
    const char sum = m_frame.back();
    m_frame.clear();
    if (sum != Checksum(block)) {
        fail("a block with a wrong checksum");
        return;
    }
    std::string lines;
    if (!block_lines(block, &lines)) {
        fail("a block padded with something other than blanks");
        return;
    }
    // A refused block is not repeated by the sender: it is accepted only when answered.
    if (answer(std::string(1, kAck)))
        m_accepted += lines;
}

void Receiver::line_byte(char c) {
    m_frame += c;
    if (c != '\n')
        return;
    std::string frame;
    frame.swap(m_frame);
    // The shortest frame has one line byte, the checksum, the comma, CR and LF. This also keeps
    // the offsets from the end in range.
    if (frame.size() < 5 || frame.compare(frame.size() - 3, 3, ",\r\n") != 0) {
        fail("a frame without its checksum and end");
        return;
    }
    const std::string line = frame.substr(0, frame.size() - 4);
    if (frame[frame.size() - 4] != Checksum(line)) {
        fail("a frame with a wrong checksum");
        return;
    }
    if (!answer(m_protocol == Protocol::apa ? ReplyLine(kAck) : std::string{kAck, '\r', '\n'}))
        return; // the sender sends it again
    m_accepted += frame;
    // Reached only after an ok answer, so a refused end line can come again.
    if (line == "Z,")
        m_done = true;
}

void Receiver::zhy_byte(char c) {
    if (m_frame.empty() && c != kSoh) {
        if (c == kEtb)
            m_done = true;
        else
            fail("a byte other than SOH or ETB between frames");
        return;
    }
    m_frame += c;
    // The second byte is the kind, which decides how long the frame is.
    if (m_frame.size() < 2)
        return;
    const size_t length = FrameLength(m_frame[1]);
    if (length == 0) {
        fail("a frame of an unknown kind");
        return;
    }
    if (m_frame.size() < length)
        return;
    std::string frame;
    frame.swap(m_frame);
    if (!FrameChecksumRight(frame)) {
        fail("a frame with a wrong checksum");
        return;
    }
    // Every frame but the version and the end of points is followed by the poll for the next.
    const char kind = frame[1];
    const bool poll = kind != 'V' && kind != 'E';
    if (!answer(poll ? std::string{kAck, kEnq} : std::string(1, kAck)))
        return; // the sender sends it again, or ends
    m_accepted += frame;
}

void Receiver::sima_byte(char c) {
    m_frame += c;
    if (c != '\n')
        return;
    // The size check comes first: a lone LF has no byte before it.
    if (m_frame.size() < 2 || m_frame[m_frame.size() - 2] != '\r') {
        fail("a line without CR LF");
        return;
    }
    m_accepted += m_frame;
    if (m_frame == "G99,\r\n")
        m_done = true;
    m_frame.clear();
}

} // namespace pcpeer
