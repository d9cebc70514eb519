#pragma once
// The backsight screen (138): the backsight sighted on face left and, with two faces, on face
// right after the instrument is turned over; the horizontal angle set on it (0-set or direction
// set), angles and distances from the instrument or typed, the record stored with every 次へ>,
// and the backsight distance checked against the coordinates when asked.

#include "programs/fixobs/face_turn.h"

#include "common/records/fix_records.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"

namespace olza::fixobs {

class BacksightScreen : public TDialog {
public:
    BacksightScreen();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM);
    LRESULT OnRecordStep(WPARAM kind, LPARAM);
    LRESULT OnStopAuto(WPARAM, LPARAM reason);
    void OnMeasureBox();
    void OnCheckBox();
    void OnSet();
    void OnBacksightInput();
    void OnBack();
    void OnEnd();
    void OnNext();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void SetUpPage();
    void ApplyMeasureBox();
    void ReadAngles();
    void RestoreSetting90();
    // Shows the box and focuses the field when it is empty; true when it holds a value.
    bool Given(CWnd& field, bool empty, const char16_t* message);
    // The backsight distance against the coordinates; true when the surveyor goes on.
    bool DistanceCheck();
    void Leave();
    void SetReflector();

    records::FixPointRecord m_record;
    int m_page = 0;
    int m_distanceState = 1;
    bool m_measuring = false;
    FixFaceTurn m_turn;
    int m_saved90 = -1;
    bool m_events = true;
    TComboDbl m_target;
    TEditPno m_no;
    TEditPnm m_name;
    TEditDms m_ha, m_va;
    TEditDbl m_sd1, m_sd2;
};

} // namespace olza::fixobs
