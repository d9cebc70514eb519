#pragma once
// The wizard's observation step (156): the receiver's position and fix state, a hint that
// alternates every ten seconds, and on the GNSS window's record button the checks of the point
// number, the epochs collected by the link and the observation stored (a new run on a new day),
// the point registered in the coordinate list and drawn in the confirmation diagram.

#include "programs/kinobs/confirm_diagram.h"
#include "programs/kinobs/live_position.h"
#include "programs/kinobs/wizard/wiz_page.h"

#include "libs/formkit/point_fields.h"
#include "platform/mfc/gdi_objects.h"

#include <cstdint>

namespace olza::kinobs {

class WizObsDialog : public WizPage {
public:
    WizObsDialog();
    BOOL OnInitDialog() override;

    // Read by tests.
    int FixCount() const { return m_fixCount; }
    ConfirmDiagram& Diagram() { return m_diagram; }

protected:
    LRESULT OnGnss(WPARAM code) override;
    void OnAbort() override;
    void OnDisplaySwitch();
    void OnPointList();
    void OnRestart();
    void OnBackButton();
    void OnEndObservation();
    void OnDiagramButton();
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    bool DiagramShown() const;
    void ShowValues();
    void ShowFixed(bool fixed);
    void LoadNextPoint();
    void AcceptRecordRequest();
    void Register();
    int32_t BaseNumber() const;

    ConfirmDiagram m_diagram;
    TEditPno m_no;
    TEditPnm m_name;
    CFont m_bold;
    LivePosition m_pos;
    int32_t m_fixCount = 0;
    bool m_busy = false;
    int32_t m_date = 0;
    int m_hint = 0;
};

} // namespace olza::kinobs
