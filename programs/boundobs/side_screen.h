#pragma once
// The side observation screen (131): one side A-B at a time by one of the four methods, step by
// step, each sighting with its angles and two readings of the distance from the instrument or
// keyed in; the result screen judges the finished side and OK stores it and opens the next.

#include "programs/boundobs/bound_screen.h"
#include "programs/boundobs/bound_work.h"
#include "programs/boundobs/side_steps.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"

#include <functional>

namespace olza::boundobs {

// The record step the screen posts itself: wParam 0 from the REC key, 1 after the second
// reading of a measurement the record step started.
inline constexpr UINT kSideRecordStep = 6024;

class SideObservationDialog : public BoundScreen {
public:
    // showScreen opens the menu (130) in its place; end ends the program.
    SideObservationDialog(BoundWork& work, std::function<void(int)> showScreen, std::function<void()> end);
    BOOL OnInitDialog() override;

protected:
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM datum);
    LRESULT OnRecordStep(WPARAM kind, LPARAM);
    void OnStepBack() { StepButton(-1); }
    void OnStepNext() { StepButton(+1); }
    void OnInputA() { CoordinateInput(m_aNo, m_aName, u"Ａ点のNo/名称を入力してください"); }
    void OnInputB() { CoordinateInput(m_bNo, m_bName, u"Ｂ点のNo/名称を入力してください"); }
    void OnContinuous() { m_work.SetRadialMode(0); }
    void OnRadial() { m_work.SetRadialMode(1); }
    void OnEnterAdvance(UINT id);
    void OnNameALeft() { RegisterPoint(m_aNo, m_aName); }
    void OnNameBLeft() { RegisterPoint(m_bNo, m_bName); }
    void OnButton(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    struct Sighting {
        TEditDms ha, va;
        TEditDbl sd1, sd2;
    };

    void ShowSide(int k);
    void LayoutSideStep(int step);
    const SideStep& Step() const { return StepsOf(m_method)[size_t(m_step)]; }
    // The sighting fields of the current step; null for the instrument point's angle and the tape.
    Sighting* StepSighting();
    TEditDms* StepAngle();
    void TakeSideDistance();
    void CaptureSideAngles();
    void Advance();
    void StopMeasuring();
    void FinishSide();
    bool FieldsComplete();
    records::SideRecord RecordFromFields();
    void FillFields(const records::SideRecord& side);
    void EmptyFields();
    void StepButton(int delta);
    void CoordinateInput(TEditPno& no, TEditPnm& name, const char16_t* missing);
    static void RegisterPoint(TEditPno& no, TEditPnm& name);
    static bool NoPoint(TEditPno& no);
    // The note of the side (common/records/vertical_zero.h) from those of its sightings.
    uint8_t VerticalZeroOfFields() const;
    void NoteSightingRead(const Sighting* s);

    BoundWork& m_work;
    std::function<void(int)> m_showScreen;
    std::function<void()> m_end;
    int m_k = 0;
    records::SideRecord m_side;
    int m_method = records::kSideDirect;
    bool m_stored = false;
    int m_step = 0;
    int m_next = 0;       // which slope distance the next result fills
    bool m_auto = false;  // a record step measures and will capture and advance by itself
    bool m_active = true; // cleared while a modal screen runs

    TEditPno m_aNo, m_bNo;
    TEditPnm m_aName, m_bName;
    Sighting m_sightings[3]; // groups 1, 2 and 4
    // The vertical-zero note of each sighting: read from the stored side, set when the instrument
    // reads the sighting, kKeyedNow for one keyed in on a new side (the setting at its storing).
    static constexpr uint8_t kKeyedNow = 0xFF;
    uint8_t m_sightingZero[3] = {kKeyedNow, kKeyedNow, kKeyedNow};
    TEditDms m_stationHa;
    TEditDbl m_elevationA, m_elevationB, m_tapeLength;
    TEditInt m_airTemperature;
};

} // namespace olza::boundobs
