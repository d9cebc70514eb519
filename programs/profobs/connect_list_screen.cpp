/*
 * Reads the stored connection results once, when the dialog opens, and puts each readable one both
 * in the figure and in the list. The figure and the list are tied by number: a result's index plus
 * one is its point number, and a pick reported by the figure is turned back into a row. The figure
 * is opened before anything is drawn in it and closed when the window is destroyed.
 */
#include "programs/profobs/connect_list_screen.h"

#include "programs/profobs/context.h"
#include "programs/profobs/profile_figure.h"
#include "programs/profobs/profobs_resource.h"
#include "programs/profobs/work_record.h"

#include "libs/formkit/column_width.h"
#include "libs/formkit/list_handlers.h"
#include "libs/formkit/reports_held.h"
#include "libs/prefstore/prefstore.h"
#include "outside/beeper/beeper.h"
#include "outside/mathkit/mathkit.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/styles.h"

namespace olza::profobs {

namespace {

std::u16string Formatted(double v, int digits, int method) {
    WCHAR out[64] = {};
    Calc_fmpr(v, 0, digits, method, out);
    return out;
}

} // namespace

BEGIN_MESSAGE_MAP(ConnectListDialog, TDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

ConnectListDialog::ConnectListDialog() : TDialog(IDD_PROF_CONNECT_LIST) {}

BOOL ConnectListDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWNORMAL);
    // Lives until the method returns, so it covers the reading of the results as well as the
    // drawing.
    formkit::ReportsHeld busy;
    // Heights share one pair of digits and method, the added distance has its own; both pairs go
    // unchanged to Formatted.
    const int higKeta = GetIntJkn(u"HigKeta"), higHoho = GetIntJkn(u"HigHoho");
    const int disKeta = GetIntJkn(u"DisKeta"), disHoho = GetIntJkn(u"DisHoho");
    m_list.SubclassDlgItem(IDC_PROF_CONNECT_LIST, this);
    struct Column {
        const char16_t* title;
        int format;
        int width;
    };
    static constexpr Column kColumns[6] = {{u"Seq", LVCFMT_LEFT, 30},       {u"名称", LVCFMT_LEFT, 66},
                                           {u"追加距離", LVCFMT_RIGHT, 66}, {u"地盤高", LVCFMT_RIGHT, 66},
                                           {u"杭標高", LVCFMT_RIGHT, 66},   {u"区分", LVCFMT_CENTER, 54}};
    for (int i = 0; i < 6; ++i)
        m_list.InsertColumn(i, kColumns[i].title, kColumns[i].format,
                            formkit::ColumnWidth(kColumns[i].width));
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);

    ProfOpenFigure(GetSafeHwnd(), IDC_PROF_CONNECT_FIGURE, IDC_PROF_FIG_PICK);
    KakWin_PntHanTtl(kProfPointKind, u"縦断点");
    KakWin_SelPntHan(kProfPointKind);
    KakWin_FigStt(1, kProfLineKind);
    const ProfObsContext& c = Context();
    records::ProfConnPoint previous;
    for (int i = 0; i < static_cast<int>(c.results.size()); ++i) {
        records::ProfConnPoint p;
        if (ProfGetConnPoint(c, i, &p) != 0)
            continue;
        const std::u16string name = ProfText(p.name);
        // Result 4 is entered as point 5, and OnCommand takes 1 off to get row 4 again, so both
        // places must change together. The ground height is passed before the added distance, here
        // and in the line below.
        KakWin_EntPnt(i + 1, i + 1, name.c_str(), p.ground, p.added);
        // Joins this point to the one before it; the first has no predecessor, so 3 readable
        // points give 2 lines.
        if (i > 0)
            KakWin_FigMdlLin(p.ground, p.added, previous.ground, previous.added);
        previous = p;
        m_list.InsertItem(i, format(u"%3d", i + 1).c_str());
        m_list.SetItemText(i, 1, name.c_str());
        m_list.SetItemText(i, 2, Formatted(p.added, disKeta, disHoho).c_str());
        m_list.SetItemText(i, 3, Formatted(p.ground, higKeta, higHoho).c_str());
        m_list.SetItemText(i, 4, Formatted(p.pileHeight, higKeta, higHoho).c_str());
        m_list.SetItemText(i, 5, p.kind != 0 ? u"変化点" : u"測点");
    }
    KakWin_FigEnd();
    KakWin_Drw(0);
    return TRUE;
}

BOOL ConnectListDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Other commands go on to the base class, while a pick is used up here.
    if (LOWORD(wParam) != IDC_PROF_FIG_PICK)
        return TDialog::OnCommand(wParam, lParam);
    SoundBeep(1, 0);
    formkit::ListShowRow(m_list.GetSafeHwnd(), static_cast<int>(lParam) - 1);
    return TRUE;
}

void ConnectListDialog::OnDestroy() {
    // The figure was opened on this window's handle, so it is closed before the base class handles
    // the destruction.
    ProfCloseFigure();
    TDialog::OnDestroy();
}

} // namespace olza::profobs
