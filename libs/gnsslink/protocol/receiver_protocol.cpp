/*
 * Runs a receiver exchange as repeatable steps: a send writes a command and restarts the reply
 * clock, and a read takes whatever bytes the port holds and queues the same step again while the
 * answer is incomplete. The framed and text readers share one byte count and one reset, so partial
 * data survives between runs of a step but not a successful send or a change of reader. Finished
 * answers are passed to virtual hooks, through which a derived class decides what follows.
 */
#include "libs/gnsslink/protocol/receiver_protocol.h"

#include "libs/gnsslink/protocol/frames.h"
#include "platform/kernel/clock.h"

#include <cstdio>

namespace olza::gnss {

namespace {

constexpr int32_t kMaxLine = 256;

} // namespace

int ReceiverProtocol::SendRaw(int step, std::span<const uint8_t> bytes) {
    // A failed write leaves the reader state and the clock as they were, and AfterSend is not
    // called.
    if (bytes.empty() || !m_port->write(bytes))
        return kStepMalformed;
    // Half an answer to the previous command must not be joined to the reply to this one.
    reset_reader();
    m_reader = Reader::none;
    m_last_activity = GetTickCount();
    AfterSend(step);
    return kStepDone;
}

int ReceiverProtocol::SendDle(int step, uint8_t id, std::span<const uint8_t> data) {
    std::vector<uint8_t> frame = BuildDleFrame(id, data);
    return frame.empty() ? kStepMalformed : SendRaw(step, frame);
}

int ReceiverProtocol::SendDleSub(int step, uint8_t id, uint8_t sub_id) {
    const uint8_t data[3] = {sub_id, 0x00, sub_id};
    return SendDle(step, id, data);
}

int ReceiverProtocol::SendStx(int step, uint8_t type, std::span<const uint8_t> data) {
    std::vector<uint8_t> frame = BuildStxFrame(type, data);
    return frame.empty() ? kStepMalformed : SendRaw(step, frame);
}

void ReceiverProtocol::reset_reader() {
    // Six is an STX frame without data: four header bytes, checksum and ETX. The length byte is
    // added when it arrives, so a length of 4 makes 10 bytes.
    m_expected = 6;
    m_count = 0;
    m_dle_count = 0;
    m_reply.clear();
    m_line.clear();
}

void ReceiverProtocol::begin(Reader reader) {
    if (m_reader != reader)
        reset_reader();
    m_reader = reader;
}

int ReceiverProtocol::wait_or_timeout(int step, uint32_t limit_ms) {
    // The unsigned difference stays right when the tick count wraps to 0. At exactly limit_ms the
    // step still waits.
    if (GetTickCount() - m_last_activity <= limit_ms) {
        m_host->step_message(kFrontPriority, step);
        return kStepWaiting;
    }
    return OnTimeout(step);
}

int ReceiverProtocol::ask_or_wait(int step, uint32_t seconds) {
    if (GetTickCount() - m_last_activity > seconds * 1000u) {
        if (!m_host->ask_continue_after_timeout())
            return OnTimeout(step);
        // Agreeing to continue grants another full period, counted from the answer.
        m_last_activity = GetTickCount();
    }
    m_host->step_message(kFrontPriority, step);
    return kStepWaiting;
}

int ReceiverProtocol::WaitByte(int step, uint8_t expected) {
    uint8_t byte = 0;
    if (!m_port->read_byte(byte))
        return wait_or_timeout(step, kReplyTimeoutMs);
    if (byte == kNak)
        return OnNak(step);
    if (byte == expected)
        return OnDone(step);
    return kStepMalformed;
}

int ReceiverProtocol::read_stx(int step, uint8_t type, bool stream, uint32_t seconds) {
    begin(Reader::stx);
    uint8_t byte = 0;
    while (m_port->read_byte(byte)) {
        if (m_count == 0) {
            if (byte == kNak)
                return OnNak(step);
            // In a stream an ACK may come ahead of the packet. It is taken and the step queued
            // again, without restarting the timeout clock.
            if (stream && byte == kAck) {
                m_host->step_message(kFrontPriority, step);
                return kStepWaiting;
            }
            if (byte != kStx)
                return kStepMalformed;
        }
        if (m_count == 2 && byte != type) {
            reset_reader();
            return kStepMalformed;
        }
        // The fourth byte is the data length. The largest frame is 6 + 255 = 261 bytes, which fits
        // the 264-byte buffer.
        if (m_count == 3)
            m_expected += byte;
        m_buffer[static_cast<size_t>(m_count++)] = byte;
        if (m_count == m_expected) {
            int n = m_expected;
            // The checksum covers what lies between STX and itself: for n = 10 that is bytes 1 to
            // 7, with the sum in byte 8 and ETX in byte 9.
            if (FrameChecksum(m_buffer.data() + 1, n - 3) != m_buffer[static_cast<size_t>(n - 2)] ||
                m_buffer[static_cast<size_t>(n - 1)] != kEtx) {
                reset_reader();
                return kStepMalformed;
            }
            // The hook must take the frame here: the reset below puts the expected length back to
            // 6, so frame() is cut short by the time OnDone runs.
            OnPacket(step);
            reset_reader();
            return stream ? kStepDone : OnDone(step);
        }
        m_last_activity = GetTickCount();
    }
    return stream ? ask_or_wait(step, seconds) : wait_or_timeout(step, kReplyTimeoutMs);
}

int ReceiverProtocol::ReadStx(int step, uint8_t type) {
    return read_stx(step, type, false, 0);
}

int ReceiverProtocol::ReadStxStream(int step, uint8_t type, uint32_t seconds) {
    return read_stx(step, type, true, seconds);
}

int ReceiverProtocol::ReadDle(int step, uint8_t id, uint8_t sub_id) {
    begin(Reader::dle);
    uint8_t byte = 0;
    int skipped = 0;
    while (m_port->read_byte(byte)) {
        if (m_count == 0) {
            if (byte != kDle) {
                if (++skipped > 256)
                    break;
                continue;
            }
            m_dle_count = 0;
        }
        m_buffer[static_cast<size_t>(m_count++)] = byte;
        if (m_count > 256) {
            m_count = 0;
            break;
        }
        m_buffer[static_cast<size_t>(m_count)] = 0;
        if (byte == kDle) {
            ++m_dle_count;
            continue;
        }
        // DLE ETX ends the packet only when the DLE is not half of a doubled data byte. The
        // opening and closing DLE plus doubled pairs make an even count; a data DLE followed by a
        // data byte equal to ETX gives 1 + 2 = 3, so reading goes on.
        if (byte != kEtx || m_count < 2 || m_buffer[static_cast<size_t>(m_count - 2)] != kDle ||
            m_dle_count % 2 != 0)
            continue;
        m_expected = static_cast<int32_t>(UnstuffDleFrame(m_buffer.data(), static_cast<size_t>(m_count)));
        m_count = 0;
        m_last_activity = GetTickCount();
        // A whole packet with another id is dropped and reading continues, though it has restarted
        // the timeout clock. A sub_id of 0 accepts any sub-id.
        if (m_buffer[1] == id && (sub_id == 0 || m_buffer[2] == sub_id)) {
            OnDlePacket(step);
            return OnDone(step);
        }
    }
    return wait_or_timeout(step, kReplyTimeoutMs);
}

int ReceiverProtocol::ReadTextReply(int step, uint32_t seconds) {
    begin(Reader::text);
    uint8_t byte = 0;
    while (m_port->read_byte(byte)) {
        m_reply.push_back(static_cast<char16_t>(byte));
        m_last_activity = GetTickCount();
        // The 257th byte ends the step through OnDone, with the line ends still in the reply.
        if (++m_count > kMaxLine)
            return OnDone(step);
    }
    // The CR may sit anywhere in what has gathered. If nothing but line ends came, the reply is
    // emptied and the step goes on waiting.
    if (m_reply.find(u'\r') != std::u16string::npos) {
        std::u16string text;
        for (char16_t c : m_reply)
            if (c != u'\r' && c != u'\n')
                text.push_back(c);
        m_reply = text;
        if (!text.empty())
            return OnTextReply(step, m_reply);
    }
    return ask_or_wait(step, seconds);
}

int ReceiverProtocol::ReadNmeaLine(int step) {
    begin(Reader::nmea);
    uint8_t byte = 0;
    bool complete = false;
    while (m_port->read_byte(byte)) {
        // A sentence starts at its '$': whatever came before it is noise or the rest of a line
        // thrown away as too long.
        if (byte == '$') {
            m_line.clear();
            m_count = 0;
        }
        m_line.push_back(static_cast<char>(byte));
        // The LF after this CR stays in the port and comes first in the next run, where the next
        // '$' discards it.
        if (byte == '\r') {
            complete = true;
            break;
        }
        if (++m_count > kMaxLine) {
            // An overlong line is noise: thrown away, and the next one read afresh.
            m_line.clear();
            m_count = 0;
            break;
        }
    }
    if (!complete) {
        m_host->step_message(kAppendMain, step);
        return kStepWaiting;
    }
    std::string line;
    for (char c : m_line)
        if (c != '\r' && c != '\n')
            line.push_back(c);
    // The shared state is cleared before the hooks run. They get the local copy, so a hook that
    // sends a command does not lose the line.
    m_line.clear();
    m_count = 0;
    OnGgaLine(step, line);
    int result = OnGsvLine(step, line);
    m_host->step_message(kAppendMain, step);
    return result;
}

int ReceiverProtocol::Drain(int step) {
    uint8_t byte = 0;
    while (m_port->read_byte(byte)) {
    }
    return OnDone(step);
}

int ReceiverProtocol::OnTextReply(int step, const std::u16string&) {
    m_host->step_message(kFrontPriority, step);
    return kStepDone;
}

int ReceiverProtocol::OnNak(int step) {
    char text[32];
    // Only the low byte of the step is shown, in hex: step 30 gives [1E].
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(step & 0xFF));
    std::u16string message = u"通信エラー [";
    for (const char* p = text; *p; ++p)
        message.push_back(static_cast<char16_t>(*p));
    message += u"]";
    m_host->show_error(message);
    return kStepNak;
}

} // namespace olza::gnss
