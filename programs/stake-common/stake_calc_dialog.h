#pragma once
// The intersection calculator (137) with its three pages: the crossing of two lines (138), a
// point moved from a base line (139) and the midpoint of a base line (140). 登録 stores the
// computed point in the coordinate list and as the current stake point. Modal; it reopens on
// the page that was current when it closed.

#include "libs/formkit/bg_tab_ctrl.h"
#include "libs/formkit/point_fields.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"

#include <array>
#include <memory>

namespace olza::stake {

class StakeCalcPage : public TDialog {
public:
    // kind 0 crossing, 1 moved point, 2 midpoint.
    StakeCalcPage(int kind, CWnd* calculator);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

    // 0 with a computed point, its X and Y.
    int Result(double* x, double* y) const;
    // Runs 計算; 0 when a point was computed.
    int Compute();
    TEditPno& RegNo() { return m_regNo; }
    TEditPnm& RegName() { return m_regName; }
    int Kind() const { return m_kind; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    int Points() const { return m_kind == 0 ? 4 : 2; }
    void ShowPointXY(int i);
    int Fail(const char16_t* text, CWnd* focus);

    int m_kind;
    CWnd* m_calculator;
    std::array<TEditPno, 4> m_no;
    std::array<TEditPnm, 4> m_name;
    TEditPno m_regNo;
    TEditPnm m_regName;
    TEditDbl m_along, m_across;
    double m_x = 1e-37, m_y = 1e-37;
};

class StakeCalcDialog : public TDialog {
public:
    explicit StakeCalcDialog(CWnd* parent = nullptr);
    ~StakeCalcDialog() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    int CurrentPage() const { return m_current; }
    StakeCalcPage* Page(int i) { return m_pages[static_cast<size_t>(i)].get(); }

protected:
    void OnTabChange(NMHDR*, LRESULT* result);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowPage(int i);

    formkit::BgTabCtrl m_tab;
    std::array<std::unique_ptr<StakeCalcPage>, 3> m_pages;
    int m_current = 0;
};

} // namespace olza::stake
