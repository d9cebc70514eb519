#pragma once
// The safety-log recovery screen of a data kind: a 60 ms timer reads one record of the log per
// tick and hands it to the kind's rules; "中止" stops between two records. Ends with 1 at the
// end of the log, 2 on "中止" or a refused write.

#include "programs/restorer/safety_recovery.h"

#include "programs/restorer/recovery_screen.h"

#include <memory>

namespace olza::restorer {

class EmerRecoveryDialog : public RecoveryScreen, public RecoveryView {
public:
    EmerRecoveryDialog(int kind, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

private:
    RecoveryState RunStep() override { return m_recovery->Step(); }
    void ShowWork(int number, const std::u16string& name) override;
    void ShowExtra(const std::u16string& text) override;

    int m_kind;
    int m_extraId;
    std::unique_ptr<SafetyRecovery> m_recovery;
};

// The dialog template of a kind's recovery screen.
int RecoveryDialogId(int kind);

} // namespace olza::restorer
