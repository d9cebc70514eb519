#pragma once
// The safety-log recovery screen of a data kind: a 60 ms timer reads one record of the log per
// tick and hands it to the kind's rules; "中止" stops between two records. Ends with 1 at the
// end of the log, 2 on "中止" or a refused write.

#include "programs/restorer/safety_recovery.h"

#include "libs/formkit/tdialog.h"

#include <memory>

namespace olza::restorer {

class EmerRecoveryDialog : public TDialog, public RecoveryView {
public:
    EmerRecoveryDialog(int kind, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    // One tick's work, also called by the benchmark: false once the screen has ended.
    bool Step();

protected:
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowWork(int number, const std::u16string& name) override;
    void ShowExtra(const std::u16string& text) override;

    int m_kind;
    int m_extraId;
    std::unique_ptr<SafetyRecovery> m_recovery;
    bool m_busy = false;
    bool m_ended = false;
};

// The dialog template of a kind's recovery screen.
int RecoveryDialogId(int kind);

} // namespace olza::restorer
