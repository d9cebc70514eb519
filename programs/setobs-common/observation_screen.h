#pragma once
// The control-point observation screen (8009, 350): one step of the station's set sequence at a
// time (1r backsight, 1r foresight, 1L foresight, 1L backsight, then 2L and 2r), measured with the
// instrument or keyed, checked, stored and followed by the next step.

#include "programs/setobs-common/observation_values.h"
#include "programs/setobs-common/screen_base.h"

#include "common/records/setobs_records.h"
#include "libs/formkit/point_fields.h"
#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"

#include <memory>
#include <string>
#include <vector>

namespace olza::setobs {

// Posted by the screen to itself: a record step (wParam 0 measure and record, 1 record, 2 angles
// only, 3 automatic record) and an automatic-set step.
inline constexpr UINT WM_RECSTEP = 6024;
inline constexpr UINT WM_AUTOSTEP = 6025;

class ObservationScreen : public ProgramScreen, protected ObservationValues {
public:
    ObservationScreen();
    ~ObservationScreen() override;
    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM datum);
    LRESULT OnRecordStep(WPARAM step, LPARAM);
    LRESULT OnAutoStep(WPARAM step, LPARAM reason);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void LoadStep(int index);
    void StationComplete();
    // Takes the automatic set's target into a new step.
    void TakeAutoTarget();
    void StartAutomatic();
    void AbortAutomatic(LPARAM reason);
    void FinishAutomatic();
    void ShowControls();
    void FaceHandling();
    void RefreshFace2Text();
    void ReadAngles();
    void Record();
    void Button(int id);
    void HalfSetButton();
    void ShowPrismConstant();
    void ShowDistanceFields();
    int Box(const char16_t* text, const char16_t* caption, unsigned flags) override;
    bool Shown(int id);
    bool DistanceTicked();
    int Kind() const { return m_record.kind; }
    bool Superseded() const;
    std::u16string AutoName() const;

    // Clears the events-enabled flag while a box, a dialog, a record step or a button runs; when
    // the flag is set again the record steps held meanwhile are posted anew.
    class EventsOff {
    public:
        explicit EventsOff(ObservationScreen& screen) : m_screen(screen), m_was(screen.m_events) {
            screen.m_events = false;
        }
        ~EventsOff();
        EventsOff(const EventsOff&) = delete;
        EventsOff& operator=(const EventsOff&) = delete;

    private:
        ObservationScreen& m_screen;
        bool m_was;
    };

    int m_index = 0;
    bool m_exists = false;
    int m_distanceCount = 0;
    bool m_events = true;
    std::vector<WPARAM> m_heldSteps; // record steps a box's loop dispatched
    bool m_startAutomatic = false;   // asked for on the first 1L step: started once it is shown

    TEditPno m_no;
    TEditPnm m_name;
};

} // namespace olza::setobs
