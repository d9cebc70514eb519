/*
 * Shows the observation settings on three child pages under a tab control and writes them back
 * when OK is pressed. The pages are created once and then only shown or hidden, so entries on a
 * hidden page survive until OnOK reads all three. Checked and Check translate between radio
 * buttons and stored indexes and rely on consecutive control ids. The common page loads and saves
 * itself, while the dialog does both for the other two.
 */
#include "programs/fixobs/conditions_dialog.h"

#include "programs/fixobs/conditions_resource.h"
#include "programs/fixobs/settings.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/controls/button.h"

#include <algorithm>

namespace olza::fixobs {

namespace {

// The checked one of consecutive radio buttons, as an index from `first`.
int Checked(const CWnd& page, int first, int count) {
    // With three buttons and the last one checked the result is 2; with none checked it is 0, the
    // same as for the first.
    for (int i = 0; i < count; ++i)
        if (page.IsDlgButtonChecked(first + i) == BST_CHECKED)
            return i;
    return 0;
}

// The index is clamped so that a stored value out of range still checks a button: with two
// buttons, 5 becomes 1 and -1 becomes 0.
void Check(CWnd& page, int first, int count, int index) {
    page.CheckRadioButton(first, first + count - 1, first + std::clamp(index, 0, count - 1));
}

} // namespace

BEGIN_MESSAGE_MAP(ConditionsCommonPage, CDialog)
ON_BN_CLICKED(IDC_FIX_SCALE_ON, OnScale)
ON_BN_CLICKED(IDC_FIX_PROJ_ON, OnProjection)
END_MESSAGE_MAP()

ConditionsCommonPage::ConditionsCommonPage() : CDialog(IDD_FIX_JOKEN0) {}

BOOL ConditionsCommonPage::OnInitDialog() {
    CDialog::OnInitDialog();
    Check(*this, IDC_FIX_FACE1, 2, FixFaceCountIndex());
    Check(*this, IDC_FIX_DIST1, 2, FixDistanceCountIndex());
    Check(*this, IDC_FIX_ZERO_SET, 2, FixBacksightSetting());
    // These starting values are neutral: a factor of 1 and an elevation of 0 correct nothing.
    double scale = 1, elevation = 0;
    const int scaleOn = FixGetScale(&scale), projectionOn = FixGetProjection(&elevation);
    CheckDlgButton(IDC_FIX_SCALE_ON, scaleOn != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FIX_PROJ_ON, projectionOn != 0 ? BST_CHECKED : BST_UNCHECKED);
    m_scale.Link(this, IDC_FIX_SCALE, scale, 0.8, 1.2, 6, 1);
    m_elevation.Link(this, IDC_FIX_ELEVATION, elevation, -9999.999, 9999.999, 3, 4);
    // The fields follow their check boxes and can be enabled only after Link has tied them to
    // their controls.
    m_scale.EnableWindow(scaleOn != 0);
    m_elevation.EnableWindow(projectionOn != 0);
    return TRUE;
}

// Switching the correction off puts the factor back to 1.0; switching it on again does not bring
// the former value back.
void ConditionsCommonPage::OnScale() {
    const bool on = IsDlgButtonChecked(IDC_FIX_SCALE_ON) == BST_CHECKED;
    m_scale.EnableWindow(on);
    if (!on)
        m_scale.SetVal(1.0);
}

void ConditionsCommonPage::OnProjection() {
    const bool on = IsDlgButtonChecked(IDC_FIX_PROJ_ON) == BST_CHECKED;
    m_elevation.EnableWindow(on);
    if (!on)
        m_elevation.SetVal(0.0);
}

// The two values are written even while their boxes are off. A correction already off when the
// page opened keeps the value it was loaded with, and one switched off here gives 1.0 or 0.0.
void ConditionsCommonPage::Save() {
    FixWriteConditions(Checked(*this, IDC_FIX_FACE1, 2), Checked(*this, IDC_FIX_DIST1, 2),
                       Checked(*this, IDC_FIX_ZERO_SET, 2),
                       IsDlgButtonChecked(IDC_FIX_SCALE_ON) == BST_CHECKED, m_scale.GetVal(),
                       IsDlgButtonChecked(IDC_FIX_PROJ_ON) == BST_CHECKED, m_elevation.GetVal());
}

BEGIN_MESSAGE_MAP(ConditionsDialog, TDialog)
ON_NOTIFY(TCN_SELCHANGE, IDC_FIX_COND_TAB, OnTabChange)
ON_WM_DESTROY()
END_MESSAGE_MAP()

ConditionsDialog::ConditionsDialog()
    : TDialog(IDD_FIX_CONDITIONS), m_auto(IDD_FIX_JOKEN2), m_faceRight(IDD_FIX_JOKEN1) {}

BOOL ConditionsDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    // Over the whole work area, as the screen it opens from.
    ShowWindow(SW_SHOWNORMAL);
    CWnd* frame = GetDlgItem(IDC_FIX_COND_FRAME);
    // Creating the common page runs its OnInitDialog, which fills it. The other two are plain
    // dialogs, so they are filled below, once their controls exist.
    m_common.Create(IDD_FIX_JOKEN0, frame);
    m_auto.Create(IDD_FIX_JOKEN2, frame);
    m_faceRight.Create(IDD_FIX_JOKEN1, frame);
    Check(m_auto, IDC_FIX_TEJUN0, 2, FixAutoTejun());
    Check(m_auto, IDC_FIX_JUNBAN0, 3, FixAutoJunban());
    Check(m_faceRight, IDC_FIX_HANGAWA_FULL, 2, FixHangawaAutoMode());
    m_faceRight.CheckDlgButton(IDC_FIX_HANGAWA_MSG, FixHangawaMsgFlg() != 0 ? BST_CHECKED : BST_UNCHECKED);
    m_tab.SubclassDlgItem(IDC_FIX_COND_TAB, this);
    // The tab positions must match the page numbers in ShowPage.
    m_tab.InsertItem(0, u"共通設定");
    m_tab.InsertItem(1, u"自動観測");
    m_tab.InsertItem(2, u"反側観測");
    m_tab.SetCurSel(0);
    // SetCurSel sends no TCN_SELCHANGE, so the first page has to be shown explicitly.
    ShowPage(0);
    return TRUE;
}

