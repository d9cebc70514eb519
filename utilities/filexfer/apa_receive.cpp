/*
 * Receives APA lines from a serial port, one short step per call of Step. Each call drains the
 * port into the line buffer, then m_state picks the phase: wait for the 'A' line, acknowledge it,
 * take points, done. While points are taken, m_step moves through check, refuse or store, and
 * acknowledge, one per call. Check leaves the parsed line in m_type and m_point for the later
 * steps.
 */
#include "utilities/filexfer/apa_receive.h"

#include "utilities/filexfer/block_frames.h"
#include "utilities/filexfer/start_sounds.h"
#include "utilities/filexfer/xfer_settings.h"

#include "outside/beeper/beeper.h"
#include "outside/charmap/charmap.h"
#include "platform/core/format.h"

namespace olza::filexfer {

ApaReceiveRun::ApaReceiveRun(bool threeD, SerialPort& port) : m_threeD(threeD), m_port(port) {}

// A line that fails its check stays in the buffer, so the caller must clear it before checking
// again, as step 1 of Points does.
int ApaReceiveRun::Check() {
    if (!m_line.complete())
        return kFrameIncomplete;
    const int r = CheckApaLine(m_line.line(), m_line.cut(), &m_type, &m_point);
    if (r == kFrameTaken)
        m_line.Clear();
    return r;
}

bool ApaReceiveRun::Reply(uint8_t byte) {
    const auto reply = ApaReply(byte);
    return m_port.Send(reply.data(), static_cast<int>(reply.size())) == static_cast<int>(reply.size());
}

StepResult ApaReceiveRun::Step(std::u16string* state) {
    m_line.Drain(m_port);
    switch (m_state) {
    case 0: {
        *state = u"開始ｺｰﾄﾞ受信中";
        const int r = Check();
        if (r == kFrameIncomplete)
            return StepResult::kMore;
        // A mismatched line ends the run here; only once points are being taken is it answered
        // with a NAK.
        if (r != kFrameTaken)
            return StepResult::kFailed;
        // Lines before the opening one are passed over without an answer.
        if (m_type == 'A')
            m_state = 1;
        return StepResult::kMore;
    }
    case 1:
        *state = u"応答ｺｰﾄﾞ送信中";
        if (!Reply(kAck))
            return StepResult::kFailed;
        SoundBeep(kReceiveStartSound, 0);
        m_line.Clear();
        m_state = 2;
        m_step = 0;
        return StepResult::kMore;
    case 2:
        return Points(state);
    default:
        return StepResult::kDone;
    }
}

StepResult ApaReceiveRun::Points(std::u16string* state) {
    *state = format(u"座標ﾃﾞｰﾀ受信中(%d)", m_stored + 1);
    switch (m_step) {
    case 0: {
        const int r = Check();
        if (r == kFrameIncomplete)
            return StepResult::kMore;
        if (r == kFrameUnknown)
            return StepResult::kFailed;
        m_step = r == kFrameMismatch ? 1 : 2;
        return StepResult::kMore;
    }
    case 1:
        m_line.Clear();
        // The count runs over the whole receive, not per line: four refusals are survived, the
        // fifth still sends its NAK and then fails.
        if (!Reply(kNak) || ++m_naks >= kMaxNaks)
            return StepResult::kFailed;
        m_step = 0;
        return StepResult::kMore;
    case 2:
        // Storing comes before the ACK, so a point that could not be stored is not acknowledged.
        // Other types, 'Z' included, go straight on to the ACK.
        if (m_type == 'G') {
            WCHAR name[17] = {};
            CharmapCharToTChar(m_point.name.c_str(), name, 17);
            const Stored s = StoreReceivedPoint(kApa, m_threeD, {0, name, m_point.x, m_point.y, m_point.z});
            if (s != Stored::kYes) {
                m_writeFailed = s == Stored::kWriteFailed;
                return StepResult::kFailed;
            }
            ++m_stored;
        }
        m_step = 3;
        return StepResult::kMore;
    default:
        if (!Reply(kAck))
            return StepResult::kFailed;
        if (m_type == 'Z') {
            m_state = 3;
            m_writeFailed = !m_bulk.finish();
            return m_writeFailed ? StepResult::kFailed : StepResult::kDone;
        }
        m_line.Clear();
        m_step = 0;
        return StepResult::kMore;
    }
}

} // namespace olza::filexfer
