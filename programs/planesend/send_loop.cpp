/*
 * Runs the transfer as a state machine that does one short piece of work per Step call. Steps 0
 * and 1 open the device and start the transfer, 2 to 5 loop over the list rows and drive the
 * writer for each ticked one, and 6 to 8 send the end, wait for the finish and close.
 */
#include "programs/planesend/send_loop.h"

#include "programs/planesend/left_out.h"
#include "programs/planesend/send_settings.h"
#include "programs/planesend/send_transport.h"
#include "programs/planesend/send_writers.h"

namespace olza::planesend {

namespace {

// The work-record number of a list row: its leading number, as the first column shows it.
int record_number(const std::u16string& text) {
    // Skips blanks and reads at most five digits, so "   12" gives 12 and a text without a leading
    // number gives 0.
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    int v = 0;
    for (size_t n = 0; i < text.size() && n < 5 && text[i] >= u'0' && text[i] <= u'9'; ++i, ++n)
        v = v * 10 + (text[i] - u'0');
    return v;
}

// Looked up afresh on each call, so kind and format must not change while a transfer runs.
const SendWriter& writer() {
    return WriterFor(GetSendKind(), GetSendFormat());
}

} // namespace

LoopState SendLoop::fail(int code) {
    m_error = code;
    return LoopState::failed;
}

void SendLoop::advance() {
    ++m_index;
    m_step = m_index >= m_count ? 6 : 2;
}

LoopState SendLoop::Step() {
    switch (m_step) {
    case 0:
        ClearLeftOut();
        if (const int rc = OpenSendDevice(); rc > 0)
            return fail(rc);
        m_step = 1;
        return LoopState::more;
    case 1:
        if (const int rc = StartTransfer(); rc > 0)
            return fail(rc);
        m_host.TransferStarted();
        m_step = 2;
        return LoopState::more;
    case 2:
        // Catches an empty list, which goes straight to the end of data.
        if (m_index >= m_count) {
            m_step = 6;
            return LoopState::more;
        }
        if (m_host.ItemTicked(m_index)) {
            m_record = record_number(m_host.ItemText(m_index).substr(0, 5));
            m_step = 3;
        } else {
            advance();
        }
        return LoopState::more;
    case 3: {
        m_host.ShowRecordPart(m_record);
        SetLeftOutWorkRecord(m_record);
        const int rc = writer().start(m_host.ProgressWindow(), m_record);
        if (rc > 0)
            return fail(rc);
        // A negative result means that this record has nothing to step through, so the loop passes
        // on to the next row.
        if (rc < 0)
            m_step = 5;
        else
            m_step = 4;
        return LoopState::more;
    }
    case 4: {
        const int rc = writer().step();
        if (rc > 0)
            return fail(rc);
        // Zero ends the record; a negative result keeps step 4, and the writer is called again
        // next time.
        if (rc == 0)
            m_step = 5;
        return LoopState::more;
    }
    case 5:
        advance();
        return LoopState::more;
    case 6:
        if (const int rc = SendEndOfData(); rc > 0)
            return fail(rc);
        m_step = 7;
        return LoopState::more;
    case 7:
        // A receiver that did not confirm the last block or the end is an error, not a finish.
        if (const int rc = FinishTransfer(); rc > 0)
            return fail(rc);
        m_step = 8;
        return LoopState::more;
    default:
        CloseSendDevice();
        return LoopState::finished;
    }
}

} // namespace olza::planesend
