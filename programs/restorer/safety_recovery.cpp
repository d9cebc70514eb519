/*
 * Reads the safety log record by record and passes each one to the rules of the data kind. The
 * constructor makes the rules and sets the range and id to read, so it comes before any Step. Once
 * the state has left running it stays as it is, and later calls return it without touching the log
 * or the rules.
 */
#include "programs/restorer/safety_recovery.h"

#include "outside/VIGILANC/vigilanc.h"

#include <array>

namespace olza::restorer {

SafetyRecovery::SafetyRecovery(int kind, const RecoveryDateTime& start, const RecoveryDateTime& end,
                               RecoveryView& view)
    : m_rules(MakeSafetyRules(kind, view)) {
    VigilancyReadInit(static_cast<uint16_t>(start.year), static_cast<uint8_t>(start.month),
                      static_cast<uint8_t>(start.day), static_cast<uint8_t>(start.hour),
                      static_cast<uint8_t>(start.minute), static_cast<uint16_t>(end.year),
                      static_cast<uint8_t>(end.month), static_cast<uint8_t>(end.day),
                      static_cast<uint8_t>(end.hour), static_cast<uint8_t>(end.minute), Kind(kind).safetyId);
}

RecoveryState SafetyRecovery::Step() {
    if (m_state != RecoveryState::running)
        return m_state;
    std::array<uint8_t, 256> record{};
    uint16_t y = 0;
    uint8_t mo = 0, d = 0, h = 0, mi = 0;
    const int size = VigilancyRead(&y, &mo, &d, &h, &mi, record.data());
    if (size <= 0) {
        // Inside this class Step is the member function, so the enum needs its full name.
        m_state = m_rules->Finish() == olza::restorer::Step::stopped ? RecoveryState::stopped
                                                                     : RecoveryState::finished;
    } else if (m_rules->Handle(record.data(), size, {y, mo, d, h, mi}) == olza::restorer::Step::stopped) {
        m_state = RecoveryState::stopped;
    }
    return m_state;
}

} // namespace olza::restorer
