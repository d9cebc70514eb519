/*
 * Feeds the observed records of both runs to the profile service and writes its computed results
 * back to the store. Step picks the work by m_phase, and Collect keeps its place between calls in
 * m_runOpen, m_tp and m_position. The two calculations take a step each, in a fixed order, before
 * results are fetched by index.
 */
#include "programs/profobs/connect_batch.h"

#include "programs/profobs/service_feed.h"
#include "programs/profobs/work_record.h"

#include "outside/profserv/profserv.h"

namespace olza::profobs {

ProfConnectBatch::ProfConnectBatch(ProfObsContext& c) : m_c(c) {
    ProfOpenService(c);
}

ProfConnectBatch::~ProfConnectBatch() {
    if (m_phase > 0) {
        Jdn_InitSyubo();
        Jdn_InitSeika();
    }
    Jdn_ClsLib();
}

// One record a step, outbound run first, then the return run.
void ProfConnectBatch::Collect() {
    // Opening a run takes a step of its own. m_pass is raised here, so it reads 2 while the return
    // run is fed and ends the phase when that run closes.
    if (!m_runOpen) {
        const int run = m_pass == 0 ? kOutbound : kReturn;
        Jdn_OpnSokDat(run);
        m_c.run = run;
        ++m_pass;
        m_runOpen = true;
        m_tp = 0;
        m_position = 0;
        return;
    }
    // A TP with 3 records takes 4 steps: the first loads the list and feeds record 0, the fourth
    // moves on to the next TP.
    if (m_tp < static_cast<int>(m_c.Run().tps.size())) {
        if (m_position == 0 && !m_loaded) {
            ProfSetTpIndex(m_c, m_tp);
            ProfLoadTpRecords(m_c);
            m_loaded = true;
        }
        if (m_position < static_cast<int>(m_c.records.size())) {
            records::ProfObsRecord r;
            if (ProfGetRecord(m_c, m_position, &r) == 0)
                ProfAddToService(r);
            ++m_position;
            return;
        }
        m_position = 0;
        m_loaded = false;
        ++m_tp;
        return;
    }
    Jdn_ClsSokDat();
    m_runOpen = false;
    m_tp = 0;
    if (m_pass == 2)
        m_phase = 1;
}

void ProfConnectBatch::Trim() {
    ProfTrimConnPoints(m_c, m_lastWritten);
}

ProfConnectBatch::State ProfConnectBatch::Step() {
    switch (m_phase) {
    case 0:
        Collect();
        return State::Running;
    case 1:
        Jdn_CalcSyubo(1, 1);
        m_phase = 2;
        return State::Running;
    case 2: {
        Jdn_CalcSeika();
        m_result = 0;
        int unused = 0;
        m_resultCount = 0;
        Jdn_GetSeikaCnt(&m_resultCount, &unused);
        m_phase = 3;
        return State::Running;
    }
    default:
        break;
    }
    if (m_result < m_resultCount) {
        JdnSeika s;
        if (Jdn_GetSeika(m_result, &s) == 0) {
            records::ProfConnPoint p;
            ProfPutText(p.name, ProfText(s.name));
            p.added = s.added;
            p.ground = s.ground;
            p.pileHeight = s.pileHeight;
            p.kind = s.change;
            if (ProfPutConnPoint(m_c, m_result, p) != 0) {
                if (m_c.onWriteError)
                    m_c.onWriteError();
                Trim();
                return State::Failed;
            }
            // Set after a successful write, so a failure at index 5 leaves 4 here for Trim.
            m_lastWritten = m_result++;
            return State::Running;
        }
    }
    Trim();
    return State::Done;
}

void ProfConnectBatch::Stop() {
    // Before phase 3 this batch has written no result, so the stored list stays as it was.
    if (m_phase == 3)
        Trim();
}

} // namespace olza::profobs
