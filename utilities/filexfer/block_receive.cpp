#include "utilities/filexfer/block_receive.h"

#include "utilities/filexfer/start_sounds.h"
#include "utilities/filexfer/xfer_settings.h"

#include "outside/beeper/beeper.h"
#include "outside/charmap/charmap.h"
#include "platform/core/format.h"

namespace olza::filexfer {
namespace {

bool IsRecordKind(int kind) {
    return kind == 29 || kind == 30 || kind == 37 || kind == 38;
}

} // namespace

BlockReceiveRun::BlockReceiveRun(bool threeD, SerialPort& port) : m_threeD(threeD), m_port(port) {}

void BlockReceiveRun::Drain() {
    // What does not fit stays at the port until the front frame has been taken. The bytes of one
    // drain come at one moment: they go in together, and the computer is heard once for them.
    uint8_t bytes[BlockBuffer::kSize];
    const size_t room = BlockBuffer::kSize - m_buffer.size();
    size_t got = 0;
    while (got < room && m_port.Receive(&bytes[got]))
        ++got;
    if (got == 0)
        return;
    m_buffer.Append(bytes, got);
    m_silence.Heard();
}

StepResult BlockReceiveRun::Waiting() {
    m_port.WaitForByte(kWaitMs);
    if (!m_silence.Over())
        return StepResult::kMore;
    m_silent = true;
    return StepResult::kFailed;
}

bool BlockReceiveRun::SendByte(uint8_t byte) {
    m_silence.Heard();
    return m_port.Send(&byte, 1) == 1;
}

StepResult BlockReceiveRun::Step(std::u16string* state) {
    if (m_naksBeforeEnd > 0) {
        SendByte(kNak);
        return --m_naksBeforeEnd == 0 ? StepResult::kFailed : StepResult::kMore;
    }
    Drain();
    switch (m_state) {
    case 0:
    case 2: {
        *state = m_state == 0 ? u"ﾊﾞｰｼﾞｮﾝﾃﾞｰﾀ受信中" : u"区分ﾃﾞｰﾀ受信中";
        int kind = 0;
        const int r = ParseBlockFrame(m_buffer, &kind);
        if (r == kFrameIncomplete)
            return Waiting();
        if (r != kFrameTaken) {
            // A bad version frame is answered twice, a bad data class once, then the run ends.
            m_naksBeforeEnd = m_state == 0 ? 2 : 1;
            return StepResult::kMore;
        }
        if ((m_state == 0 && kind == 'V') || (m_state == 2 && (kind == 'M' || kind == 'Z')))
            ++m_state;
        return StepResult::kMore;
    }
    case 1:
        *state = u"応答ｺｰﾄﾞ送信中";
        if (!SendByte(kAck)) {
            m_naksBeforeEnd = 2;
            return StepResult::kMore;
        }
        m_state = 2;
        return StepResult::kMore;
    case 3:
        *state = u"応答ｺｰﾄﾞ送信中";
        if (!SendByte(kAck))
            return StepResult::kFailed;
        SoundBeep(kReceiveStartSound, 0);
        m_state = 4;
        m_step = 0;
        return StepResult::kMore;
    case 4:
        return Points(state);
    default:
        return StepResult::kDone;
    }
}

StepResult BlockReceiveRun::Points(std::u16string* state) {
    const StepResult r = PointStep();
    // Made again only when the count moved: the run is stepped far more often than it stores.
    if (m_stateFor != m_stored) {
        m_stateFor = m_stored;
        m_stateText = format(u"座標ﾃﾞｰﾀ受信中(%d)", m_stored + 1);
    }
    *state = m_stateText;
    return r;
}

StepResult BlockReceiveRun::PointStep() {
    switch (m_step) {
    case 0:
        m_naks = 0;
        m_step = 1;
        return SendByte(kEnq) ? StepResult::kMore : StepResult::kFailed;
    case 1: {
        const int r = ParseBlockFrame(m_buffer, &m_kind, &m_point);
        if (r == kFrameIncomplete)
            return Waiting();
        if (r == kFrameUnknown) {
            if (IsRecordKind(m_kind))
                m_unreadablePoint = m_stored + 1;
            return StepResult::kFailed;
        }
        m_step = r == kFrameMismatch ? 2 : 3;
        return StepResult::kMore;
    }
    case 2:
        // The refused frame goes first, so that its resend is examined by itself.
        m_buffer.DropRejected(m_kind);
        if (!SendByte(kNak) || ++m_naks >= kMaxNaks)
            return StepResult::kFailed;
        m_step = 1;
        return StepResult::kMore;
    default:
        return Answer();
    }
}

StepResult BlockReceiveRun::Answer() {
    if (m_kind == kEtb) {
        m_state = 5;
        m_writeFailed = !m_bulk.finish();
        return m_writeFailed ? StepResult::kFailed : StepResult::kDone;
    }
    uint8_t reply = kAck;
    if (IsRecordKind(m_kind)) {
        WCHAR name[11] = {};
        CharmapCharToTChar(m_point.name.c_str(), name, 11);
        ImportedPoint p{m_point.number, name, m_point.x, m_point.y, {}};
        if (m_kind == 37 || m_kind == 38)
            p.z = m_point.z;
        const Stored s = StoreReceivedPoint(kStandard, m_threeD, p);
        if (s != Stored::kYes) {
            m_writeFailed = s == Stored::kWriteFailed;
            return StepResult::kFailed;
        }
        ++m_stored;
    } else if (m_kind != 'A' && m_kind != 'E') {
        reply = kNak;
    }
    // The answer and the poll for the next frame go in one write: the computer wakes once per
    // frame, and the next frame is on its way a tick earlier.
    const uint8_t answer[] = {reply, kEnq};
    m_silence.Heard();
    m_naks = 0;
    m_step = 1;
    return m_port.Send(answer, 2) == 2 ? StepResult::kMore : StepResult::kFailed;
}

} // namespace olza::filexfer
