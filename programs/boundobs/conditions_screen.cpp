/*
 * Shows the survey conditions and the part name in one dialog with three tab pages, checks that no
 * number is left blank, and stores them. The controls of all pages exist at once; changing the
 * page only shows and hides them, so the edits keep their contents and acceptance can read every
 * page. Values go from LoadConditions into the linked edits on opening, and from the edits to
 * SaveConditions on acceptance, after which the caller's callback takes over. Defaults and presets
 * change only the edits, so they do not reach the work record before acceptance.
 */
#include "programs/boundobs/conditions_screen.h"

#include "programs/boundobs/boundobs_resource.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/tab.h"

namespace olza::boundobs {

namespace {

// The values that OnAccept takes as a blank edit. Both lie far outside the limits given to
// LinkEdit, so an entry within those limits cannot be mistaken for a blank.
constexpr double kEmptyDouble = 1.0e9;
constexpr int kEmptyInt = 999999999;

// One tab page: its caption, its label texts and the ids of the controls it shows. An empty text
// blanks a label that the page does not use.
struct PageLayout {
    const char16_t *tab, *label1, *label2, *label3;
    std::initializer_list<int> shown;
};

// Indexed by tab position. The order must agree with the page numbers passed to ShowPage and with
// those in the checks of OnAccept.
const PageLayout kPages[] = {
    {u"観測条件",
     u"平均標高",
     u"縮尺係数",
     u"",
     {IDC_BOUND_MEAN_ELEVATION, IDC_BOUND_SCALE, IDC_BOUND_UNIT_ELEVATION}},
    {u"測定精度",
     u"許容範囲 S/",
     u"固定値",
     u"",
     {IDC_BOUND_DIVISOR, IDC_BOUND_FIXED, IDC_BOUND_UNIT_FIXED, IDC_BOUND_FLAT, IDC_BOUND_HILLY}},
    {u"テープ条件",
     u"標準温度",
     u"膨張係数",
     u"定数補正値",
     {IDC_BOUND_STANDARD_TEMP, IDC_BOUND_EXPANSION, IDC_BOUND_CORRECTION, IDC_BOUND_UNIT_TEMP,
      IDC_BOUND_UNIT_CORRECTION}},
};

// The controls of all three pages together. ShowPage hides only what is listed here, so a control
// added to a page but not to this list would never be switched with it.
constexpr int kPageControls[] = {IDC_BOUND_MEAN_ELEVATION, IDC_BOUND_SCALE,      IDC_BOUND_UNIT_ELEVATION,
                                 IDC_BOUND_DIVISOR,        IDC_BOUND_FIXED,      IDC_BOUND_UNIT_FIXED,
                                 IDC_BOUND_FLAT,           IDC_BOUND_HILLY,      IDC_BOUND_STANDARD_TEMP,
                                 IDC_BOUND_EXPANSION,      IDC_BOUND_CORRECTION, IDC_BOUND_UNIT_TEMP,
                                 IDC_BOUND_UNIT_CORRECTION};

} // namespace

BEGIN_MESSAGE_MAP(BoundConditionsDialog, BoundScreen)
ON_NOTIFY(TCN_SELCHANGE, IDC_BOUND_TAB, OnTabChange)
ON_EN_KILLFOCUS(IDC_BOUND_SCALE, OnScaleLeft)
ON_EN_KILLFOCUS(IDC_BOUND_FIXED, OnFixedLeft)
ON_BN_CLICKED(IDC_BOUND_FLAT, OnFlat)
ON_BN_CLICKED(IDC_BOUND_HILLY, OnHilly)
ON_BN_CLICKED(IDC_BOUND_DEFAULTS, OnDefaults)
ON_BN_CLICKED(IDC_BOUND_NEXT, OnAccept)
ON_BN_CLICKED(IDC_BOUND_END, OnEnd)
END_MESSAGE_MAP()

BoundConditionsDialog::BoundConditionsDialog(BoundWork& work, std::function<void()> accepted,
                                             std::function<void()> ended)
    : BoundScreen(IDD_BOUND_CONDITIONS), m_work(work), m_accepted(std::move(accepted)),
      m_ended(std::move(ended)) {}

BOOL BoundConditionsDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    SetDlgItemText(IDC_BOUND_TITLE, m_work.title().c_str());
    // Over the work area down to the status bar, hiding the program menu behind it.
    ShowWindow(SW_SHOWNORMAL);
    // The tab control must be attached and filled before ShowPage(0) selects and highlights an
    // item in it.
    m_tab.SubclassDlgItem(IDC_BOUND_TAB, this);
    for (int p = 0; p < 3; ++p)
        m_tab.InsertItem(p, kPages[p].tab);
    const BoundConditions c = m_work.LoadConditions();
    LinkEdit(m_name, IDC_BOUND_PART_NAME, m_work.partName.c_str(), 12);
    LinkEdit(m_meanElevation, IDC_BOUND_MEAN_ELEVATION, c.meanElevation, -9999.999, 9999.999, 3, 1);
    LinkEdit(m_scale, IDC_BOUND_SCALE, c.scaleFactor, 0.8, 1.2, 6, 1);
    // The lower limit of 1 matters because JudgeSide divides by this value.
    LinkEdit(m_divisor, IDC_BOUND_DIVISOR, c.toleranceDivisor, 1, 9999, 4);
    LinkEdit(m_fixed, IDC_BOUND_FIXED, c.minimumLength, 0, 99, 2);
    LinkEdit(m_temperature, IDC_BOUND_STANDARD_TEMP, c.standardTemperature, -70, 70, 3);
    LinkEdit(m_expansion, IDC_BOUND_EXPANSION, c.expansionCoefficient, -9.9999999, 99.9999999, 7, 1);
    LinkEdit(m_correction, IDC_BOUND_CORRECTION, c.constantCorrection, -999.99, 999.99, 2, 1);
    ShowPage(0);
    return TRUE;
}

