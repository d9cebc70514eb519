/*
 * Runs the calculator window: a row of tabs over child page dialogs, each of which computes one
 * point and holds it until the window registers it. StakeCalcPage::Compute reads the base points,
 * rounds them and passes them to the StakeCalc functions, and SetResult keeps the answer.
 * StakeCalcDialog::OnOK then fetches it with Result and hands it to Register. The pages exist side
 * by side and are only shown or hidden, so each keeps its own fields and result while the user
 * changes tabs.
 */
#include "programs/stake-common/stake_calc_dialog.h"

#include "programs/stake-common/stake_calc.h"
#include "programs/stake-common/stake_paint.h"
#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_screens_resource.h"
#include "programs/stake-common/stake_settings.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/position.h"
#include "platform/user/styles.h"
#include "programs/stake-common/stake_constants.h"

#include <algorithm>

namespace olza::stake {

namespace {

// Marks a coordinate that has not been set. It is compared exactly, so it has to be assigned as it
// stands and never computed; the initial m_x and m_y in the class use the same value.
constexpr double kNoValue = 1e-37;
const char16_t* const kLetters[4] = {u"Ａ", u"Ｂ", u"Ｃ", u"Ｄ"};
const int kTemplates[3] = {IDD_STAKE_CALC_CROSS, IDD_STAKE_CALC_SHIFT, IDD_STAKE_CALC_MID};

std::u16string Letter(int i, const char16_t* tail) {
    return std::u16string(kLetters[i]) + tail;
}

} // namespace

StakeCalcPageBase::StakeCalcPageBase(UINT id, CWnd* calculator)
    : TDialog(id, calculator), m_calculator(calculator) {}

BOOL StakeCalcPageBase::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkEdits(m_regNo, IDC_CALC_REG_NO, m_regName, IDC_CALC_REG_NAME);
    ClearResult();
    return TRUE;
}

// Cancelling a page closes the whole calculator. The message is posted, so this handler has
// returned before the calculator destroys the page.
void StakeCalcPageBase::OnCancel() {
    m_calculator->PostMessage(WM_CLOSE, 0, 0);
}

BOOL StakeCalcPageBase::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == EN_KILLFOCUS && (id == IDC_CALC_REG_NO || id == IDC_CALC_REG_NAME)) {
        // The base class handles the focus loss before the pair is refreshed. Returning TRUE
        // afterwards keeps the message from reaching it a second time through the last line.
        TDialog::OnCommand(wParam, lParam);
        m_regNo.PutPnonm();
        StakeForgetPoints();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_CALC_RUN) {
        Compute();
        return TRUE;
    }
    return TDialog::OnCommand(wParam, lParam);
}

void StakeCalcPageBase::FocusFirst() {
    // A page whose template lacks this control simply gets no focus here; such a page can override
    // FocusFirst.
    if (CWnd* first = GetDlgItem(IDC_CALC_A_NO))
        first->SetFocus();
}

void StakeCalcPageBase::SetResult(double x, double y, bool focus) {
    // Rounded before it is kept, so the registered value is the rounded one. The decimals setting
    // below affects only the text.
    StakeRoundCoord(&x, &y);
    m_x = x;
    m_y = y;
    const int decimals = GetIntJkn(u"ZhyKeta");
    SetDlgItemText(IDC_CALC_RESULT, format(u"X=%13.*f Y=%13.*f", decimals, m_x, decimals, m_y).c_str());
    if (focus)
        m_regNo.SetFocusPnonm();
}

void StakeCalcPageBase::ClearResult() {
    m_x = m_y = kNoValue;
    SetDlgItemText(IDC_CALC_RESULT, u"");
}

// Returns -1 so that Compute can show the box and fail in one statement. Point pairs pass no focus
// window, because their callers set the focus through SetFocusPnonm.
int StakeCalcPageBase::Fail(const char16_t* text, CWnd* focus) {
    TMessageBox(text, u"エラー", MB_ICONHAND);
    if (focus)
        focus->SetFocus();
    return -1;
}

int StakeCalcPageBase::Result(double* x, double* y) const {
    if (m_x == kNoValue || m_y == kNoValue)
        return -1;
    *x = m_x;
    *y = m_y;
    return 0;
}

// kind indexes kTemplates and must be 0 to 2; it also decides how many base points the page has.
StakeCalcPage::StakeCalcPage(int kind, CWnd* calculator)
    : StakeCalcPageBase(static_cast<UINT>(kTemplates[kind]), calculator), m_kind(kind) {}

