/*
 * Stores an observation and, when its date differs from *lastDate, first copies the last session
 * under a new id and date so that the observation joins that run.
 */
#include "programs/kinobs/obs_store.h"

#include "programs/kinobs/page.h"
#include "programs/kinobs/work_record.h"

#include "outside/beeper/beeper.h"

namespace olza::kinobs {

bool AppendObservation(RoverPage& page, RoverWork& work, records::RtkObsRec& rec, int32_t* lastDate) {
    if (rec.date != *lastDate) {
        *lastDate = rec.date;
        records::ObsRunRec run;
        // With no room for a session, or when one cannot be added, rec keeps its id and is still
        // stored.
        if (work.SessionCount() < kMaxSessions && work.GetSessionById(work.LastId(), &run) == 0) {
            run.id = static_cast<int16_t>(work.NextId());
            run.date = rec.date;
            if (work.AddSession(run) == 0)
                rec.id = run.id;
        }
    }
    if (work.AddObservation(rec) != 0) {
        page.Box(kWriteFailed, kWriteTitle, MB_ICONHAND);
        return false;
    }
    SoundBeep(0, 1);
    return true;
}

} // namespace olza::kinobs
