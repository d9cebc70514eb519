/*
 * Sends stored points to a computer over a serial port, one small step per call, so that a tick
 * does not block for an answer. Step first moves received bytes into m_buffer, then acts on
 * m_state: states 0, 1, 3 and 6 send a text frame and wait for its ACK, state 2 waits for a poll,
 * state 5 hands over to Points, and state 7 sends the closing ETB. Points runs its own cycle on
 * m_step, with FindNext loading the next point. m_leftOut remembers a point that stayed behind and
 * turns the end result into kFailed.
 */
#include "utilities/filexfer/block_send.h"

#include "utilities/filexfer/coord_lines.h"
#include "utilities/filexfer/start_sounds.h"
#include "utilities/filexfer/xfer_settings.h"

#include "libs/pointstore/pointstore.h"
#include "outside/beeper/beeper.h"
#include "outside/charmap/charmap.h"
#include "platform/core/format.h"

namespace olza::filexfer {

BlockSendRun::BlockSendRun(bool threeD, SerialPort& port, Ranges ranges)
    : m_threeD(threeD), m_port(port), m_cursor(std::move(ranges)) {}

int BlockSendRun::percent() const {
    return PercentOf(m_done, m_cursor.total());
}

void BlockSendRun::Cancel() {
    if (m_cancelled)
        return;
    const uint8_t etb = kEtb;
    m_port.Send(&etb, 1);
    m_cancelled = true;
}

bool BlockSendRun::SendText(int kind) {
    // The wait for the answer is counted from this send, not from the last byte that came in.
    m_silence.Heard();
    const auto frame = TextFrame(kind);
    return m_port.Send(frame->data(), static_cast<int>(frame->size())) == static_cast<int>(frame->size());
}

bool BlockSendRun::Answer(int* kind, bool* failed) {
    const int r = ParseBlockFrame(m_buffer, kind);
    *failed = r == kFrameUnknown || r == kFrameMismatch;
    // Silence ends the run only while no whole frame is there; m_silent lets the caller tell it
    // from a bad frame.
    if (r == kFrameIncomplete && m_silence.Over())
        *failed = m_silent = true;
    return r == kFrameTaken;
}

bool BlockSendRun::FindNext() {
    int record = -1;
    int number = 0;
    // Finding nothing more also returns true, so that Points goes on to step 1 and still takes the
    // computer's poll before the end frame.
    if (!m_cursor.Next(&record, &number)) {
        m_noneLeft = true;
        return true;
    }
    StoredPoint p;
    if (record < 0 || !ReadStoredPoint(record, &p) || !p.hasXY) {
        ++m_done;
        return false;
    }
    if (p.number > 0xFFFF) {
        // The record's number field would carry it under another number: it stays behind and
        // the run says so at the end.
        m_leftOut = true;
        ++m_done;
        return false;
    }
    char name[11] = {};
    CharmapTCharToChar(p.name.c_str(), name, sizeof name);
    const bool z = m_threeD && p.hasZ;
    // A point without Z goes as an XY record even in a 3D run.
    m_point = {z ? kRecordXYZ : kRecordXY, p.number, name, p.x, p.y, z ? p.z : 0.0};
    m_shownName = format(u"%5d:%-s", p.number, p.name.c_str());
    return true;
}

StepResult BlockSendRun::Step(ShownLines* shown) {
    if (m_cancelled)
        return StepResult::kFailed;
    uint8_t byte = 0;
    // A full buffer stops the reading; further bytes are left in the port for a later tick.
    while (!m_buffer.full() && m_port.Receive(&byte)) {
        m_buffer.Append(byte);
        m_silence.Heard();
    }
    int kind = 0;
    bool failed = false;
    switch (m_state) {
    case 0:
    case 1:
    case 3:
    case 6: {
        // Indexed by m_state: 0 sends V, 1 M, 3 A and 6 E; the zeros belong to states that send no
        // text.
        static constexpr int kText[] = {'V', 'M', 0, 'A', 0, 0, 'E'};
        if (m_step == 0) {
            if (!SendText(kText[m_state]))
                return StepResult::kFailed;
            m_step = 1;
            return StepResult::kMore;
        }
        if (!Answer(&kind, &failed))
            return failed ? StepResult::kFailed : StepResult::kMore;
        if (kind == kNak)
            return StepResult::kFailed;
        if (kind != kAck)
            return StepResult::kMore;
        if (m_state == 3)
            SoundBeep(kSendStartSound, 0);
        // 0 goes to 1, 1 to 2, 3 to 5 and 6 to 7; m_step returns to 0 so that a text state sends
        // before it listens.
        m_state = m_state == 1 ? 2 : m_state == 3 ? 5 : m_state == 6 ? 7 : 1;
        m_step = 0;
        return StepResult::kMore;
    }
    case 2:
        if (!Answer(&kind, &failed))
            return failed ? StepResult::kFailed : StepResult::kMore;
        if (kind == kEnq)
            m_state = 3;
        return StepResult::kMore;
    case 5:
        return Points(shown);
    default: {
        const uint8_t etb = kEtb;
        if (m_port.Send(&etb, 1) != 1)
            return StepResult::kFailed;
        return m_leftOut ? StepResult::kFailed : StepResult::kDone;
    }
    }
}

StepResult BlockSendRun::Points(ShownLines* shown) {
    int kind = 0;
    bool failed = false;
    switch (m_step) {
    case 0:
        // Numbers without a point are passed over one per tick: the run is busy, not waiting.
        m_silence.Heard();
        if (FindNext())
            m_step = 1;
        return StepResult::kMore;
    case 1:
        if (!Answer(&kind, &failed))
            return failed ? StepResult::kFailed : StepResult::kMore;
        if (kind != kEnq)
            return StepResult::kFailed;
        if (m_noneLeft) {
            m_state = 6;
            m_step = 0;
            return StepResult::kMore;
        }
        *shown = {m_shownName, u"を送信中です....."};
        m_naks = 0;
        m_step = 2;
        return StepResult::kMore;
    case 2: {
        m_silence.Heard();
        const auto frame = RecordFrame(m_point);
        if (!frame ||
            m_port.Send(frame->data(), static_cast<int>(frame->size())) != static_cast<int>(frame->size()))
            return StepResult::kFailed;
        m_step = 3;
        return StepResult::kMore;
    }
    case 3:
        if (!Answer(&kind, &failed))
            return failed ? StepResult::kFailed : StepResult::kMore;
        // The first four NAKs each send the same record again; the fifth makes m_naks equal to
        // kMaxNaks and goes to step 4 as the final answer.
        if (kind == kNak && ++m_naks < kMaxNaks) {
            m_step = 2;
            return StepResult::kMore;
        }
        m_answer = kind;
        m_step = 4;
        return StepResult::kMore;
    default:
        ++m_done;
        if (m_answer != kAck) {
            // The points phase ends with this point unsent: the end frames still go, and the end
            // says the list did not all go.
            m_leftOut = true;
            m_state = 6;
            m_step = 0;
            return StepResult::kMore;
        }
        // A point found at once waits for the next poll; after a number passed over, step 0
        // searches on, one candidate per tick.
        m_step = FindNext() ? 1 : 0;
        return StepResult::kMore;
    }
}

} // namespace olza::filexfer
