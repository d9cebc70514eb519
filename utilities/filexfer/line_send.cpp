/*
 * Sends an export over the serial port, at most one new line per Step. In APA the sent line is
 * kept in m_line, and the following steps go to Wait until an ACK lets the next line out. In the
 * other format no answer is read, and the trailer ends the run as soon as it is sent.
 */
#include "utilities/filexfer/line_send.h"

#include "utilities/filexfer/block_frames.h"
#include "utilities/filexfer/start_sounds.h"
#include "utilities/filexfer/xfer_settings.h"

#include "outside/beeper/beeper.h"

namespace olza::filexfer {

LineSendRun::LineSendRun(int format, bool threeD, SerialPort& port, Ranges ranges)
    : m_waits(format == kApa), m_port(port), m_lines(format, threeD, std::move(ranges)) {}

bool LineSendRun::Send(const std::string& bytes) {
    const int count = static_cast<int>(bytes.size());
    // A short count is a failure; an empty line succeeds without touching the port.
    return count == 0 || m_port.Send(reinterpret_cast<const uint8_t*>(bytes.data()), count) == count;
}

StepResult LineSendRun::Fail(LineSendEnd why) {
    m_end = why;
    return StepResult::kFailed;
}

StepResult LineSendRun::Step(ShownLines* shown) {
    if (m_waiting)
        return Wait();
    std::string bytes;
    const SendLines::Kind kind = m_lines.Next(&bytes, shown);
    if (kind == SendLines::Kind::kPassed)
        return StepResult::kMore;
    if (kind == SendLines::Kind::kNone)
        return StepResult::kDone;
    if (kind == SendLines::Kind::kHeader)
        SoundBeep(kSendStartSound, 0);
    if (!Send(bytes))
        return Fail(LineSendEnd::kBroken);
    // Remembered because in APA the trailer's ACK, not its sending, ends the run.
    m_last = kind == SendLines::Kind::kTrailer;
    if (!m_waits)
        return m_last ? StepResult::kDone : StepResult::kMore;
    m_line = std::move(bytes);
    m_waiting = true;
    // Starts at 1, so NAKs 1 to 59 resend and bring it to 60, and the 60th fails.
    m_answers = 1;
    m_ticks = 0;
    return StepResult::kMore;
}

StepResult LineSendRun::Wait() {
    uint8_t byte = 0;
    while (m_port.Receive(&byte)) {
        if (byte == kAck) {
            m_waiting = false;
            return m_last ? StepResult::kDone : StepResult::kMore;
        }
        if (byte == kNak) {
            if (m_answers >= kMaxAnswers)
                return Fail(LineSendEnd::kRefused);
            ++m_answers;
            if (!Send(m_line))
                return Fail(LineSendEnd::kBroken);
        }
        // The rest of a reply line is passed over.
    }
    // A resend does not start the count again.
    if (++m_ticks >= kMaxWaitTicks)
        return Fail(LineSendEnd::kSilent);
    return StepResult::kMore;
}

} // namespace olza::filexfer
