/*
 * Runs two modal list pickers over the current run held in the shared context. TpSearchDialog
 * gives each entry of the run's TPs a row, so a row number doubles as a TP index, and OK or New
 * makes such an index current before closing. While its figure box is checked, a newly selected
 * row goes through the Jdn_ service and its results are drawn by KakWin_; that step borrows the
 * current TP index and record slots, then puts the index back and reloads. TpPointListDialog
 * filters the run's points by TP and returns a row of the filtered list through the caller's
 * pointer.
 */
#include "programs/profobs/tp_pickers.h"

#include "programs/profobs/context.h"
#include "programs/profobs/profile_figure.h"
#include "programs/profobs/profobs_resource.h"
#include "programs/profobs/service_feed.h"
#include "programs/profobs/settings.h"
#include "programs/profobs/work_record.h"

#include "libs/formkit/column_width.h"
#include "libs/formkit/reports_held.h"
#include "libs/tslink/tslink.h"
#include "outside/profserv/profserv.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/cursor.h"
#include "platform/user/styles.h"

namespace olza::profobs {

using namespace records;

namespace {

struct Column {
    const char16_t* title;
    int format;
    int width;
};

// Shows the picker and makes its list with the four columns.
void StartList(TDialog& dialog, CListCtrl& list, const Column (&columns)[4]) {
    dialog.ShowWindow(SW_SHOWNORMAL);
    // Binds the list member to the dialog's control first, because the columns and the style below
    // are sent to that control.
    list.SubclassDlgItem(IDC_PROF_PICK_LIST, &dialog);
    for (int c = 0; c < 4; ++c)
        list.InsertColumn(c, columns[c].title, columns[c].format, formkit::ColumnWidth(columns[c].width));
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

// Gives -1 when nothing is selected, which callers test as row < 0.
int Selected(CListCtrl& list) {
    return list.GetSelectedCount() == 0 ? -1 : list.GetNextItem(-1, LVNI_SELECTED);
}

// kProfNoValue marks a missing distance and lies above real ones, so a value at or over it becomes
// blank text; 12.5 becomes 12.5000.
std::u16string Added(double v) {
    return v < kProfNoValue ? format(u"%.4f", v) : u"";
}

} // namespace

BEGIN_MESSAGE_MAP(TpSearchDialog, TDialog)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_PROF_PICK_LIST, OnItemChanged)
ON_NOTIFY(NM_DBLCLK, IDC_PROF_PICK_LIST, OnDoubleTap)
ON_BN_CLICKED(IDC_PROF_PICK_NEW, OnNew)
ON_BN_CLICKED(IDC_PROF_PICK_FIGURE_ON, OnFigureOn)
ON_WM_DESTROY()
END_MESSAGE_MAP()

TpSearchDialog::TpSearchDialog() : TDialog(IDD_PROF_TP_SEARCH) {}

BOOL TpSearchDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    const ProfObsContext& c = Context();
    formkit::ReportsHeld filling;
    static constexpr Column kColumns[4] = {{u"名称", LVCFMT_LEFT, 70},
                                           {u"追加距離", LVCFMT_RIGHT, 76},
                                           {u"設置", LVCFMT_CENTER, 34},
                                           {u"TP", LVCFMT_CENTER, 34}};
    StartList(*this, m_list, kColumns);
    const std::vector<ProfTpEntry>& tps = c.Run().tps;
    // Rows go in by index order, since DrawTp and OnOK take the row number as the TP index.
    for (size_t i = 0; i < tps.size(); ++i) {
        const ProfTpEntry& e = tps[i];
        const int row = static_cast<int>(i);
        m_list.InsertItem(row, ProfText(e.name).c_str());
        // A BM's distance is its single distance, never shown here.
        m_list.SetItemText(row, 1, e.type == kProfBackBm ? u"" : Added(e.distance).c_str());
        m_list.SetItemText(row, 2, e.method == kProfLevel ? u"LV" : u"TS");
        m_list.SetItemText(row, 3, e.type == kProfBackBm ? u"BM" : u"TP");
    }
    // A new TP would take index tps.size(), so the button is enabled only below kProfMaxTps.
    GetDlgItem(IDC_PROF_PICK_NEW)->EnableWindow(static_cast<int>(tps.size()) < kProfMaxTps);
    CheckDlgButton(IDC_PROF_PICK_FIGURE_ON, ProfReadKakuDsp() == 1 ? BST_CHECKED : BST_UNCHECKED);
    WriteCounter();
    ProfOpenFigure(GetSafeHwnd(), IDC_PROF_PICK_FIGURE, 0);
    KakWin_PntHanTtl(kProfPointKind, u"縦断点");
    KakWin_PntHanTtl(kProfChangeKind, u"変化点");
    // DrawTp picks a kind for each point but none for its lines, so it relies on this choice.
    KakWin_SelLinHan(kProfLineKind);
    return TRUE;
}

