/*
 * Runs the two modal pick lists on a common base class. OnInitDialog sets up the columns and
 * starts a timer; the timer fills the rows, and from then on each selection updates the chosen
 * index and the counter, and in the set-up list also the figure when it is switched on. OK, a
 * double tap or the new button ends the dialog with that index, which the Run functions hand to
 * the caller. The lists read the open work record through Program(), so it has to be open with its
 * set-up selected before the point list runs.
 */
#include "programs/xsecobs/search_screens.h"

#include "programs/xsecobs/program.h"
#include "programs/xsecobs/screen_base.h"
#include "programs/xsecobs/section_figure.h"
#include "programs/xsecobs/xsecobs_resource.h"

#include "libs/formkit/list_handlers.h"
#include "libs/formkit/tdialog.h"
#include "libs/prefstore/prefstore.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/list_ctrl.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/wait_cursor.h"
#include "platform/user/controls/button.h"
#include "platform/user/styles.h"

#include <algorithm>
#include <string>
#include <vector>

namespace olza::xsecobs {

using namespace records;

namespace {

// The sample is never shown; its width in the list's font, plus 8, becomes the column width.
struct Column {
    const char16_t* title;
    const char16_t* sample;
};

constexpr UINT_PTR kFillTimer = 1;

// The modal list both searches are: columns sized by their sample texts, a row per entry with
// its index as item data, OK returning the selected row's index. The rows are filled on a timer
// once the screen shows, under the wait cursor.
class PickList : public TDialog {
public:
    PickList(UINT id, CWnd* parent, int given) : TDialog(id, parent), m_chosen(given) {}
    int chosen() const { return m_chosen; }

protected:
    // Called at the end of a derived OnInitDialog, since it needs the list control to exist.
    // Filling waits for the timer so that the dialog can appear first.
    void Start(const std::vector<Column>& columns, UINT fillMs) {
        m_list.SubclassDlgItem(IDC_XSEC_PICK_LIST, this);
        for (size_t c = 0; c < columns.size(); ++c)
            m_list.InsertColumn(static_cast<int>(c), columns[c].title, LVCFMT_LEFT,
                                m_list.GetStringWidth(columns[c].sample) + 8);
        m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        SetTimer(kFillTimer, fillMs, nullptr);
    }
    void OnTimer(UINT_PTR id) {
        if (id != kFillTimer || m_filled)
            return;
        // The timer is stopped before the rows are read, so the fill happens once. m_filled turns
        // true between Fill and Filled: selections made by AddRow are ignored, and Filled then
        // brings the display up to date.
        KillTimer(kFillTimer);
        {
            CWaitCursor wait;
            formkit::ReportsHeld filling;
            Fill();
        }
        m_filled = true;
        Filled();
    }
    // The rows; then what follows them once filled.
    virtual void Fill() = 0;
    virtual void Filled() = 0;
    // The texts go in column order and need at least one entry. The index travels as item data
    // because a row number is not an index: point 1 sits in row 0, and skipped records widen the
    // gap.
    void AddRow(int index, const std::vector<std::u16string>& texts) {
        const int row = m_list.GetItemCount();
        m_list.InsertItem(row, texts[0].c_str());
        for (size_t c = 1; c < texts.size(); ++c)
            m_list.SetItemText(row, static_cast<int>(c), texts[c].c_str());
        m_list.SetItemData(row, static_cast<DWORD_PTR>(index));
        if (index == m_chosen)
            formkit::ListShowRow(m_list.GetSafeHwnd(), row);
    }
    // Returns the record index behind the selected row, or -1 when nothing is selected.
    int SelectedIndex() {
        const int row = m_list.GetSelectedCount() == 0 ? -1 : m_list.GetNextItem(-1, LVNI_SELECTED);
        return row < 0 ? -1 : static_cast<int>(m_list.GetItemData(row));
    }
    void OnOK() override {
        const int index = SelectedIndex();
        // Without a selection the dialog stays open, even if m_chosen still holds the index it was
        // given.
        if (index < 0) {
            TMessageBox(u"データを選択してください。", u"選択エラー", MB_ICONHAND);
            return;
        }
        m_chosen = index;
        TDialog::OnOK();
    }
    // A row tapped: the chosen index; a double tap: OK.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        const NMHDR* h = reinterpret_cast<const NMHDR*>(lParam);
        if (h->idFrom == IDC_XSEC_PICK_LIST && h->code == LVN_ITEMCHANGED && m_filled) {
            // The notification also arrives when a row loses its selection. The index is then -1
            // and the last chosen one is kept.
            if (const int index = SelectedIndex(); index >= 0) {
                m_chosen = index;
                OnChosen();
            }
        } else if (h->idFrom == IDC_XSEC_PICK_LIST && h->code == NM_DBLCLK) {
            OnOK();
        }
        return TDialog::OnNotify(wParam, lParam, result);
    }
    virtual void OnChosen() = 0;
    // Ends with IDOK directly, bypassing OnOK, because the new index has no row that could be
    // selected.
    void OnNew(int next) {
        m_chosen = next;
        EndDialog(IDOK);
    }
    DECLARE_MESSAGE_MAP()

protected:
    CListCtrl m_list;
    int m_chosen;
    bool m_filled = false; // rows selected while filling are the given index
};

BEGIN_MESSAGE_MAP(PickList, TDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

class TpSearch : public PickList {
public:
    TpSearch(CWnd* parent, int given) : PickList(IDD_XSEC_TP_SEARCH, parent, given) {}

    BOOL OnInitDialog() override {
        PickList::OnInitDialog();
        ShowWindow(SW_SHOWNORMAL);
        WCHAR text[260] = {};
        // A setting that cannot be read, or any text other than "1", leaves the figure off.
        const bool figure = GetAppJkn(kXsecProgram, u"KakuDsp", text) == 0 && std::u16string(text) == u"1";
        CheckDlgButton(IDC_XSEC_PICK_FIGURE_ON, figure ? BST_CHECKED : BST_UNCHECKED);
        // The figure has to exist before the timer can fire, as Filled may already draw into it.
        m_widthKind = OpenSectionFigure(GetSafeHwnd(), IDC_XSEC_FIG_AREA, IDC_XSEC_FIG_PICK);
        // 新規ＴＰ is judged at once, so that a tap before the rows cannot pass the limit.
        GetDlgItem(IDC_XSEC_PICK_NEW)->EnableWindow(Program().work.SetupCount() <= 99);
        Start({{u"Seq", u"99999999"}, {u"設置方法", u"9999999999999"}, {u"設置点名", u"999999999999"}}, 60);
        return TRUE;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        switch (LOWORD(wParam)) {
        case IDC_XSEC_PICK_NEW:
            // Set-ups count from 0, so the count is the next free index: with 4 stored, the new
            // one is 4.
            OnNew(Program().work.SetupCount());
            return TRUE;
        case IDC_XSEC_PICK_FIGURE_ON:
            // Stores the choice at once; the figure itself is next drawn when a row is chosen.
            SetAppJkn(kXsecProgram, u"KakuDsp", IsDlgButtonChecked(IDC_XSEC_PICK_FIGURE_ON) ? u"1" : u"0");
            return TRUE;
        default:
            return PickList::OnCommand(wParam, lParam);
        }
    }
    void Fill() override {
        const XsecWork& w = Program().work;
        for (int i = 0; i < w.SetupCount(); ++i) {
            const XsecSetupEntry* e = w.Setup(i);
            const char16_t* method = e->method == kXsecTsDirect     ? u"ＴＳ直接設置"
                                     : e->method == kXsecTsIndirect ? u"ＴＳ間接設置"
                                                                    : u"レベル設置";
            AddRow(i, {format(u"%3d", i + 1), method, XsecText(e->name, 8)});
        }
    }
    // Shows the counter and, if switched on, the figure for the index given by the caller, whose
    // selection during filling was ignored.
    void Filled() override { OnChosen(); }
    void OnChosen() override {
        Counter();
        if (IsDlgButtonChecked(IDC_XSEC_PICK_FIGURE_ON))
            Draw();
    }
    void OnDestroy() {
        // The figure is removed while the screen it is linked to is still handling its own
        // destruction.
        KakWin_Del();
        PickList::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()

private:
    void Counter() {
        // The 0-based index is shown from 1: index 2 of 7 set-ups reads 3/7, matching the Seq
        // column.
        SetDlgItemText(IDC_XSEC_COUNTER,
                       format(u"%3d/%3d", m_chosen + 1, Program().work.SetupCount()).c_str());
    }
    void Draw() {
        CWaitCursor wait;
        formkit::ReportsHeld drawing;
        DrawComputedSection(Program().work.workNo(), m_chosen, false, m_widthKind, &m_picks);
    }

    int16_t m_widthKind = 0;
    PickTable m_picks;
};

BEGIN_MESSAGE_MAP(TpSearch, PickList)
ON_WM_DESTROY()
END_MESSAGE_MAP()

class PointSearch : public PickList {
public:
    PointSearch(CWnd* parent, int given) : PickList(IDD_XSEC_POINT_SEARCH, parent, given) {}

    BOOL OnInitDialog() override {
        PickList::OnInitDialog();
        ShowWindow(SW_SHOWNORMAL);
        // 新規観測点 is judged at once, so that a tap before the rows cannot pass the limit.
        GetDlgItem(IDC_XSEC_PICK_NEW)->EnableWindow(Program().work.PointCount() <= kXsecMaxPoints);
        Start({{u"Seq", u"9999999"}, {u"方法", u"999999999"}, {u"点名", u"999999999"}, {u"左右", u"999999"}},
              30);
        return TRUE;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == IDC_XSEC_PICK_NEW) {
            OnNew(Program().work.PointCount());
            return TRUE;
        }
        return PickList::OnCommand(wParam, lParam);
    }
    void Fill() override {
        const XsecWork& w = Program().work;
        // Slot 0 holds the set-up itself, so points start at 1 and are shown without an offset.
        for (int i = 1; i < w.PointCount(); ++i) {
            XsecObsRecord r;
            // Slots inserted but not yet written are left out, as are unreadable ones: for those
            // ReadPoint returns nonzero and fills in defaults, which must not be listed as stored
            // points.
            if (w.SlotKind(i) != kSlotObs || w.ReadPoint(i, &r) != 0)
                continue;
            const char16_t* method = r.method == kXsecTsObs      ? u"ＴＳ"
                                     : r.method == kXsecLevelObs ? u"レベル"
                                                                 : u"ポール";
            AddRow(i, {format(u"%3d", i), method, XsecText(r.tpName, 7), r.side == 1 ? u"右" : u"左"});
        }
    }
    void Filled() override { Counter(); }
    void OnChosen() override { Counter(); }

private:
    void Counter() {
        // The total leaves out the set-up in slot 0: with a set-up and 5 points PointCount is 6
        // and the counter ends in 5.
        SetDlgItemText(IDC_XSEC_COUNTER,
                       format(u"%3d/%3d", m_chosen, Program().work.PointCount() - 1).c_str());
    }
};

} // namespace

// On cancel *index keeps the caller's value.
bool RunTpSearch(CWnd* parent, int* index) {
    TpSearch dialog(parent, *index);
    if (dialog.DoModal() != IDOK)
        return false;
    *index = dialog.chosen();
    return true;
}

bool RunPointSearch(CWnd* parent, int* index) {
    PointSearch dialog(parent, *index);
    if (dialog.DoModal() != IDOK)
        return false;
    *index = dialog.chosen();
    return true;
}

} // namespace olza::xsecobs
