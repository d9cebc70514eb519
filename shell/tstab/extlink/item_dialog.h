#pragma once
// ExtItemDialog (215 "外部項目入力"): one row per item of the external device's list (at most
// four), an integer, real or text field each; "確定" keeps the typed values in its own copy of
// the list, which the caller takes back.

#include "shell/tstab/ext_fields.h"

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"

#include <array>

class ExtItemDialog : public TDialog {
public:
    ExtItemDialog(CWnd* parent, const olza::tstab::ExtItemList& list);
    ~ExtItemDialog() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    const olza::tstab::ExtItemList& items() const { return m_items; }

    static constexpr int kRows = 4;

private:
    olza::tstab::ExtItemList m_items;
    std::array<TEditInt, kRows> m_ints;
    std::array<TEditDbl, kRows> m_reals;
    std::array<TEditStr, kRows> m_texts;
    bool m_charmapOpen = false;
};
