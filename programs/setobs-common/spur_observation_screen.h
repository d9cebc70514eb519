#pragma once
// 351/352: the projection-point observation screen (8009): the station's backsight and its
// observed points one face reading at a time, measured with the instrument or keyed, checked,
// stored and followed by the next; two pages of function buttons, the point-number
// discrimination of a face-right reading and the automatic set of face 1L.

#include "programs/setobs-common/observation_values.h"
#include "programs/setobs-common/point_discrimination.h"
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

class ConfirmationDrawingScreen;

// The automatic name of the next projection point (351): the station point's name and a letter,
// from the 27th point on a digit too, at most 16 characters; empty when the station has no name.
std::u16string ProjectionPointName(const std::u16string& stationName, int faceLeftPoints);

// The number after `no` by "NoMov" and "NoCount", or `no` itself when that leaves 1..99999.
int NextPointNumber(int no, int step, bool countDown);

class SpurObservationScreen : public ProgramScreen, protected ObservationValues {
public:
    SpurObservationScreen();
    ~SpurObservationScreen() override;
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
    // spur_observation_screen.cpp: loading and showing a step, the fields, the instrument.
    void LoadStep(int index);
    void NewPointNumber(std::u16string* name);
    void ShowControls();
    void ShowDistanceFields();
    void ShowButtons();
    void ShowPrismConstant();
    void RefreshFace2Text();
    void PointKindChanged();
    void FaceButton();
    int Box(const char16_t* text, const char16_t* caption, unsigned flags) override;
    bool Shown(int id);
    int DistanceCount();
    bool IsBacksight() const;
    std::u16string AutoName() const;

    // spur_observation_record.cpp: the measuring flow and the record step.
    bool Discriminated();
    void ReadAngles();
    void Record();
    bool Checked(const ObservationRecord& r);
    void StoreNames(const ObservationRecord& r);
    void StoreNextNumber(int no);

    // spur_observation_commands.cpp: the function buttons and the automatic set.
    void Button(int id);
    void EndCommand();
    void EndStation();
    void RunAccuracyCheck();
    void MakeName();
    void StartAutomatic();
    void BacksightCheck();
    void Insert();
    void Delete();
    void Search();
    void TakeAutoTarget();
    void FinishAutomatic();
    void AbortAutomatic(LPARAM reason);

    std::unique_ptr<ConfirmationDrawingScreen> m_drawing;
    int m_index = 0;
    int m_nextMode = 1; // a new entry is 1 a backsight, 2 an observed point
    bool m_exists = false;
    bool m_placeholder = false;
    bool m_armed = false; // the discrimination runs before the next reading
    bool m_secondPage = false;
    bool m_events = true;
    DiscriminationConditions m_conditions;

    TEditPno m_no;
    TEditPnm m_name;
};

} // namespace olza::setobs
