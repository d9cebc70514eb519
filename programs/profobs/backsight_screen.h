#pragma once
// The backsight of the current TP (142): a BM or a TP point of the run, read with the total
// station or the level; 次へ> stores the TP record and opens the observation (132).

#include "programs/profobs/screen_base.h"

#include "common/records/prof_records.h"
#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"

namespace olza::profobs {

class BacksightScreen : public ProfScreen {
public:
    BacksightScreen();
    BOOL OnInitDialog() override;

protected:
    void OnDestroy();
    LRESULT OnInstrument(WPARAM code, LPARAM);
    LRESULT OnRecord(WPARAM, LPARAM);
    void OnBackType();
    void OnTpPoint();
    void OnForm();
    void OnMethodButton();
    void OnAdded();
    void OnStationPlus();
    void OnEnd();
    void OnSearch();
    void OnList();
    void OnDistanceSearch();
    void OnInsert();
    void OnDelete();
    void OnBack();
    void OnNext();
    DECLARE_MESSAGE_MAP()

private:
    void Fill();
    void ApplyPoint(int listIndex);
    void ShowAdded(double added);
    void UpdateFields();
    bool Bm();

    records::ProfObsRecord m_record;
    bool m_stored = false;
    int m_state = 0;
    int m_trigger = 0; // 40 or 41: what started the measurement
    CComboBox m_type;
    TComboStr m_point;
    TEditDbl m_added, m_plus, m_single, m_sd, m_staff;
    TEditInt m_station;
    TComboDbl m_target;
    TEditDms m_ha, m_va;
};

} // namespace olza::profobs
