#pragma once
// The observation screen (131): walks through the station's observation list entry by entry,
// takes angles and distances from the instrument or the keyboard, stores them, and drives the
// set order 1r, 1L, 2L, 2r, 3r, 3L.

#include "programs/planeobs/auto_set_dialogs.h"
#include "programs/planeobs/screen_base.h"
#include "programs/planeobs/work_record.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"
#include "platform/mfc/combo_box.h"

#include <memory>

namespace olza::planeobs {

class ConfirmFigureDialog;

// Posted by the screen to itself: one record step (wParam 0 discriminate, measure and record;
// 1 record after the second distance; 2 discriminate and read the angles; 3 measure and record).
inline constexpr UINT WM_RECORDSTEP = 6024;

class ObservationScreen : public ProgramScreen {
public:
    ObservationScreen();
    ~ObservationScreen() override;
    BOOL OnInitDialog() override;

protected:
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM datum);
    LRESULT OnRecordStep(WPARAM kind, LPARAM);
    LRESULT OnAutoStep(WPARAM code, LPARAM reason);
    void OnPage();
    void OnButton1();
    void OnButton2();
    void OnButton3();
    void OnButton4();
    void OnButton5();
    void OnTypeChanged();
    void OnValueEnter();
    void OnValueLeft();
    void OnDistanceCheck();
    void OnSightCheck();
    void OnAttribute();
    void OnFaceButton();
    void OnHeightLeft();
    void OnAttributeLeft();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowEntry(int index);
    void Layout();
    void ShowPage();
    // Leaving a field returns to the first page of buttons.
    void BackToPage0();
    void ShowComputed();
    // The instrument's prism constant (non-prism constant in non-prism mode) in mm, shown.
    int ShowPrismConstant();
    void SetFace2String();
    void ProposeNextPoint();
    void ShowTypeLabel();
    void TargetDefault(int type, int* number, std::u16string* name);
    void StepOn();
    void TurnFace();
    void ReadAngles();
    // false when the step must stop.
    bool Discriminate();
    void Record();
    void SetEndRequest();
    void SetEnd();
    // The accuracy check of the sets so far, and what it asks for next; false when the screen
    // stays where it was (the check cancelled).
    bool AccuracyCheck();
    void StartAutoRun();
    // An instrument event of an automatic run; false when the event is not the run's.
    bool OnAutoEvent(int code);
    void PostAutoRecord();
    void EndStation();
    void NextEntry();
    void Search();
    // The two distance checks before a record is stored; false when the surveyor declined.
    bool DistanceChecksPass(const ObservationRecord& r);
    bool Shown(int id);
    double ValueOf(int i);
    void ShowItem(int id, bool on);
    int Box(const char16_t* text, const char16_t* caption, unsigned type);
    const TypeCounts& Counts() const;
    bool IsTargetKind() const;

    WorkRecord& m_work;
    ObservationRecord m_record{};
    ObservationRecord m_original{};
    int m_entry = 0;
    int m_newKind = kKindBacksight;
    bool m_viewing = false;
    bool m_inserted = false;
    bool m_pending = false;
    int m_page = 0;
    int m_requested = 0;
    int m_expected = 1;
    bool m_recordAfter = false;
    int m_source[4] = {9, 9, 9, 9};
    double m_entered[4] = {};
    bool m_hasPrevious = false;
    double m_prevHa = 0, m_prevVa = 0, m_prevSd = 0;
    bool m_gate = true;
    // The automatic run: on, semi-automatic, waiting for the instrument at the current target.
    bool m_autoRunning = false;
    bool m_semiAuto = true;
    bool m_autoAwaiting = false;
    std::unique_ptr<AutoSetRunDialog> m_autoRun;

    CComboBox m_type;
    TComboDbl m_height;
    TComboInt m_attribute;
    TEditPno m_no;
    TEditPnm m_name;
    TEditDms m_ha, m_va;
    TEditDbl m_sd1, m_sd2;
    std::unique_ptr<ConfirmFigureDialog> m_figure;
};

} // namespace olza::planeobs