void ConditionsDialog::ShowPage(int tab) {
    // The selected tab is drawn highlighted, so that the page shown is plain at a glance.
    for (int i = 0; i < 3; ++i)
        m_tab.HighlightItem(i, i == tab);
    m_common.ShowWindow(tab == 0 ? SW_SHOW : SW_HIDE);
    m_auto.ShowWindow(tab == 1 ? SW_SHOW : SW_HIDE);
    m_faceRight.ShowWindow(tab == 2 ? SW_SHOW : SW_HIDE);
}

void ConditionsDialog::OnTabChange(NMHDR*, LRESULT* result) {
    *result = 0;
    ShowPage(m_tab.GetCurSel());
}

// The settings are read from the page controls, so this must be done before the base class closes
// the dialog and the page windows go.
void ConditionsDialog::OnOK() {
    m_common.Save();
    FixWriteHangawa(Checked(m_faceRight, IDC_FIX_HANGAWA_FULL, 2),
                    m_faceRight.IsDlgButtonChecked(IDC_FIX_HANGAWA_MSG) == BST_CHECKED ? 1 : 0);
    FixWriteAuto(Checked(m_auto, IDC_FIX_TEJUN0, 2), Checked(m_auto, IDC_FIX_JUNBAN0, 3));
    TDialog::OnOK();
}

// The page objects are members and outlive this call; only their windows are destroyed here.
void ConditionsDialog::OnDestroy() {
    m_common.DestroyWindow();
    m_auto.DestroyWindow();
    m_faceRight.DestroyWindow();
    TDialog::OnDestroy();
}

} // namespace olza::fixobs