void TpSearchDialog::OnDestroy() {
    ProfCloseFigure();
    TDialog::OnDestroy();
}

// Feeds the row's records to the service as an outbound run, computes, and copies each result to
// the figure as a point joined to the one before.
void TpSearchDialog::DrawTp(int row) {
    ProfObsContext& c = Context();
    formkit::ReportsHeld busy;
    KakWin_DrwClr();
    Jdn_OpnLib(kProfOpen, u"SBM", 0.0, u"", 0.0);
    Jdn_OpnSokDat(kOutbound);
    // Records are read through the current TP index, so the row becomes current for the loop. A
    // return added before the restore at the end would leave the wrong TP current.
    const int current = ProfTpIndex(c);
    ProfSetTpIndex(c, row);
    ProfLoadTpRecords(c);
    for (int p = 0; p < static_cast<int>(c.records.size()); ++p) {
        ProfObsRecord r;
        if (ProfGetRecord(c, p, &r) != 0)
            continue;
        // Only the local copy changes; the stored record keeps its type.
        if (r.kind == kProfKindTp && r.type == kProfBackTp)
            r.type = kProfBackBm; // the TP alone: its backsight stands for the start
        ProfAddToService(r);
    }
    Jdn_ClsSokDat();
    Jdn_CalcSyubo(0, 0);
    Jdn_CalcSeika();
    int count = 0, unused = 0;
    Jdn_GetSeikaCnt(&count, &unused);
    for (int i = 0; i < count; ++i) {
        JdnSeika s;
        if (Jdn_GetSeika(i, &s) != 0)
            continue;
        // Figure points count from 1: result i = 2 becomes point 3, and the line joins points 2
        // and 3.
        KakWin_SelPntHan(s.change != 0 ? kProfChangeKind : kProfPointKind);
        KakWin_EntPnt(i + 1, i + 1, ProfText(s.name).c_str(), s.pileHeight, s.added);
        if (i > 0)
            KakWin_EntLin(i, i + 1);
    }
    Jdn_InitSyubo();
    Jdn_InitSeika();
    Jdn_ClsLib();
    KakWin_Drw(0);
    ProfSetTpIndex(c, current);
    // Rebuilds the slots of the restored TP from the store, which drops unwritten insertion slots
    // and resets lastType.
    ProfLoadTpRecords(c);
}

// With no row selected the counter shows the place a new TP would take: for 3 TPs it reads 4/3,
// and with the first row selected 1/3.
void TpSearchDialog::WriteCounter() {
    const int count = static_cast<int>(Context().Run().tps.size());
    const int row = Selected(m_list);
    SetDlgItemText(IDC_PROF_PICK_COUNT, format(u"%3d/%3d", (row < 0 ? count : row) + 1, count).c_str());
}

void TpSearchDialog::OnItemChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    WriteCounter();
    const int row = Selected(m_list);
    // The list reports the row losing the selection as well as the one gaining it, so m_drawn
    // keeps the same row from being computed twice.
    if (row >= 0 && row != m_drawn && IsDlgButtonChecked(IDC_PROF_PICK_FIGURE_ON) == BST_CHECKED) {
        m_drawn = row;
        DrawTp(row);
    }
}