BOOL StakeCalcPage::OnInitDialog() {
    StakeCalcPageBase::OnInitDialog();
    // The ids of a page's pairs advance by two: for i = 1 the fields are IDC_CALC_A_NO + 2 and
    // IDC_CALC_A_NAME + 2.
    for (int i = 0; i < Points(); ++i)
        LinkEdits(m_no[static_cast<size_t>(i)], IDC_CALC_A_NO + 2 * i, m_name[static_cast<size_t>(i)],
                  IDC_CALC_A_NAME + 2 * i);
    if (m_kind == 1) {
        LinkEdit(m_along, IDC_CALC_ALONG, 0.0, -999.999, 999.999, 3, 3);
        LinkEdit(m_across, IDC_CALC_ACROSS, 0.0, -999.999, 999.999, 3, 3);
    }
    return TRUE;
}

BOOL StakeCalcPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == EN_KILLFOCUS && id >= IDC_CALC_A_NO && id < IDC_CALC_A_NO + 2 * Points()) {
        TDialog::OnCommand(wParam, lParam);
        // Both fields of a pair lead to the same entry: offsets 2 and 3 from IDC_CALC_A_NO both
        // give index 1.
        m_no[static_cast<size_t>((id - IDC_CALC_A_NO) / 2)].PutPnonm();
        StakeForgetPoints();
        return TRUE;
    }
    if (code == BN_CLICKED && id >= IDC_CALC_A_XY && id < IDC_CALC_A_XY + Points()) {
        ShowPointXY(id - IDC_CALC_A_XY);
        return TRUE;
    }
    return StakeCalcPageBase::OnCommand(wParam, lParam);
}

void StakeCalcPage::ShowPointXY(int i) {
    TEditPno& no = m_no[static_cast<size_t>(i)];
    if (no.GetPno() == kNone) {
        TMessageBox(Letter(i, u"点を入力してください。").c_str(), u"確認", MB_ICONHAND);
        no.SetFocusPnonm();
        return;
    }
    JZaInput(no.GetPno(), m_name[static_cast<size_t>(i)].GetPnm().GetString(), 0);
    StakeForgetPoints();
}

// Checks the points in order and stops at the first that is empty or has no coordinates, with the
// focus on that pair. SetResult is reached only when every check and the calculation succeeded.
int StakeCalcPage::Compute() {
    StakePlanPoint p[4];
    for (int i = 0; i < Points(); ++i) {
        TEditPno& no = m_no[static_cast<size_t>(i)];
        if (no.GetPno() == kNone) {
            Fail(Letter(i, u"点を入力してください。").c_str(), nullptr);
            no.SetFocusPnonm();
            return -1;
        }
        // Preset to the marker, so an X that GetXY leaves unset is caught even if the call returns
        // 0.
        double x = kNoValue, y = kNoValue;
        if (no.GetXY(&x, &y) != 0 || x == kNoValue || JZaSearchNo(no.GetPno()) < 0) {
            Fail(Letter(i, u"点の座標が未登録です。").c_str(), nullptr);
            no.SetFocusPnonm();
            return -1;
        }
        StakeRoundCoord(&x, &y);
        p[i] = {x, y};
    }
    StakePlanPoint r;
    if (m_kind == 0) {
        if (StakeCalcCross(p[0], p[1], p[2], p[3], &r) != 0)
            return Fail(u"交点が計算できません。", nullptr);
    } else if (m_kind == 1) {
        if (m_along.IsNull())
            return Fail(u"縦移動量を入力してください。", &m_along);
        if (m_across.IsNull())
            return Fail(u"横移動量を入力してください。", &m_across);
        if (StakeCalcShift(p[0], p[1], StakeRoundDist(m_along.GetVal()), StakeRoundDist(m_across.GetVal()),
                           &r) != 0)
            return Fail(u"交点が計算できません。", nullptr);
    } else {
        r = StakeCalcMid(p[0], p[1]);
    }
    SetResult(r.x, r.y);
    return 0;
}

BEGIN_MESSAGE_MAP(StakeCalcDialog, TDialog)
ON_NOTIFY(TCN_SELCHANGE, IDC_CALC_TAB, OnTabChange)
ON_WM_DESTROY()
END_MESSAGE_MAP()

StakeCalcDialog::StakeCalcDialog(CWnd* parent) : TDialog(IDD_STAKE_CALC, parent) {}

StakeCalcDialog::~StakeCalcDialog() = default;

// Only stores the page. Its window and tab are made in OnInitDialog's loop, so a program has to
// add its pages from AddOwnPages, which runs before that loop.
void StakeCalcDialog::AddPage(std::unique_ptr<StakeCalcPageBase> page, UINT templateId,
                              const char16_t* title) {
    m_pages.push_back(PageSlot{std::move(page), templateId, title});
}

int StakeCalcDialog::LoadPage() const {
    return StakeScreenPage();
}

void StakeCalcDialog::SavePage(int page) const {
    StakeSaveScreenPage(page);
}

