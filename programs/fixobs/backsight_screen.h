#pragma once
// The backsight screen (138): the backsight sighted on face left and, with two faces, on face
// right after the instrument is turned over; the horizontal angle set on it (0-set or direction
// set), angles and distances from the instrument or typed, the record stored with every 次へ>,
// and the backsight distance checked against the coordinates when asked.

#include "programs/fixobs/face_screen.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tcombo_values.h"

namespace olza::fixobs {

class BacksightScreen : public FaceScreen {
public:
    BacksightScreen();
    BOOL OnInitDialog() override;

protected:
    void OnMeasureBox();
    void OnCheckBox();
    void OnSet();
    void OnBacksightInput();
    void OnBack();
    void OnEnd();
    void OnNext() override;
    bool MeasuresDistance() const override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void SetUpPage();
    void ApplyMeasureBox();
    // The backsight distance against the coordinates; true when the surveyor goes on.
    bool DistanceCheck();
    void Leave();

    int m_page = 0;
    TComboDbl m_target;
    TEditPno m_no;
    TEditPnm m_name;
};

} // namespace olza::fixobs
