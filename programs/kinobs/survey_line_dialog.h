#pragma once
// The survey-line screen (138, "測線設定"): a hidden child of the observation screen that sets a
// line between two points of the coordinate list with a tolerated width on each side. It tells
// the screen by posted WM_LINENOTIFY messages: 0 accepted, 1 and 2 pick the start or end point in
// the confirmation diagram.

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"

#include <cstdint>

namespace olza::kinobs {

inline constexpr unsigned kWmLineNotify = 2026;

class SurveyLineDialog : public TDialog {
public:
    SurveyLineDialog();
    bool CreateFor(CWnd* owner);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Shown from the screen's button (the check follows the line's state) or after a pick (the
    // check keeps what the surveyor had).
    void ShowAgain(bool afterPick);
    void SetStart(int32_t number);
    void SetEnd(int32_t number);

protected:
    void OnStartInput();
    void OnEndInput();
    void OnPickStart();
    void OnPickEnd();
    DECLARE_MESSAGE_MAP()

private:
    void ShowValues();
    void PointInput(TEditPno& number, TEditPnm& name, const char16_t* missing);
    void Pick(int code);

    CWnd* m_owner = nullptr;
    TEditPno m_startNo, m_endNo;
    TEditPnm m_startName, m_endName;
    TEditDbl m_left, m_right;
};

} // namespace olza::kinobs
