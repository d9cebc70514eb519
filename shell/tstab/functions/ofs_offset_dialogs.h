#pragma once
// The two offset input dialogs of the corner observation: the distance along the face and the
// height difference from one reference point (239), and the distance from the first or the
// second of two reference points (233). An empty field is refused; OK keeps the values in the
// offset observation's state.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"

namespace olza::tstab {

class OfsOffset1Dialog : public TDialog {
public:
    explicit OfsOffset1Dialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnHeightKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    TEditDbl m_distance;
    TEditDbl m_height;
};

class OfsOffset2Dialog : public TDialog {
public:
    explicit OfsOffset2Dialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnBase(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    TEditDbl m_distance;
};

} // namespace olza::tstab
