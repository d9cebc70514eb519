#pragma once
// The calculation conditions (129): ten rows of rounding selectors in a column that shows eight
// at a time, turned by its scroll bar or by Enter on the last selector of a page; and the input
// conditions (130).

#include "utilities/setupedit/calc_rows.h"
#include "utilities/setupedit/enter_selector.h"

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "platform/mfc/combo_box.h"
#include "platform/mfc/scroll_bar.h"
#include "platform/mfc/spin_button_ctrl.h"

#include <array>

namespace olza::setupedit {

class CalcCondScreen : public TDialog {
public:
    CalcCondScreen();
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The index of the first visible row.
    int top() const { return m_top; }

protected:
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnLeaveAreaMethod();
    void OnLeaveWidthMethod();
    void OnLeaveAddDistance();
    LRESULT OnTurn(WPARAM top, LPARAM focus);
    DECLARE_MESSAGE_MAP()

private:
    struct Slot {
        int labelY, selectorY;
    };
    void LayOut(int top);
    void TurnAfterEnter(const EnterSelector& left, int from, int to, int focus);

    std::array<EnterSelector, kCalcRows> m_first;
    std::array<EnterSelector, kCalcRows> m_second;
    CScrollBar m_scroll;
    std::array<Slot, kCalcVisible> m_slots{};
    int m_labelX = 0, m_firstX = 0, m_secondX = 0;
    int m_top = 0;
};

class InputCondScreen : public TDialog {
public:
    InputCondScreen();
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnStep(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    CComboBox m_method, m_count;
    TEditInt m_step;
    CSpinButtonCtrl m_spin;
};

} // namespace olza::setupedit
