/*
 * Feeds both runs into the profile service, has it compute the profile of the current run and
 * draws the resulting entries as points joined by lines. Opening the dialog borrows the shared
 * Context(): the run, the TP positions and the loaded records are put back once the feed is done.
 * The computed entries stay in the service while the dialog is open, because ShowEntry reads them
 * from there at each pick; OnDestroy then closes figure and service.
 */
#include "programs/profobs/figure_screen.h"

#include "programs/profobs/context.h"
#include "programs/profobs/profile_figure.h"
#include "programs/profobs/profobs_resource.h"
#include "programs/profobs/service_feed.h"
#include "programs/profobs/work_record.h"

#include "libs/formkit/reports_held.h"
#include "outside/beeper/beeper.h"
#include "outside/profserv/profserv.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::profobs {

BEGIN_MESSAGE_MAP(FigureDialog, TDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

FigureDialog::FigureDialog() : TDialog(IDD_PROF_FIGURE) {}

BOOL FigureDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWNORMAL);
    formkit::ReportsHeld busy;
    ProfObsContext& c = Context();
    m_run = c.run;
    // Feeding walks both runs; the observation screen below goes on with its own TP.
    const int outboundTp = c.runs[0].tpIndex, returnTp = c.runs[1].tpIndex;
    ProfOpenService(c);
    ProfOpenFigure(GetSafeHwnd(), IDC_PROF_FIG_AREA, IDC_PROF_FIG_PICK);
    KakWin_PntHanTtl(kProfPointKind, u"縦断点");
    KakWin_PntHanTtl(kProfChangeKind, u"変化点");
    KakWin_SelLinHan(kProfLineKind);
    ProfFeedRun(c, kOutbound);
    ProfFeedRun(c, kReturn);
    c.runs[0].tpIndex = outboundTp;
    c.runs[1].tpIndex = returnTp;
    c.run = m_run;
    // Loads for the current run and TP, so both must be restored first; otherwise the observation
    // screen would go on with another TP's records.
    ProfLoadTpRecords(c);
    Jdn_CalcSyubo(0, 1);
    int count = 0;
    Jdn_GetSyuboCnt(m_run, &count);
    int shown = 0, previous = 0;
    // Entries without an added distance are not drawn but keep their number, so that a pick leads
    // back to the right entry. With entries 0, 1 and 2 and no distance in 1, points 1 and 3 are
    // drawn, counted as 1 and 2, and joined by one line. Numbers start at 1, which leaves 0 in
    // previous to mean that nothing is drawn yet.
    for (int i = 0; i < count; ++i) {
        JdnSyubo e;
        if (Jdn_GetSyubo(m_run, i, &e) != 0 || !records::ProfHasValue(e.added))
            continue;
        KakWin_SelPntHan(e.type == records::kProfChange ? kProfChangeKind : kProfPointKind);
        KakWin_EntPnt(i + 1, ++shown, ProfText(e.name).c_str(), e.pileHeight, e.added);
        if (previous != 0)
            KakWin_EntLin(previous, i + 1);
        previous = i + 1;
    }
    KakWin_Drw(0);
    ShowEntry(-1);
    return TRUE;
}

// Entry -1 is refused by the service: the fields are emptied.
void FigureDialog::ShowEntry(int index) {
    JdnSyubo e;
    const bool found = Jdn_GetSyubo(m_run, index, &e) == 0;
    // The small addition lifts values that binary rounding left just under a half step:
    // 12.34449999999 prints as 12.345, not 12.344.
    auto value = [&](const char16_t* f, double v) {
        return found && records::ProfHasValue(v) ? format(f, v + 0.0000001) : std::u16string();
    };
    SetDlgItemText(IDC_PROF_FIG_ADDED, value(u"%.4lf", e.added).c_str());
    SetDlgItemText(IDC_PROF_FIG_NAME, found ? ProfText(e.name).c_str() : u"");
    SetDlgItemText(IDC_PROF_FIG_PILE, value(u"%.3lf", e.pileHeight).c_str());
    SetDlgItemText(IDC_PROF_FIG_GROUND, value(u"%.3lf", e.ground).c_str());
}

BOOL FigureDialog::PreTranslateMessage(MSG* msg) {
    // A tap on the figure empties the fields; a pick (posted by the figure after it) fills them.
    if (msg->message == WM_LBUTTONDOWN && msg->hwnd != nullptr &&
        (msg->hwnd == KakWin_Wnd() || msg->hwnd == ::GetDlgItem(GetSafeHwnd(), IDC_PROF_FIG_AREA)))
        ShowEntry(-1);
    return TDialog::PreTranslateMessage(msg);
}

// The pick comes as a command with the point number in lParam, one more than the entry index
// ShowEntry takes.
BOOL FigureDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) != IDC_PROF_FIG_PICK)
        return TDialog::OnCommand(wParam, lParam);
    ShowEntry(-1);
    SoundBeep(1, 0);
    ShowEntry(static_cast<int>(lParam) - 1);
    return TRUE;
}

void FigureDialog::OnDestroy() {
    ProfCloseFigure();
    Jdn_InitSyubo();
    Jdn_ClsLib();
    Context().run = m_run;
    TDialog::OnDestroy();
}

} // namespace olza::profobs
