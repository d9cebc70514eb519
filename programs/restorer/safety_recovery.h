#pragma once
// One safety-log recovery: the records of the kind's safety-log id within the selection's range,
// read one per step and handed to the kind's rules.

#include "programs/restorer/safety_rules.h"

#include <memory>

namespace olza::restorer {

enum class RecoveryState { running, finished, stopped };

class SafetyRecovery {
public:
    // Selects the records (VigilancyReadInit) of the kind between start and end.
    SafetyRecovery(int kind, const RecoveryDateTime& start, const RecoveryDateTime& end, RecoveryView& view);
    // Reads and handles one record; at the end of the log finishes the open station.
    RecoveryState Step();

private:
    std::unique_ptr<SafetyRules> m_rules;
    RecoveryState m_state = RecoveryState::running;
};

} // namespace olza::restorer