void TpSearchDialog::OnDoubleTap(NMHDR*, LRESULT* result) {
    *result = 0;
    if (Selected(m_list) >= 0)
        OnOK();
}

void TpSearchDialog::OnNew() {
    ProfObsContext& c = Context();
    // One past the last entry stands for a TP not yet stored; ProfWriteRecord creates its node
    // with the first record.
    ProfSetTpIndex(c, static_cast<int>(c.Run().tps.size()));
    EndDialog(IDOK);
}

// Stores the choice only; drawing waits for the next change of selection.
void TpSearchDialog::OnFigureOn() {
    ProfWriteKakuDsp(IsDlgButtonChecked(IDC_PROF_PICK_FIGURE_ON) == BST_CHECKED ? 1 : 0);
}

void TpSearchDialog::OnOK() {
    const int row = Selected(m_list);
    if (row < 0) {
        TMessageBox(u"TP点を選択してください。", u"選択エラー", MB_ICONHAND);
        return;
    }
    ProfSetTpIndex(Context(), row);
    EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(TpPointListDialog, TDialog)
ON_NOTIFY(NM_DBLCLK, IDC_PROF_PICK_LIST, OnDoubleTap)
END_MESSAGE_MAP()

TpPointListDialog::TpPointListDialog(int* row) : TDialog(IDD_PROF_TP_LIST), m_row(row) {}

BOOL TpPointListDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    const ProfObsContext& c = Context();
    formkit::ReportsHeld filling;
    static constexpr Column kColumns[4] = {{u"名称", LVCFMT_LEFT, 66},
                                           {u"追加距離", LVCFMT_RIGHT, 72},
                                           {u"方法", LVCFMT_CENTER, 34},
                                           {u"種別", LVCFMT_CENTER, 48}};
    StartList(*this, m_list, kColumns);
    static constexpr const char16_t* kKinds[5] = {u"測点", u"変化点", u"線外点", u"ポール", u"到着ＢＭ"};
    int row = 0;
    // Rows count only the points that pass, so a row is not an index into points. With TPs 1, 0,
    // 1, 0 and current TP 1, the second and fourth points become rows 0 and 1.
    for (const ProfPointEntry& p : c.Run().points) {
        if (p.tp >= ProfTpIndex(c))
            continue;
        m_list.InsertItem(row, ProfText(p.name).c_str());
        const bool measured = p.type >= kProfStation && p.type <= kProfOffLine;
        m_list.SetItemText(row, 1, measured ? Added(p.added).c_str() : u"");
        m_list.SetItemText(row, 2, p.type == kProfPole ? u"PL" : p.method == kProfLevel ? u"LV" : u"TS");
        // kKinds follows the numeric order of the types from kProfStation; a type two above it
        // gives 線外点, and one outside the five leaves the cell blank.
        const int kind = p.type - kProfStation;
        m_list.SetItemText(row, 3, kind >= 0 && kind < 5 ? kKinds[kind] : u"");
        ++row;
    }
    // row now holds the number of rows, so -1 or a row beyond the list selects nothing.
    if (*m_row >= 0 && *m_row < row)
        m_list.SetItemState(*m_row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return TRUE;
}

void TpPointListDialog::OnDoubleTap(NMHDR*, LRESULT* result) {
    *result = 0;
    if (Selected(m_list) >= 0)
        OnOK();
}

// The caller's row is written only after a valid selection, so cancelling leaves it as it was.
void TpPointListDialog::OnOK() {
    const int row = Selected(m_list);
    if (row < 0) {
        TMessageBox(u"ＴＰ点を選択してください。", u"選択エラー", MB_ICONHAND);
        return;
    }
    *m_row = row;
    EndDialog(IDOK);
}

} // namespace olza::profobs
