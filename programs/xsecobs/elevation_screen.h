#pragma once
// 標高観測 (134), over 既知点登録: the heights of a known point from a bench mark of known pile
// elevation. Step 1 sights the bench mark; step 2 either sights the point (mode 1) or takes the
// instrument set on it (mode 0); step 3 shows the computed heights. It works on its own copy of
// the point's record and tells its owner (130) the end by WM_XSECRECORD: 1 completed (the copy
// holds the heights and the observation), 2 ended without result.

#include "programs/xsecobs/screen_base.h"

#include "common/records/xsec_records.h"
#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"

namespace olza::xsecobs {

class ElevationScreen : public XsecScreen {
public:
    ElevationScreen(const records::XsecKnownPoint& point, CWnd* owner);
    BOOL OnInitDialog() override;
    const records::XsecKnownPoint& Point() const { return m_rec; }

protected:
    void BeforeDestroy() override;
    LRESULT OnInstrument(WPARAM code, LPARAM datum);
    LRESULT OnRecord(WPARAM, LPARAM);
    void OnEnd();
    void OnMode();
    void OnBack();
    void OnNext();
    DECLARE_MESSAGE_MAP()

private:
    bool Sighted() const { return m_rec.sighted == 1; }
    void Layout();
    // The current step's inputs present; else their box and false.
    bool StepComplete();
    void Compute();
    void Complete();
    void Tell(int result);

    CWnd* m_owner;
    records::XsecKnownPoint m_rec;
    int m_step = 1;
    int m_trigger = 0;
    TEditDbl m_bm, m_bmSd, m_ih, m_pile, m_sd;
    TComboDbl m_bmTarget, m_target;
    TEditDms m_bmVa, m_va;
};

} // namespace olza::xsecobs
