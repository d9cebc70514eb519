#pragma once
// Recovery of observations from the safety records of program 310: the screen that chooses the
// kinds and the period (553), and the window that replays them into the map (554).

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"

#include <array>
#include <cstdint>

namespace olza::tableobs {

// What the two windows pass on: total-station and GNSS flags, then from and to as year, month,
// day, hour, minute.
struct RecoveryChoice {
    int32_t ts = 1, gnss = 1;
    std::array<int32_t, 5> from{}, to{};
};
RecoveryChoice& recovery_choice();

class RecoveryDialog : public TDialog {
public:
    explicit RecoveryDialog(CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::array<TEditInt, 10> m_fields; // from year .. minute, to year .. minute
};

class RecoveryRunDialog : public TDialog {
public:
    explicit RecoveryRunDialog(CWnd* parent);
    BOOL OnInitDialog() override;
    void OnCancel() override {} // the replay cannot be stopped

protected:
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()
};

// What a replay found of the chosen kinds, and what of it it did not store: records the
// reduction refused or could not place (a sighting whose station lies before the period among
// them), and records already on the map.
struct RecoveryCounts {
    int found = 0;
    int refused = 0;
    int present = 0;
};
// Replays the safety records of the choice into the map through the plane-table reduction; a
// record whose row and point are already on the map is not stored again.
RecoveryCounts replay_safety_records(const RecoveryChoice& choice);

} // namespace olza::tableobs