BOOL StakeCalcDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(11);
    m_pages.clear();
    const char16_t* const tabs[3] = {u"４点交点", u"移動点", u"中間点"};
    for (int i = 0; i < 3; ++i)
        AddPage(std::make_unique<StakeCalcPage>(i, this), static_cast<UINT>(kTemplates[i]), tabs[i]);
    AddOwnPages();
    const RECT area = StakeControlRect(GetSafeHwnd(), IDC_CALC_AREA);
    m_tab.SubclassDlgItem(IDC_CALC_TAB, this);
    // Tabs are inserted under the page's index in m_pages, which lets OnTabChange use the tab
    // selection directly as a page number.
    for (size_t i = 0; i < m_pages.size(); ++i) {
        PageSlot& slot = m_pages[i];
        slot.page->Create(slot.templateId, this);
        slot.page->SetWindowPos(nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                                SWP_NOZORDER);
        m_tab.InsertItem(static_cast<int>(i), slot.title.c_str());
    }
    FitTabs();
    // Clamped after all pages are added, since the limit depends on their count: with three pages
    // a kept 5 opens page 2, and a negative value opens page 0.
    m_current = std::clamp(LoadPage(), 0, PageCount() - 1);
    m_tab.SetCurSel(m_current);
    ShowPage(m_current);
    return FALSE; // the focus is on the page's first field
}

void StakeCalcDialog::FitTabs() {
    // With more tabs than its width holds the row widens, up to the window's width; beyond
    // that it scrolls with its arrows.
    RECT last{}, tab{}, client{};
    if (!m_tab.GetItemRect(PageCount() - 1, &last))
        return;
    m_tab.GetWindowRect(&tab);
    ScreenToClient(&tab);
    GetClientRect(&client);
    const LONG width = tab.right - tab.left;
    if (last.right <= width)
        return;
    // Both limits are measured from the row's left edge. With tab.left 10 and client.right 350
    // there is room for 340, so a last tab ending at 400 gives 340 and one ending at 320 gives
    // 320.
    const LONG wanted = std::min<LONG>(last.right, client.right - tab.left);
    m_tab.SetWindowPos(nullptr, 0, 0, wanted, tab.bottom - tab.top, SWP_NOMOVE | SWP_NOZORDER);
}

// The old tab loses its highlight before m_current changes. On the first call both are the same
// tab, which is then highlighted again. The focus moves last, once the page is visible.
void StakeCalcDialog::ShowPage(int i) {
    m_tab.HighlightItem(m_current, FALSE);
    m_current = i;
    for (int k = 0; k < PageCount(); ++k)
        Page(k)->ShowWindow(k == i ? SW_SHOW : SW_HIDE);
    m_tab.HighlightItem(i, TRUE);
    Page(i)->FocusFirst();
}

void StakeCalcDialog::OnTabChange(NMHDR*, LRESULT* result) {
    const int sel = m_tab.GetCurSel();
    if (sel >= 0 && sel < PageCount())
        ShowPage(sel);
    *result = 0;
}

void StakeCalcDialog::OnOK() {
    StakeCalcPageBase& page = *Page(m_current);
    TEditPno& no = page.RegNo();
    TEditPnm& name = page.RegName();
    // With this setting at 1, a name typed without a number is put through the pair first, so that
    // it can settle on a number before the empty-number check below.
    if (GetIntJkn(u"InpHoho") == 1 && !name.GetPnm().IsEmpty() && no.GetPno() == kNone) {
        name.SetPnm(name.GetPnm().GetString());
        no.PutPnonm();
    }
    double x = 0, y = 0;
    // Checked before the number, so a user who has not computed anything is told that first. Every
    // refusal returns without EndDialog and leaves the calculator open.
    if (page.Result(&x, &y) != 0) {
        TMessageBox(u"[計算]を行った後で登録してください。", u"エラー", MB_ICONHAND);
        return;
    }
    if (no.GetPno() == kNone) {
        TMessageBox(u"登録座標を入力してください。", u"エラー", MB_ICONHAND);
        no.SetFocusPnonm();
        return;
    }
    if (Register(no.GetPno(), x, y) != 0)
        return;
    EndDialog(IDOK);
}

int StakeCalcDialog::Register(int number, double x, double y) {
    return StakeCalcRegister(GetSafeHwnd(), number, x, y);
}

// The page number is kept and Closing runs while the page windows still exist, so an override can
// still read their fields. The page objects themselves stay in m_pages after their windows are
// gone.
void StakeCalcDialog::OnDestroy() {
    SavePage(m_current);
    Closing();
    for (auto& slot : m_pages)
        if (slot.page && slot.page->GetSafeHwnd() != nullptr)
            slot.page->DestroyWindow();
    TDialog::OnDestroy();
}

} // namespace olza::stake
