#pragma once
// The rules of the safety-log recovery: each record read from the log, in log order, is handed
// to the rules of the data kind, which decide where a work record begins, which records belong
// to it, and hand them to the write-back.

#include "programs/restorer/recovery_kinds.h"

#include <cstdint>
#include <memory>
#include <string>

namespace olza::restorer {

// What a recovery screen shows while it works.
class RecoveryView {
public:
    virtual ~RecoveryView() = default;
    virtual void ShowWork(int number, const std::u16string& name) = 0;
    // The screen's extra value: the station, base station, additional distance or route.
    virtual void ShowExtra(const std::u16string& text) = 0;
};

enum class Step {
    more,    // go on with the next record
    stopped, // a write failed: the screen closes with 2
};

class SafetyRules {
public:
    virtual ~SafetyRules() = default;
    // One record as the log gave it (size bytes) with its minute.
    virtual Step Handle(const uint8_t* record, int size, const RecoveryDateTime& at) = 0;
    // The end of the log: the open station is finished where the kind says so; stopped when its
    // end could not be written.
    virtual Step Finish() { return Step::more; }
};

// The rules of a data kind (0 to 11); kinds 5 and 6 also reset the base-station counts.
std::unique_ptr<SafetyRules> MakeSafetyRules(int kind, RecoveryView& view);

// "復旧(n)".
std::u16string RecoveryName(int n);
std::u16string NumberText(int n);

} // namespace olza::restorer
