/*
 * Runs a modeless window in which a target point is entered and guidance to it is started and
 * stopped; the distances it shows come from outside through ShowValues. m_guiding ties the methods
 * together: it decides which controls are enabled, what the OK button does and whether Show pauses
 * the link. Starting, stopping, picking and closing are posted to the owner as codes. Closing just
 * hides the window, so the same object can be shown again.
 */
#include "programs/kinobs/guidance_dialog.h"

#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/program.h"

#include "programs/gnss-common/point_helpers.h"

#include "libs/pointstore/pointstore.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"

namespace olza::kinobs {

namespace {

constexpr int kValueIds[] = {IDC_GUIDE_DX, IDC_GUIDE_DY, IDC_GUIDE_REST, IDC_GUIDE_WORD};

} // namespace

BEGIN_MESSAGE_MAP(GuidanceDialog, TDialog)
ON_EN_KILLFOCUS(IDC_GUIDE_NO, OnTargetLeft)
ON_EN_KILLFOCUS(IDC_GUIDE_NAME, OnTargetLeft)
ON_BN_CLICKED(IDC_GUIDE_INPUT, OnTargetInput)
ON_BN_CLICKED(IDC_GUIDE_PICK, OnPickTarget)
ON_BN_CLICKED(IDC_GUIDE_DIAGRAM, OnShowDiagram)
END_MESSAGE_MAP()

GuidanceDialog::GuidanceDialog() : TDialog(IDD_GUIDANCE) {}

bool GuidanceDialog::CreateFor(CWnd* owner) {
    m_owner = owner;
    return Create(IDD_GUIDANCE, owner) != FALSE;
}

BOOL GuidanceDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_title.SubclassDlgItem(IDC_GUIDE_TITLE, this);
    m_title.SetState(2);
    LinkEdits(m_no, IDC_GUIDE_NO, m_name, IDC_GUIDE_NAME);
    EnableFor(false);
    return TRUE;
}

// Posted rather than sent: the call returns before the owner handles the code, and codes posted in
// a row arrive in that order. Without an owner nothing happens.
void GuidanceDialog::Post(int code, LPARAM value) {
    if (m_owner)
        ::PostMessage(m_owner->GetSafeHwnd(), kWmGuideNotify, static_cast<WPARAM>(code), value);
}

// The SWP flags make the zero place and size ignored, so just the z-order changes. Running
// guidance is left unpaused, since it needs the link.
void GuidanceDialog::Show() {
    ::SetWindowPos(GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(SW_SHOW);
    m_no.SetFocusPnonm();
    if (!m_guiding)
        Link().pauseWin(1);
}

void GuidanceDialog::SetTarget(int32_t number) {
    m_no.SetPno(number);
    // A number set from code doesn't wait for an edit to lose the focus, so the coordinates are
    // refreshed here and not left to OnTargetLeft.
    ShowTargetXY();
}

void GuidanceDialog::ShowTargetXY() {
    std::u16string name;
    double x = 0, y = 0;
    const int number = m_no.GetPno();
    // The empty number is ruled out before the lookup. When the lookup fails both fields are
    // cleared, so the last point's coordinates don't stay beside a new number.
    const bool known = number != kNoValue && gnsscommon::GetPointXY(number, &name, &x, &y) == 0;
    SetDlgItemText(IDC_GUIDE_X, known ? format(u"%.3f", x).c_str() : u"");
    SetDlgItemText(IDC_GUIDE_Y, known ? format(u"%.3f", y).c_str() : u"");
}

void GuidanceDialog::ShowValues(double dx, double dy, double remaining, const std::u16string& word) {
    SetDlgItemText(IDC_GUIDE_DX, format(u"%.3f", dx).c_str());
    SetDlgItemText(IDC_GUIDE_DY, format(u"%.3f", dy).c_str());
    SetDlgItemText(IDC_GUIDE_REST, format(u"%.3fm", remaining).c_str());
    SetDlgItemText(IDC_GUIDE_WORD, word.c_str());
}

void GuidanceDialog::OnTargetLeft() {
    ShowTargetXY();
}

// A missing target number: the message under the title and the focus on the number.
bool GuidanceDialog::TargetMissing(const char16_t* title) {
    // An empty field and any number below 1 count as missing: 0 brings the message, 1 passes.
    const int number = m_no.GetPno();
    if (number != kNoValue && number >= 1)
        return false;
    ShowBox(GetSafeHwnd(), u"誘導点No/名称を入力してください。", title, MB_ICONEXCLAMATION);
    m_no.SetFocusPnonm();
    return true;
}

void GuidanceDialog::OnTargetInput() {
    if (TargetMissing(u"確認"))
        return;
    JZaInput(m_no.GetPno(), m_name.GetPnm().GetString(), 0);
    ShowTargetXY();
}

// The target is locked while guidance runs, and the diagram can be opened only then.
void GuidanceDialog::EnableFor(bool guiding) {
    for (int id : {IDC_GUIDE_NO, IDC_GUIDE_NAME, IDC_GUIDE_INPUT, IDC_GUIDE_PICK})
        GetDlgItem(id)->EnableWindow(guiding ? FALSE : TRUE);
    GetDlgItem(IDC_GUIDE_DIAGRAM)->EnableWindow(guiding ? TRUE : FALSE);
    SetDlgItemText(IDOK, guiding ? u"誘導完了" : u"誘導開始");
}

// One button toggles guidance, and the base class's OnOK is not called, so the window stays open.
// A start needs a target number and a point with plane coordinates; both early returns leave
// m_guiding false and the owner untold.
void GuidanceDialog::OnOK() {
    if (!m_guiding) {
        if (TargetMissing(u"確認"))
            return;
        if (!gnsscommon::PointHasXY(m_no.GetPno())) {
            ShowBox(GetSafeHwnd(), u"誘導点の座標を登録してください。", u"確認", MB_ICONEXCLAMATION);
            m_no.SetFocusPnonm();
            return;
        }
        m_guiding = true;
        EnableFor(true);
        Post(2, m_no.GetPno());
        for (int id : kValueIds)
            SetDlgItemText(id, u"");
        // Show or the last stop paused the link; guidance needs it running.
        Link().pauseWin(0);
        return;
    }
    m_guiding = false;
    EnableFor(false);
    Post(3, 0);
    Link().pauseWin(1);
}

void GuidanceDialog::OnPickTarget() {
    Post(1, 0);
    ShowWindow(SW_HIDE);
}

void GuidanceDialog::OnShowDiagram() {
    Post(4, 0);
    ShowWindow(SW_HIDE);
}

// When guidance is running the owner gets 3 before 0, so it learns of the stop before the closing.
// Unlike a stop through OnOK, this leaves the link running, as the window no longer needs it
// paused.
void GuidanceDialog::OnCancel() {
    if (m_guiding) {
        m_guiding = false;
        EnableFor(false);
        Post(3, 0);
    }
    Link().pauseWin(0);
    Post(0, 0);
    ShowWindow(SW_HIDE);
}

} // namespace olza::kinobs
