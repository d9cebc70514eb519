#pragma once
// The recalculation's progress screen (147): one step on each tick of a 100 ms timer, showing the
// base station and the point in hand with their new coordinates; 中止 ends it at once, what was
// written stays. It ends with IDOK when every record was done, else (cancelled, or records
// skipped, which it reports) with IDCANCEL.

#include "programs/kinobs/recalculation.h"

#include "libs/formkit/tdialog.h"

namespace olza::kinobs {

class RecalcDialog : public TDialog {
public:
    static constexpr UINT_PTR kStepTimer = 1;
    explicit RecalcDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

protected:
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Finish();

    Recalculation m_calc;
    bool m_busy = false;
};

} // namespace olza::kinobs
