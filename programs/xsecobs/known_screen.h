#pragma once
// 既知点登録 (130): the known points of the cross section one at a time, CL first and at most
// nine. 次へ> stores the point and moves on (the ninth returns to the menu); a refused write
// keeps the point on screen.

#include "programs/xsecobs/screen_base.h"

#include "common/records/xsec_records.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"

namespace olza::xsecobs {

class KnownScreen : public XsecScreen {
public:
    KnownScreen();
    BOOL OnInitDialog() override;

protected:
    void OnPileFocus();
    void OnEnd();
    void OnDelete();
    void OnBack();
    void OnNext();
    DECLARE_MESSAGE_MAP()

private:
    void ShowPoint(int index);
    void FocusName();

    int m_index = 0;
    records::XsecKnownPoint m_rec{};
    TEditStr m_name;
    TEditDbl m_cross, m_ground, m_pile;
};

} // namespace olza::xsecobs
