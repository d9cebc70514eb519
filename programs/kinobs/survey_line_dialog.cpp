/*
 * Edits the survey line held in Settings().line through a window that is created once and then
 * shown and hidden. OnOK checks the entries, copies them into the settings and posts code 0 to the
 * owner. The pick buttons hide the window and post 1 or 2; the owner can then fill in the point
 * with SetStart or SetEnd and call ShowAgain. Nothing is written to the preference store here.
 */
#include "programs/kinobs/survey_line_dialog.h"

#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"

#include "programs/gnss-common/point_helpers.h"

#include "libs/pointstore/pointstore.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"

namespace olza::kinobs {

namespace {

// Stands for an empty width edit; it lies far above the 999.99 given to LinkEdit, so no real width
// can be taken for it.
constexpr double kNoWidth = 1.0e9;

// The GNSS window waits behind a box or the coordinate input, as it does on every rover page.
template <typename Modal>
void WithGnssPaused(Modal&& modal) {
    Link().pauseWin(1);
    modal();
    Link().pauseWin(0);
}

} // namespace

BEGIN_MESSAGE_MAP(SurveyLineDialog, TDialog)
ON_BN_CLICKED(IDC_LINE_START_INPUT, OnStartInput)
ON_BN_CLICKED(IDC_LINE_END_INPUT, OnEndInput)
ON_BN_CLICKED(IDC_LINE_PICK_START, OnPickStart)
ON_BN_CLICKED(IDC_LINE_PICK_END, OnPickEnd)
END_MESSAGE_MAP()

SurveyLineDialog::SurveyLineDialog() : TDialog(IDD_SURVEY_LINE) {}

bool SurveyLineDialog::CreateFor(CWnd* owner) {
    m_owner = owner;
    return Create(IDD_SURVEY_LINE, owner) != FALSE;
}

BOOL SurveyLineDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkEdits(m_startNo, IDC_LINE_START_NO, m_startName, IDC_LINE_START_NAME);
    LinkEdits(m_endNo, IDC_LINE_END_NO, m_endName, IDC_LINE_END_NAME);
    LinkEdit(m_left, IDC_LINE_LEFT, kNoWidth, 0.01, 999.99, 2, 3);
    LinkEdit(m_right, IDC_LINE_RIGHT, kNoWidth, 0.01, 999.99, 2, 3);
    ShowValues();
    // Set apart from ShowValues, which OnCancel also calls; after a cancel the box is put right by
    // ShowAgain(false).
    CheckDlgButton(IDC_LINE_ON, Settings().line.on ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

// The stored values into the controls (a number of 0 or less shows empty).
void SurveyLineDialog::ShowValues() {
    const SurveyLine& line = Settings().line;
    m_startNo.SetPno(line.start > 0 ? line.start : kNoValue);
    m_endNo.SetPno(line.end > 0 ? line.end : kNoValue);
    m_left.SetVal(line.left > 0 ? line.left : kNoWidth);
    m_right.SetVal(line.right > 0 ? line.right : kNoWidth);
    CheckDlgButton(IDC_LINE_UPWARD, line.upward ? BST_CHECKED : BST_UNCHECKED);
}

// After a pick the box may hold a choice not yet accepted with OK, so it must not be reset from
// the settings.
void SurveyLineDialog::ShowAgain(bool afterPick) {
    if (!afterPick)
        CheckDlgButton(IDC_LINE_ON, Settings().line.on ? BST_CHECKED : BST_UNCHECKED);
    ::SetWindowPos(GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(SW_SHOW);
}

void SurveyLineDialog::SetStart(int32_t number) {
    m_startNo.SetPno(number);
}

void SurveyLineDialog::SetEnd(int32_t number) {
    m_endNo.SetPno(number);
}

// Opens the coordinate input for the point in the fields; without a usable number it shows
// `missing` and puts the focus back there.
void SurveyLineDialog::PointInput(TEditPno& number, TEditPnm& name, const char16_t* missing) {
    const int n = number.GetPno();
    if (n == kNoValue || n < 1) {
        WithGnssPaused([&] { ShowBox(GetSafeHwnd(), missing, u"確認", MB_ICONEXCLAMATION); });
        number.SetFocusPnonm();
        return;
    }
    WithGnssPaused([&] { JZaInput(n, name.GetPnm().GetString(), 0); });
}

void SurveyLineDialog::OnStartInput() {
    PointInput(m_startNo, m_startName, u"始点No/名称を入力してください。");
}

void SurveyLineDialog::OnEndInput() {
    PointInput(m_endNo, m_endName, u"終点No/名称を入力してください。");
}

// The message is posted, not sent, so the owner acts on it after this handler has returned and the
// window is hidden.
void SurveyLineDialog::Pick(int code) {
    ShowWindow(SW_HIDE);
    if (m_owner)
        ::PostMessage(m_owner->GetSafeHwnd(), kWmLineNotify, static_cast<WPARAM>(code), 0);
}

void SurveyLineDialog::OnPickStart() {
    Pick(1);
}

void SurveyLineDialog::OnPickEnd() {
    Pick(2);
}

// The base OnOK is not called, because the window is only hidden and used again.
void SurveyLineDialog::OnOK() {
    const bool on = IsDlgButtonChecked(IDC_LINE_ON) == BST_CHECKED;
    const int start = m_startNo.GetPno(), end = m_endNo.GetPno();
    // Only a line that is switched on has to be complete. Both numbers are checked before any
    // coordinates, and the first failure wins: a start without coordinates and an empty end give
    // the message about the end.
    if (on) {
        const char16_t* refusal = nullptr;
        TEditPno* focus = &m_startNo;
        if (start == kNoValue || start < 1) {
            refusal = u"始点を入力してください。";
        } else if (end == kNoValue || end < 1) {
            refusal = u"終点を入力してください。";
            focus = &m_endNo;
        } else if (!gnsscommon::PointHasXY(start)) {
            refusal = u"始点座標を入力してください。";
        } else if (!gnsscommon::PointHasXY(end)) {
            refusal = u"終点座標を入力してください。";
            focus = &m_endNo;
        }
        if (refusal) {
            WithGnssPaused([&] { ShowBox(GetSafeHwnd(), refusal, u"入力エラー", MB_ICONHAND); });
            focus->SetFocusPnonm();
            return;
        }
    }
    // Reached only when nothing was refused, so a refusal leaves the old line whole. A line
    // switched off still keeps its points and widths for later.
    SurveyLine& line = Settings().line;
    line.on = on;
    line.start = start == kNoValue ? 0 : start;
    line.end = end == kNoValue ? 0 : end;
    const double left = m_left.GetVal(), right = m_right.GetVal();
    // An empty width is stored as 0, which ShowValues turns back into an empty edit.
    line.left = left >= kNoWidth ? 0 : left;
    line.right = right >= kNoWidth ? 0 : right;
    line.upward = IsDlgButtonChecked(IDC_LINE_UPWARD) == BST_CHECKED ? 1 : 0;
    Pick(0);
}

// Puts the stored values back now, so that the next showing does not start from abandoned entries.
// The owner is not told.
void SurveyLineDialog::OnCancel() {
    ShowValues();
    ShowWindow(SW_HIDE);
}

} // namespace olza::kinobs
