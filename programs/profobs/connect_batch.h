#pragma once
// The line connection as a batch of small steps (screen 139 runs one per timer tick): both runs
// fed to the profile service one record a step, the field book, the results, then one result
// stored a step. A stop or a failed write trims the stored results after the last one written,
// so the stored list is never new results followed by older ones.

#include "programs/profobs/context.h"

namespace olza::profobs {

class ProfConnectBatch {
public:
    enum class State { Running, Done, Failed };

    // Opens the service with the profile header.
    explicit ProfConnectBatch(ProfObsContext& c);
    // Releases the service (the field-book and result releases once computing has begun).
    ~ProfConnectBatch();
    ProfConnectBatch(const ProfConnectBatch&) = delete;
    ProfConnectBatch& operator=(const ProfConnectBatch&) = delete;

    // One step of the current phase. Failed: a result could not be written (the write-error
    // message was shown).
    State Step();
    // 中止: results written by this batch stay, older ones after them go.
    void Stop();
    // 0 collecting, 1 field book, 2 results, 3 storing.
    int Phase() const { return m_phase; }

private:
    void Collect();
    void Trim();

    ProfObsContext& m_c;
    int m_phase = 0;
    int m_pass = 0;
    bool m_runOpen = false;
    bool m_loaded = false;
    int m_tp = 0;
    int m_position = 0;
    int m_result = 0;
    int m_resultCount = 0;
    int m_lastWritten = -1;
};

} // namespace olza::profobs
