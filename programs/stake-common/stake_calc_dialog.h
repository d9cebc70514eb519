#pragma once
// The intersection calculator (137) with its three pages: the crossing of two lines (138), a
// point moved from a base line (139) and the midpoint of a base line (140). 登録 stores the
// computed point in the coordinate list and as the current stake point. Modal; it reopens on
// the page that was current when it closed. A program adds pages of its own after the three and
// registers in its own way.

#include "libs/formkit/bg_tab_ctrl.h"
#include "libs/formkit/point_fields.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace olza::stake {

// What every page of the calculator has: its registration pair (1068, 1069), 計算 (1072) and
// its result, shown in 1077 once computed.
class StakeCalcPageBase : public TDialog {
public:
    StakeCalcPageBase(UINT id, CWnd* calculator);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

    // 0 with a computed point, its X and Y.
    int Result(double* x, double* y) const;
    // Runs 計算; 0 when a point was computed.
    virtual int Compute() = 0;
    // The focus on the page's first field as the page is shown.
    virtual void FocusFirst();
    TEditPno& RegNo() { return m_regNo; }
    TEditPnm& RegName() { return m_regName; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The result coordinate-rounded, kept and shown; with `focus`, the focus goes to the
    // registration pair.
    void SetResult(double x, double y, bool focus = true);
    void ClearResult();
    int Fail(const char16_t* text, CWnd* focus);

private:
    CWnd* m_calculator;
    TEditPno m_regNo;
    TEditPnm m_regName;
    double m_x = 1e-37, m_y = 1e-37;
};

class StakeCalcPage : public StakeCalcPageBase {
public:
    // kind 0 crossing, 1 moved point, 2 midpoint.
    StakeCalcPage(int kind, CWnd* calculator);
    BOOL OnInitDialog() override;
    int Compute() override;
    int Kind() const { return m_kind; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    int Points() const { return m_kind == 0 ? 4 : 2; }
    void ShowPointXY(int i);

    int m_kind;
    std::array<TEditPno, 4> m_no;
    std::array<TEditPnm, 4> m_name;
    TEditDbl m_along, m_across;
};

class StakeCalcDialog : public TDialog {
public:
    explicit StakeCalcDialog(CWnd* parent = nullptr);
    ~StakeCalcDialog() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    int CurrentPage() const { return m_current; }
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    StakeCalcPageBase* Page(int i) { return m_pages[static_cast<size_t>(i)].page.get(); }

protected:
    // A program's own pages, added after the three intersection pages.
    virtual void AddOwnPages() {}
    void AddPage(std::unique_ptr<StakeCalcPageBase> page, UINT templateId, const char16_t* title);
    // The page to open on (clamped to the pages) and where it is kept when the calculator closes.
    virtual int LoadPage() const;
    virtual void SavePage(int page) const;
    // Registers the current page's result under the number (not empty); 0 closes the calculator.
    virtual int Register(int number, double x, double y);
    // As the calculator closes, after its page is kept.
    virtual void Closing() {}
    void OnTabChange(NMHDR*, LRESULT* result);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    struct PageSlot {
        std::unique_ptr<StakeCalcPageBase> page;
        UINT templateId = 0;
        std::u16string title;
    };
    void ShowPage(int i);
    void FitTabs();

    formkit::BgTabCtrl m_tab;
    std::vector<PageSlot> m_pages;
    int m_current = 0;
};

} // namespace olza::stake
