#include "programs/xsecobs/connect_batch.h"

#include "outside/xsecserv/xsecserv.h"

namespace olza::xsecobs {

ConnectBatch::State ConnectBatch::Finish(State s) {
    m_state = s;
    return s;
}

ConnectBatch::State ConnectBatch::Step() {
    if (m_state != State::Running)
        return m_state;
    if (m_phase == 0) {
        // Nothing computed is no result: the stored points stay, and the batch says so.
        if (OsrvKsncal(m_work) < 1)
            return Finish(State::NotDone);
        m_phase = 1;
        m_first = true;
        return m_state;
    }
    records::XsecConnPoint p;
    const int section = m_phase - 1;
    const bool got = (m_first ? OsrvKsnfindfirst(section, &p) : OsrvKsnfindnext(&p)) == 0;
    m_first = false;
    if (!got) {
        if (m_phase == 1) {
            m_phase = 2;
            m_first = true;
            return m_state;
        }
        // The older points beyond the new ones; any left would be drawn as part of this section.
        return Finish(m_writer.DeleteFrom(m_count) ? State::Done : State::NotDone);
    }
    if (!m_writer.Write(m_count, p)) {
        // Only the new points written so far remain; the rest of the old list goes.
        m_writer.DeleteFrom(m_count);
        return Finish(State::NotDone);
    }
    ++m_count;
    return m_state;
}

ConnectBatch::State ConnectBatch::Stop() {
    if (m_state == State::Running) {
        m_writer.DeleteFrom(0);
        m_state = State::NotDone;
    }
    return m_state;
}

} // namespace olza::xsecobs
