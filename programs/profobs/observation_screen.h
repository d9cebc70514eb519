#pragma once
// The profile observation (132): the points observed from the current TP, one record per
// position 1 to 200, by total station, level or as a pole chain; the record step, navigation,
// insertion and deletion, the proposed next point and the instrument's measurements.

#include "programs/profobs/screen_base.h"

#include "common/records/prof_records.h"
#include "libs/formkit/bg_tab_ctrl.h"
#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"

namespace olza::profobs {

class ObservationScreen : public ProfScreen {
public:
    ObservationScreen();
    BOOL OnInitDialog() override;

protected:
    void OnDestroy();
    LRESULT OnInstrument(WPARAM code, LPARAM);
    LRESULT OnRecord(WPARAM, LPARAM);
    void OnTabChange(NMHDR*, LRESULT* result);
    void OnType();
    void OnForm();
    void OnPileMode();
    void OnLeaveAdded();
    void OnLeaveStation();
    void OnLeaveName();
    void OnLeaveTop();
    void OnLeavePile();
    void OnLeaveFoot();
    void OnLeavePoleDist();
    void OnLeavePoleHeight();
    void On2002();
    void On2003();
    void On2004();
    void On2005();
    void On2006();
    void On2007();
    DECLARE_MESSAGE_MAP()

private:
    void ShowPosition();
    void UpdateFields();
    void UpdateButtons();
    void FocusFirst();
    void ShowAdded(double added);
    void NameFromStation(TEdit& left);
    uint8_t Type();
    int Sign() const;
    bool Ts() const { return m_record.method == records::kProfTotalStation; }
    std::u16string BmName() const;
    void RecordStep();
    // The last station or off-line point of the TP is the next TP's default backsight.
    void KeepDefaultTp(const records::ProfObsRecord& r);
    // To the next position; past the 200th the TP's observation ends.
    void StepOn();
    void EndTp();
    bool Refuse(const char16_t* text, CWnd& field);

    records::ProfObsRecord m_record;
    int m_position = 1;
    bool m_exists = false, m_inserting = false;
    int m_page = 1, m_tab = 0, m_pending = 0;
    formkit::BgTabCtrl m_tabs;
    CComboBox m_types;
    TEditDbl m_added, m_plus, m_single, m_pile, m_sd, m_top, m_lvPile, m_foot, m_poleDist, m_poleHeight;
    TEditInt m_station;
    TEditStr m_name, m_tsMemo, m_lvMemo, m_poleName, m_poleMemo;
    TComboDbl m_target;
    TEditDms m_ha, m_va;
};

} // namespace olza::profobs
