/*
 * Lists the data sets that suit the current mode and starts the chosen work: observing, showing
 * results, or recomputing and registering coordinates. OnOK notes the chosen number in the shared
 * state before anything else starts, since the next step takes its data set from there. Observing
 * needs more decisions, which Observe makes from the kind of data and from whether the station
 * setup can be reused.
 */
#include "programs/fixobs/select_screen.h"

#include "programs/fixobs/data_select.h"
#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/program.h"
#include "programs/fixobs/register_dialog.h"
#include "programs/fixobs/work_record.h"

#include "libs/formkit/column_width.h"
#include "libs/formkit/list_handlers.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::fixobs {

BEGIN_MESSAGE_MAP(SelectScreen, TDialog)
ON_NOTIFY(NM_DBLCLK, IDC_FIX_SEARCH_LIST, OnDoubleTap)
END_MESSAGE_MAP()

SelectScreen::SelectScreen() : TDialog(IDD_FIX_SELECT) {}

BOOL SelectScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    const int mode = State().mode;
    static constexpr const char16_t* kPrompts[] = {
        u"点検を行うデータを選択してください。", u"点検結果を表示するデータを選択してください。",
        u"観測座標を再計算するデータを選択してください。", u"観測座標を登録するデータを選択してください。"};
    // Modes 2 to 5 map to prompts 0 to 3, so mode 4 shows the third one; another mode gets an
    // empty prompt instead of an index outside the table.
    SetDlgItemText(IDC_FIX_PROMPT, mode >= 2 && mode <= 5 ? kPrompts[mode - 2] : u"");
    m_list.SubclassDlgItem(IDC_FIX_SEARCH_LIST, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    static constexpr const char16_t* kHeads[] = {u"  No ", u" 名称          ", u" データ種類    ",
                                                 u" 点検基準No"};
    for (int c = 0; c < 4; ++c) {
        m_list.InsertColumn(c, kHeads[c], c == 3 ? LVCFMT_RIGHT : LVCFMT_LEFT, 0);
        m_list.SetColumnWidth(c, m_list.GetStringWidth(kHeads[c]) + 12);
    }
    {
        const formkit::ReportsHeld held;
        for (const FixDataRow& d : FixEligibleData(mode)) {
            const int row = m_list.InsertItem(m_list.GetItemCount(), format(u"%5d", d.number).c_str());
            // The number is also kept as item data, so OnOK reads it from there and does not
            // depend on the formatted text.
            m_list.SetItemData(row, static_cast<DWORD_PTR>(d.number));
            m_list.SetItemText(row, 1, d.name.c_str());
            m_list.SetItemText(row, 2, d.title.c_str());
            // A reference number of 0 means there is none, and the cell stays blank.
            if (d.ref != 0)
                m_list.SetItemText(row, 3, format(u"%5d", d.ref).c_str());
        }
    }
    // A work record's name (its date by default) is wider than the blanks its header keeps.
    formkit::FitColumnsToWords(m_list.GetSafeHwnd());
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void SelectScreen::OnDoubleTap(NMHDR* notify, LRESULT* result) {
    formkit::ListDblClkOk(GetSafeHwnd(), notify, result);
}

void SelectScreen::OnCancel() {
    FixSwitchScreen(IDD_FIX_MENU);
}

void SelectScreen::OnOK() {
    const int row = formkit::ListSelectedRow(m_list.GetSafeHwnd());
    if (row < 0) {
        TMessageBox(u"データを選択してください。", u"確認", MB_ICONHAND);
        return;
    }
    FixState& s = State();
    const int number = static_cast<int>(m_list.GetItemData(row));
    FixDataSummary d;
    // Needed for the kind of the data set, which Observe branches on; it is separate from the
    // program mode in s.mode.
    FixSummarizeData(number, &d);
    s.selectedData = number;
    switch (s.mode) {
    case 2:
        Observe(d.mode);
        return;
    case 3:
        FixSwitchScreen(IDD_FIX_RESULTS);
        return;
    case 4:
    case 5: {
        const char16_t* ask = s.mode == 4 ? u"観測座標の再計算を開始します。\nよろしいですか？"
                                          : u"観測座標を座標データ領域に\n登録します。\nよろしいですか？";
        // Declining leaves this screen open with the list as it was, so another data set can be
        // chosen.
        if (TMessageBox(ask, u"確認", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        RegisterDialog progress(this);
        // Runs until the progress dialog closes. Its result is not looked at: finished, cancelled
        // or failed, the menu comes next.
        progress.DoModal();
        FixSwitchScreen(IDD_FIX_MENU);
        return;
    }
    default:
        return;
    }
}

// Picks the screen that observing starts from. A station set up afresh goes to the station screen,
// a reused one straight to the automatic observation, and a reused one with too few observing
// conditions to the backsight.
void SelectScreen::Observe(int dataMode) {
    FixState& s = State();
    // Reference data taken from the coordinate list: the station is set up afresh.
    if (dataMode != 0 && dataMode != 2) {
        FixSwitchScreen(IDD_FIX_STATION);
        return;
    }
    if (TMessageBox(u"選択されたデータの器械設置情報を\nそのまま利用しますか？", u"確認",
                    MB_YESNO | MB_ICONQUESTION) != IDYES) {
        // Loads the chosen set's header first, so that the station screen opens after its values
        // are in the state.
        FixLoadSelHeader(s);
        FixSwitchScreen(IDD_FIX_STATION);
        return;
    }
    BeginWaitCursor();
    const int header = FixCopyHeader(s);
    // A positive header result is a failure and the points are not copied. With -1 they still are,
    // because the work goes on from the backsight.
    const int points = header > 0 ? 0 : FixCopyPoints(s);
    EndWaitCursor();
    // Failures are handled before the -1 case, so a header of -1 with a failed point copy returns
    // to the menu and not to the backsight.
    if (header > 0 || points < 0) {
        FixSwitchScreen(IDD_FIX_MENU);
        return;
    }
    if (header == -1) {
        TMessageBox(u"選択されたデータの観測条件が、\n現在設定されている観測条件より\n少ない為、そのまま利用"
                    u"できません。\n"
                    u"後視点観測を行ってください。",
                    u"確認", MB_ICONHAND);
        FixLoadSelHeader(s);
        FixSwitchScreen(IDD_FIX_BACKSIGHT);
        return;
    }
    FixSwitchScreen(IDD_FIX_AUTO);
}

} // namespace olza::fixobs
