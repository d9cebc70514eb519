#pragma once
// The observation (135) of the points of the current set-up: TS (or level) and pole tabs, two
// pages of buttons, the online line check in box 1136 while measuring, the checks when a point
// is recorded, and the observation width check after each point. A refused write keeps the
// point with its values.

#include "programs/xsecobs/screen_base.h"
#include "programs/xsecobs/widths.h"

#include "common/records/xsec_records.h"
#include "libs/formkit/color_indicator.h"
#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"
#include "platform/mfc/tab_ctrl.h"

#include <string>

namespace olza::xsecobs {

class ObservationScreen : public XsecScreen {
public:
    ObservationScreen();
    BOOL OnInitDialog() override;

    // The line-check box's state (0 NG, 2 OK or neutral) and the last width-check result.
    uint8_t lineBoxState() const { return m_box.m_state; }
    int widthResult() const { return m_widthResult; }

protected:
    void OnDestroy();
    void BeforeDestroy() override;
    LRESULT OnInstrument(WPARAM code, LPARAM datum);
    LRESULT OnRecordStep(WPARAM, LPARAM);
    void OnTabChange(NMHDR*, LRESULT* result);
    void OnTp();
    void OnConnect();
    void OnAux();
    void OnLeaveTarget();
    void OnLeavePoleDist();
    void OnLeavePoleHeight();
    void OnMemo();
    void On1112();
    void On1113();
    void On1114();
    void On1115();
    void On1116();
    void On1117();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    int TabMethod() const;
    bool LineCheckLive() const;
    void ShowPoint();
    void Layout(bool focus);
    void Buttons();
    void SetBox(uint8_t state, const std::u16string& text);
    void OnlineLineCheck();
    void LinkFlags();
    bool Validate(records::XsecObsRecord* r);
    void Record();
    void WidthCheck(bool entry);
    void Insert();
    void Delete();
    void BacksightCheck();

    int m_index = 1;
    int m_page = 0;
    bool m_stored = false, m_inserted = false;
    int m_trigger = 0;
    bool m_busy = false;
    uint8_t m_setupMethod = 0;
    Widths m_widths;
    int m_widthResult = 0;

    CTabCtrl m_tabs;
    TComboStr m_memo;
    TEditStr m_tpName;
    TComboDbl m_target;
    TEditDbl m_pile, m_sd, m_foresight, m_levelDist, m_poleHeight, m_poleDist;
    TEditDms m_ha, m_va;
    formkit::ColorIndicator m_box;
};

} // namespace olza::xsecobs
