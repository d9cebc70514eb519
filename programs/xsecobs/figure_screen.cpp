/*
 * Shows the computed cross section of a work record as a figure, with the data of the point picked
 * on it. OnInitDialog opens the figure window, draws the section and fills the pick table in the
 * same pass. A pick comes back as a command whose lParam is looked up in that table, and Show
 * writes the point found or empties the fields. The figure window lives from OnInitDialog to
 * OnDestroy.
 */
#include "programs/xsecobs/figure_screen.h"

#include "programs/xsecobs/xsecobs_resource.h"

#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "outside/beeper/beeper.h"
#include "outside/mathkit/mathkit.h"
#include "outside/resultwin/resultwin.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/cursor.h"

#include <algorithm>
#include <string>

namespace olza::xsecobs {

namespace {

// The two keys name the settings for digits and rounding method, so distances and heights can be
// shown differently.
std::u16string Number(double v, const char16_t* keta, const char16_t* hoho) {
    WCHAR out[128] = {};
    Calc_fmpr(v, 0, GetIntJkn(keta), GetIntJkn(hoho), out);
    return out;
}

// The search stops at N, so a field filled to its last character without a terminator is still
// read within its bounds.
template <size_t N>
std::u16string Text(const char16_t (&field)[N]) {
    return std::u16string(field, std::find(field, field + N, u'\0'));
}

} // namespace

BEGIN_MESSAGE_MAP(FigureScreen, TDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

FigureScreen::FigureScreen(int workRecord, CWnd* parent) : TDialog(IDD_XSEC_FIGURE, parent), m_work(workRecord) {}

BOOL FigureScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWNORMAL);
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Link processing and the cursor are changed only for the drawing; a return added before the
    // closing calls would have to restore both.
    TSLINKProcessEnable(0);
    const int16_t widthKind = OpenSectionFigure(GetSafeHwnd(), IDC_XSEC_FIG_AREA, IDC_XSEC_FIG_PICK);
    DrawComputedSection(m_work, -1, true, widthKind, &m_picks);
    Show(nullptr);
    TSLINKProcessEnable(1);
    SetCursor(previous);
    return TRUE;
}

// A null point empties every field. A section other than 0 or 1 gives an empty text, and the class
// is tested against 4 because it indexes the four names.
void FigureScreen::Show(const records::XsecConnPoint* p) {
    static const char16_t* const kClasses[] = {u"既知点", u"観測点", u"計算点", u"メモ展開点"};
    auto set = [this](int id, const std::u16string& text) { SetDlgItemText(id, text.c_str()); };
    set(IDC_XSEC_FIG_SECTION, !p ? u"" : p->section == 0 ? u"主断面" : p->section == 1 ? u"補助断面" : u"");
    set(IDC_XSEC_FIG_CLASS, p && p->pointClass < 4 ? kClasses[p->pointClass] : u"");
    set(IDC_XSEC_FIG_NAME, p ? Text(p->name) : u"");
    set(IDC_XSEC_FIG_CROSS, p ? Number(p->crossDistance, u"DisKeta", u"DisHoho") : u"");
    set(IDC_XSEC_FIG_GROUND, p ? Number(p->groundHeight, u"HigKeta", u"HigHoho") : u"");
    set(IDC_XSEC_FIG_MEMO, p ? Text(p->memo) : u"");
}

BOOL FigureScreen::PreTranslateMessage(MSG* msg) {
    // A tap on the figure empties the fields; a pick (reported after it) fills them again.
    if (msg->message == WM_LBUTTONDOWN &&
        (msg->hwnd == GetDlgItem(IDC_XSEC_FIG_AREA)->GetSafeHwnd() || msg->hwnd == KakWin_Wnd()))
        Show(nullptr);
    return TDialog::PreTranslateMessage(msg);
}

BOOL FigureScreen::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only the low word is compared, so a pick is taken whatever its notification code; its lParam
    // is the key for the pick table, not a window handle.
    if (LOWORD(wParam) != IDC_XSEC_FIG_PICK)
        return TDialog::OnCommand(wParam, lParam);
    SoundBeep(1, 0);
    Show(m_picks.Find(static_cast<int>(lParam)));
    return TRUE;
}

void FigureScreen::OnDestroy() {
    KakWin_Del();
    TDialog::OnDestroy();
}

} // namespace olza::xsecobs
