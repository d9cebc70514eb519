#include "programs/profobs/tp_pickers.h"

#include "programs/profobs/busy.h"
#include "programs/profobs/context.h"
#include "programs/profobs/profobs_resource.h"
#include "programs/profobs/settings.h"

#include "libs/tslink/tslink.h"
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
    list.SubclassDlgItem(IDC_PROF_PICK_LIST, &dialog);
    for (int c = 0; c < 4; ++c)
        list.InsertColumn(c, columns[c].title, columns[c].format, columns[c].width);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

int Selected(CListCtrl& list) {
    return list.GetSelectedCount() == 0 ? -1 : list.GetNextItem(-1, LVNI_SELECTED);
}

std::u16string Added(double v) {
    return v < kProfNoValue ? format(u"%.4f", v) : u"";
}

} // namespace

BEGIN_MESSAGE_MAP(TpSearchDialog, TDialog)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_PROF_PICK_LIST, OnItemChanged)
ON_NOTIFY(NM_DBLCLK, IDC_PROF_PICK_LIST, OnDoubleTap)
ON_BN_CLICKED(IDC_PROF_PICK_NEW, OnNew)
ON_BN_CLICKED(IDC_PROF_PICK_FIGURE_ON, OnFigureOn)
END_MESSAGE_MAP()

TpSearchDialog::TpSearchDialog() : TDialog(IDD_PROF_TP_SEARCH) {}

BOOL TpSearchDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    const ProfObsContext& c = Context();
    ProfBusy filling;
    static constexpr Column kColumns[4] = {{u"名称", LVCFMT_LEFT, 70},
                                           {u"追加距離", LVCFMT_RIGHT, 76},
                                           {u"設置", LVCFMT_CENTER, 34},
                                           {u"TP", LVCFMT_CENTER, 34}};
    StartList(*this, m_list, kColumns);
    const std::vector<ProfTpEntry>& tps = c.Run().tps;
    for (size_t i = 0; i < tps.size(); ++i) {
        const ProfTpEntry& e = tps[i];
        const int row = static_cast<int>(i);
        m_list.InsertItem(row, ProfText(e.name).c_str());
        // A BM's distance is its single distance, never shown here.
        m_list.SetItemText(row, 1, e.type == kProfBackBm ? u"" : Added(e.distance).c_str());
        m_list.SetItemText(row, 2, e.method == kProfLevel ? u"LV" : u"TS");
        m_list.SetItemText(row, 3, e.type == kProfBackBm ? u"BM" : u"TP");
    }
    GetDlgItem(IDC_PROF_PICK_NEW)->EnableWindow(static_cast<int>(tps.size()) < kProfMaxTps);
    CheckDlgButton(IDC_PROF_PICK_FIGURE_ON, ProfReadKakuDsp() == 1 ? BST_CHECKED : BST_UNCHECKED);
    WriteCounter();
    return TRUE;
}

void TpSearchDialog::WriteCounter() {
    const int count = static_cast<int>(Context().Run().tps.size());
    const int row = Selected(m_list);
    SetDlgItemText(IDC_PROF_PICK_COUNT, format(u"%3d/%3d", (row < 0 ? count : row) + 1, count).c_str());
}

// The confirmation figure of the selected TP comes with the profile service.
void TpSearchDialog::OnItemChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    WriteCounter();
}

void TpSearchDialog::OnDoubleTap(NMHDR*, LRESULT* result) {
    *result = 0;
    if (Selected(m_list) >= 0)
        OnOK();
}

void TpSearchDialog::OnNew() {
    ProfObsContext& c = Context();
    ProfSetTpIndex(c, static_cast<int>(c.Run().tps.size()));
    EndDialog(IDOK);
}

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
    ProfBusy filling;
    static constexpr Column kColumns[4] = {{u"名称", LVCFMT_LEFT, 66},
                                           {u"追加距離", LVCFMT_RIGHT, 72},
                                           {u"方法", LVCFMT_CENTER, 34},
                                           {u"種別", LVCFMT_CENTER, 48}};
    StartList(*this, m_list, kColumns);
    static constexpr const char16_t* kKinds[5] = {u"測点", u"変化点", u"線外点", u"ポール", u"到着ＢＭ"};
    int row = 0;
    for (const ProfPointEntry& p : c.Run().points) {
        if (p.tp >= ProfTpIndex(c))
            continue;
        m_list.InsertItem(row, ProfText(p.name).c_str());
        const bool measured = p.type >= kProfStation && p.type <= kProfOffLine;
        m_list.SetItemText(row, 1, measured ? Added(p.added).c_str() : u"");
        m_list.SetItemText(row, 2, p.type == kProfPole ? u"PL" : p.method == kProfLevel ? u"LV" : u"TS");
        const int kind = p.type - kProfStation;
        m_list.SetItemText(row, 3, kind >= 0 && kind < 5 ? kKinds[kind] : u"");
        ++row;
    }
    if (*m_row >= 0 && *m_row < row)
        m_list.SetItemState(*m_row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return TRUE;
}

void TpPointListDialog::OnDoubleTap(NMHDR*, LRESULT* result) {
    *result = 0;
    if (Selected(m_list) >= 0)
        OnOK();
}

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