void BoundConditionsDialog::ShowPage(int page) {
    m_tab.SetCurSel(page);
    // The current page's tab is marked beside the selection.
    if (m_highlighted >= 0)
        m_tab.HighlightItem(m_highlighted, FALSE);
    // Kept so that the next call can take the mark off this tab again; -1 means that no tab has
    // been marked yet.
    m_highlighted = m_tab.GetCurSel();
    m_tab.HighlightItem(m_highlighted, TRUE);
    const PageLayout& layout = kPages[page];
    SetDlgItemText(IDC_BOUND_LABEL1, layout.label1);
    SetDlgItemText(IDC_BOUND_LABEL2, layout.label2);
    SetDlgItemText(IDC_BOUND_LABEL3, layout.label3);
    for (int id : kPageControls) {
        bool shown = false;
        for (int on : layout.shown)
            shown = shown || on == id;
        if (CWnd* w = GetDlgItem(id)) {
            w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
            // A hidden control is disabled too, so it cannot take the focus while its page is
            // away.
            w->EnableWindow(shown ? TRUE : FALSE);
        }
    }
}

void BoundConditionsDialog::OnTabChange(NMHDR*, LRESULT* result) {
    *result = 0;
    // TCN_SELCHANGE arrives after the selection has moved, so GetCurSel already gives the new
    // page.
    ShowPage(m_tab.GetCurSel());
}

// Runs whenever the scale edit loses the focus. The next page opens only if EnterFocus reports
// that Enter was the reason; a tap elsewhere leaves the page as it is.
void BoundConditionsDialog::OnScaleLeft() {
    if (m_scale.EnterFocus() == 0)
        return;
    ShowPage(1);
    // The focus moves after ShowPage, since the divisor edit is disabled until its page is shown.
    m_divisor.SetFocus();
}

void BoundConditionsDialog::OnFixedLeft() {
    if (m_fixed.EnterFocus() == 0)
        return;
    ShowPage(2);
    m_temperature.SetFocus();
}

// Sets both accuracy edits together. The fixed value of 20 is the shortest length JudgeSide
// reckons with, so the smallest tolerance is 20 / 2000 * 1000 = 10 with the flat preset and 20
// with the hilly one.
void BoundConditionsDialog::Preset(int divisor) {
    m_divisor.SetVal(divisor);
    m_fixed.SetVal(20);
}

// Leaves the part name alone, as it is not one of the conditions.
void BoundConditionsDialog::Fill(const BoundConditions& c) {
    m_meanElevation.SetVal(c.meanElevation);
    m_scale.SetVal(c.scaleFactor);
    m_divisor.SetVal(c.toleranceDivisor);
    m_fixed.SetVal(c.minimumLength);
    m_temperature.SetVal(c.standardTemperature);
    m_expansion.SetVal(c.expansionCoefficient);
    m_correction.SetVal(c.constantCorrection);
}

void BoundConditionsDialog::OnDefaults() {
    if (TMessageBox(u"条件を初期化します。\nよろしいですか？", u"確認", MB_OKCANCEL | MB_ICONEXCLAMATION) ==
        IDOK)
        Fill(BoundConditions{});
}

void BoundConditionsDialog::OnAccept() {
    const struct {
        CWnd& field;
        bool empty;
        const char16_t* message;
        int page;
    } checks[] = {
        {m_meanElevation, m_meanElevation.GetVal() >= kEmptyDouble, u"平均標高を入力してください", 0},
        {m_scale, m_scale.GetVal() >= kEmptyDouble, u"縮尺係数を入力してください", 0},
        {m_divisor, m_divisor.GetVal() == kEmptyInt, u"精度を入力してください", 1},
        {m_fixed, m_fixed.GetVal() == kEmptyInt, u"固定値を入力してください", 1},
        {m_temperature, m_temperature.GetVal() == kEmptyInt, u"標準温度を入力してください", 2},
        {m_expansion, m_expansion.GetVal() >= kEmptyDouble, u"膨張係数を入力してください", 2},
        {m_correction, m_correction.GetVal() >= kEmptyDouble, u"定数補正値を入力してください", 2},
    };
    // The first blank in page order stops the acceptance before anything is stored. Its page is
    // shown before the focus is set, because the field may be on a disabled page.
    for (const auto& c : checks) {
        if (!c.empty)
            continue;
        TMessageBox(c.message, u"入力エラー", MB_ICONHAND);
        ShowPage(c.page);
        c.field.SetFocus();
        return;
    }
    m_work.partName = m_name.GetVal().GetString();
    BoundConditions c;
    c.meanElevation = m_meanElevation.GetVal();
    c.scaleFactor = m_scale.GetVal();
    c.toleranceDivisor = m_divisor.GetVal();
    c.minimumLength = m_fixed.GetVal();
    c.standardTemperature = m_temperature.GetVal();
    c.expansionCoefficient = m_expansion.GetVal();
    c.constantCorrection = m_correction.GetVal();
    // A refused write has been reported; the conditions hold in memory and the program goes on.
    m_work.SaveConditions(c);
    // Called last: the callback from BoundProgram replaces this screen with the menu, so nothing
    // here should use the dialog's members afterwards.
    m_accepted();
}

} // namespace olza::boundobs
