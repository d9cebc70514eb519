/*
 * Collects points sighted by hand into a list and lets FixSightChain observe them one after the
 * other. OnInstrumentEvent posts a sighting in mode 0; in the other modes it starts the distance
 * of a semi-automatic point, and during a run it passes the remaining codes on to the chain. The
 * chain calls back through FixChainView: PostStep posts its next step to this window, and OnStep
 * hands it back while mode 2 lasts. Entry i of m_chain.entries is row i of both lists, so adding
 * and deleting must change all three together. m_mode decides what the buttons do, and SetMode
 * makes the screen show it.
 */
#include "programs/fixobs/sequence_screen.h"

#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/program.h"
#include "programs/fixobs/reductions.h"
#include "programs/fixobs/settings.h"
#include "programs/fixobs/target_history.h"
#include "programs/fixobs/work_record.h"

#include "common/shell_messages.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/commctrl/progress.h"
#include "platform/user/queue.h"
#include "programs/fixobs/no_value.h"

#include <algorithm>
#include <array>

namespace olza::fixobs {

namespace {

// The chain's steps, posted by the screen to itself.
constexpr UINT kFixSighting = kFixRecordStep;
constexpr UINT kFixChainStep = kFixStopAuto;

// The texts go to buttons 0, 2, 3 and 5 and to the phase line, in this order. An empty text blanks
// a button without disabling it, so the handlers test m_mode themselves.
struct ModeTexts {
    const char16_t* back;
    const char16_t* turn;
    const char16_t* remove;
    const char16_t* go;
    const char16_t* phase;
};
// Indexed by m_mode: 0 is sighting by hand, 1 ready to start, 2 running, 3 paused. The order of
// the rows is therefore fixed by the numbers used in OnGo and OnBack.
constexpr std::array<ModeTexts, 4> kModes{{
    {u"戻る", u"旋回", u"削除", u"本観測へ", u"仮観測"},
    {u"戻る", u"旋回", u"", u"開始", u"本観測"},
    {u"中止", u"", u"", u"停止", u"自動観測中"},
    {u"戻る", u"旋回", u"", u"再開", u"本観測"},
}};

// A null result means there is no mark for the state; RowChanged then shows the state's number.
const char16_t* Mark(uint8_t state) {
    switch (state) {
    case records::kFixStatusNone:
        return u"未";
    case records::kFixStatusLeft:
        return u"正";
    case records::kFixStatusComplete:
        return u"済";
    case records::kFixStatusFailed:
        return u"×";
    default:
        return nullptr;
    }
}

std::u16string Name(int number) {
    std::u16string name;
    FixPointName(number, &name);
    FixTrimRight(&name);
    return name;
}

} // namespace

BEGIN_MESSAGE_MAP(SequenceScreen, TDialog)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_MESSAGE(kFixSighting, OnSighting)
ON_MESSAGE(kFixChainStep, OnStep)
ON_BN_CLICKED(IDC_FIX_BUTTON0, OnBack)
ON_BN_CLICKED(IDC_FIX_BUTTON1, OnStopDist)
ON_BN_CLICKED(IDC_FIX_BUTTON2, OnTurn)
ON_BN_CLICKED(IDC_FIX_BUTTON3, OnDelete)
ON_BN_CLICKED(IDC_FIX_BUTTON4, OnStopDist)
ON_BN_CLICKED(IDC_FIX_BUTTON5, OnGo)
ON_NOTIFY(NM_CLICK, IDC_FIX_MAIN_LIST, OnMainClick)
ON_NOTIFY(NM_DBLCLK, IDC_FIX_MAIN_LIST, OnMainDoubleClick)
ON_WM_DESTROY()
END_MESSAGE_MAP()

SequenceScreen::SequenceScreen() : TDialog(IDD_FIX_SEQUENCE) {}

BOOL SequenceScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    SetDlgItemText(IDC_FIX_TITLE, State().modeTitle.c_str());
    ShowWindow(SW_SHOWNORMAL);
    LinkCombo(m_target, IDC_FIX_TARGET_H, kNone, -9.9999, 99.9999, 4, 2);
    FixLoadTargetHistory(m_target);
    m_target.SetVal(State().flags.fs);
    LinkEdits(m_no, IDC_FIX_POINT_NO, m_name, IDC_FIX_POINT_NAME);
    int number = 0;
    std::u16string name;
    // FixNextPoint gives 0 when no next number is stored; the field then stays empty and the
    // surveyor has to fill it in before the first sighting.
    FixNextPoint(&number, &name);
    if (number > 0)
        m_no.SetPnonm(number, name.c_str());
    m_sights.SubclassDlgItem(IDC_FIX_SEARCH_LIST, this);
    m_sights.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    const char16_t* heads[] = {u"",         u"   No ",        u"   名称      ",
                               u" 目標高 ", u"    水平角   ", u"    鉛直角   "};
    for (int c = 0; c < 6; ++c) {
        m_sights.InsertColumn(c, heads[c], c == 2 ? LVCFMT_LEFT : LVCFMT_RIGHT, 0);
        // Column 0 is given no width, and the texts go into columns 1 to 5. The other widths are
        // measured from the headings plus 12 pixels, so the blanks inside a heading set how wide
        // its column becomes.
        m_sights.SetColumnWidth(c, c == 0 ? 0 : m_sights.GetStringWidth(heads[c]) + 12);
    }
    m_main.SubclassDlgItem(IDC_FIX_MAIN_LIST, this);
    m_main.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // The state images, 48 pixels wide with red as the transparent colour, show the method of each
    // row; ShowMethod picks image 1 or 2.
    if (m_states.Create(IDB_FIX_AUTO_STATES, 48, 1, RGB(255, 0, 0)))
        m_main.SetImageList(&m_states, LVSIL_STATE);
    const char16_t* mainHeads[] = {u" 自動 ", u"状況", u"  No  ", u"   名称      "};
    const int formats[] = {LVCFMT_CENTER, LVCFMT_CENTER, LVCFMT_RIGHT, LVCFMT_LEFT};
    for (int c = 0; c < 4; ++c) {
        m_main.InsertColumn(c, mainHeads[c], formats[c], 0);
        m_main.SetColumnWidth(c, m_main.GetStringWidth(mainHeads[c]) + 12);
    }
    // A placeholder range; OnGo replaces it by the number of planned faces once the chain has
    // counted them.
    SendDlgItemMessage(IDC_FIX_PROGRESS_BAR, PBM_SETRANGE32, 0, 100);
    SendDlgItemMessage(IDC_FIX_PROGRESS_BAR, PBM_SETSTEP, 1, 0);
    ShowCount();
    SetMode(0);
    m_no.SetFocusPnonm();
    return TRUE;
}

// Brings texts and visible controls into line with the mode, which must be 0 to 3 because it
// indexes kModes unchecked. It rewrites the phase line, so a caller with a text of its own has to
// set that afterwards. It neither starts nor stops the chain.
void SequenceScreen::SetMode(int mode) {
    m_mode = mode;
    const ModeTexts& t = kModes[static_cast<size_t>(mode)];
    SetDlgItemText(IDC_FIX_BUTTON0, t.back);
    SetDlgItemText(IDC_FIX_BUTTON2, t.turn);
    SetDlgItemText(IDC_FIX_BUTTON3, t.remove);
    SetDlgItemText(IDC_FIX_BUTTON5, t.go);
    SetDlgItemText(IDC_FIX_PHASE, t.phase);
    const bool sighting = mode == 0;
    for (int id : {IDC_FIX_SEARCH_LIST, IDC_FIX_SIGHT_COUNT, 1074, IDC_FIX_SIGHT_LABEL, IDC_FIX_TARGET_H,
                   IDC_FIX_POINT_NO, IDC_FIX_POINT_NAME})
        GetDlgItem(id)->ShowWindow(sighting ? SW_SHOW : SW_HIDE);
    for (int id : {IDC_FIX_MAIN_LIST, IDC_FIX_PROGRESS_BAR, IDC_FIX_POSITION})
        GetDlgItem(id)->ShowWindow(sighting ? SW_HIDE : SW_SHOW);
    // Turn leaves its automatic or semi-automatic notice here during a run; a change of mode takes
    // it away.
    TSLINKSetFace2String(u"");
}

void SequenceScreen::ShowCount() {
    SetDlgItemText(IDC_FIX_SIGHT_COUNT,
                   format(u"登録：%d点", static_cast<int>(m_chain.entries.size())).c_str());
}

void SequenceScreen::SelectRow(CListCtrl& list, int row) {
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(row, FALSE);
}

void SequenceScreen::ShowMethod(int row) {
    const bool semi = m_chain.entries[static_cast<size_t>(row)].semi;
    // State images count from 1, since 0 means no image. The index sits in bits 12 to 15 of the
    // item state, so a semi-automatic row gets 2 << 12, that is 0x2000.
    m_main.SetItemState(row, INDEXTOSTATEIMAGEMASK(semi ? 2 : 1), LVIS_STATEIMAGEMASK);
}

// Takes the current direction as a new entry. The checks come first and return without changing
// anything, so a refused sighting leaves the next point number and both lists as they were.
LRESULT SequenceScreen::OnSighting(WPARAM, LPARAM) {
    FixState& s = State();
    // Stored points and listed ones are added up against the limit, because the run appends a
    // record for a new entry.
    if (FixPointCount(s) + static_cast<int>(m_chain.entries.size()) >= records::kFixMaxPoints) {
        TMessageBox(u"制限点数を超えるため\n登録できません。", u"エラー", MB_ICONHAND);
        return 0;
    }
    if (m_target.IsNull()) {
        TMessageBox(u"目標高を入力してください。", u"入力エラー", MB_ICONHAND);
        m_target.SetFocus();
        return 0;
    }
    if (m_no.IsNull() || m_no.GetPno() == 999999999) {
        TMessageBox(u"視準点を指示してください。", u"入力エラー", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return 0;
    }
    TSLINKPlaySound(1);
    m_no.PutPnonm();
    const int number = m_no.GetPno();
    CString name = m_name.GetPnm();
    // Moves the shared next number on before FixNextPoint reads it below, so that the number
    // proposed for the following sighting is not the one just used.
    FixAdvanceNextPoint(number, name.GetString());
    FixSightEntry e;
    e.pointNo = number;
    e.targetHeight = m_target.GetVal();
    // Both angles are kept in degrees, minutes and seconds, the vertical one as a zenith angle.
    // Whoever turns to them goes back through FixDmsToSec, and for the vertical through
    // TSLINKXchgV0Dir as well.
    e.horizontal = FixToDms(TSLINKGetDistData(14));
    e.vertical = FixToDms(FixToZenith(TSLINKGetDistData(15)));
    m_chain.entries.push_back(e);
    const int row = static_cast<int>(m_chain.entries.size()) - 1;
    m_sights.InsertItem(row, u"");
    m_sights.SetItemText(row, 1, format(u"%ld", static_cast<long>(number)).c_str());
    m_sights.SetItemText(row, 2, Name(number).c_str());
    m_sights.SetItemText(row, 3, FixFmtHeight(e.targetHeight, 8).c_str());
    m_sights.SetItemText(row, 4, FixFmtAngle(e.horizontal).c_str());
    m_sights.SetItemText(row, 5, FixFmtAngle(e.vertical).c_str());
    SelectRow(m_sights, row);
    // The row number is the same as in m_sights; the run and the turn button rely on it to find
    // the entry.
    m_main.InsertItem(row, u"");
    ShowMethod(row);
    m_main.SetItemText(row, 1, Mark(e.state));
    m_main.SetItemText(row, 2, format(u"%ld", static_cast<long>(number)).c_str());
    m_main.SetItemText(row, 3, Name(number).c_str());
    int next = 0;
    std::u16string nextName;
    FixNextPoint(&next, &nextName);
    if (next > 0)
        m_no.SetPnonm(next, nextName.c_str());
    ShowCount();
    return 0;
}

LRESULT SequenceScreen::OnStep(WPARAM step, LPARAM) {
    // A step can still be in the queue when the run is paused or broken off; outside mode 2 it is
    // dropped.
    if (m_mode == 2)
        m_chain.Step(static_cast<int>(step));
    return 0;
}

// Posting instead of calling lets the current step return first, and gives button presses and
// instrument events a chance to come in between two steps.
void SequenceScreen::PostStep(int step) {
    PostMessage(kFixChainStep, static_cast<WPARAM>(step), 0);
}

void SequenceScreen::RowChanged(int entry) {
    const char16_t* mark = Mark(m_chain.entries[static_cast<size_t>(entry)].state);
    const std::u16string other = format(u"%d", m_chain.entries[static_cast<size_t>(entry)].state);
    m_main.SetItemText(entry, 1, mark != nullptr ? mark : other.c_str());
    m_main.RedrawItems(entry, entry);
    SelectRow(m_main, entry);
}

void SequenceScreen::ProgressChanged() {
    // The count is in faces, not points: 3 of 12 shows as "[  3/ 12]". The bar takes the same
    // number, its range having been set to the planned total.
    SetDlgItemText(IDC_FIX_POSITION, format(u"[%3d/%3d]", m_chain.progress, m_chain.planned).c_str());
    SendDlgItemMessage(IDC_FIX_PROGRESS_BAR, PBM_SETPOS, static_cast<WPARAM>(m_chain.progress), 0);
}

void SequenceScreen::Handling(int entry, const char16_t* label) {
    SetDlgItemText(IDC_FIX_PHASE, label);
    SelectRow(m_main, entry);
}

void SequenceScreen::Finished() {
    // SetMode comes first because it writes the phase text of mode 1, which the count then
    // replaces: 9 complete entries out of 10 read "  9/ 10".
    SetMode(1);
    SetDlgItemText(IDC_FIX_PHASE, format(u"観測完了：%3d/%3d点", m_chain.CompleteCount(),
                                         static_cast<int>(m_chain.entries.size()))
                                      .c_str());
}

void SequenceScreen::OnStopDist() {
    TSLINKStopDist();
}

// Steps back by mode: sighting leaves for the entry screen, a run is broken off after a question,
// and the ready and paused modes return to sighting with the entries kept.
void SequenceScreen::OnBack() {
    TSLINKStopDist();
    if (m_mode == 0) {
        // An empty list counts as done, since all_of is true for no elements, so the screen is
        // left without a question.
        const bool done =
            std::all_of(m_chain.entries.begin(), m_chain.entries.end(),
                        [](const FixSightEntry& e) { return e.state == records::kFixStatusComplete; });
        if (done ||
            TMessageBox(
                u"本観測が完了していない点があります。\n未完了の点を破棄して終了します。\nよろしいですか？",
                u"確認", MB_YESNO | MB_ICONQUESTION) == IDYES)
            FixSwitchScreen(IDD_FIX_ENTRY);
        return;
    }
    if (m_mode == 2) {
        // Mode 0 first, so that events while the question is open do not continue the run.
        m_chain.running = false;
        SetMode(0);
        // Not abandoned: the run stands ready, and 開始 goes on with the points still to observe.
        if (TMessageBox(u"自動観測を中止します。\nよろしいですか？", u"確認", MB_YESNO | MB_ICONQUESTION) !=
            IDYES)
            SetMode(1);
        return;
    }
    SetMode(0);
}

void SequenceScreen::OnTurn() {
    TSLINKStopDist();
    if (m_mode == 2)
        return;
    // The selection is taken from the list that the mode shows; the row found is the entry's index
    // in either case.
    CListCtrl& list = m_mode == 0 ? m_sights : m_main;
    const int row = list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        TMessageBox(u"データを選択してください。", u"確認", MB_ICONHAND);
    } else {
        const FixSightEntry& e = m_chain.entries[static_cast<size_t>(row)];
        TSLINKRotateAngle(FixDmsToSec(e.horizontal), TSLINKXchgV0Dir(FixDmsToSec(e.vertical)));
    }
    // Applies the texts of the mode again, so after a finished run the completion count gives way
    // to the plain phase text.
    SetMode(m_mode);
}

void SequenceScreen::OnDelete() {
    TSLINKStopDist();
    // Entries are removed in mode 0 alone, where no run is using their indexes; the next Start
    // begins at entry 0 again.
    if (m_mode != 0)
        return;
    const int row = m_sights.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        TMessageBox(u"削除するデータを選択してください。", u"確認", MB_ICONHAND);
    } else if (TMessageBox(u"選択されているデータを削除します。\nよろしいですか？", u"確認",
                           MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
        // Both rows and the entry go together. Leaving one behind would make the later rows show,
        // turn to and toggle the wrong point.
        m_sights.DeleteItem(row);
        m_main.DeleteItem(row);
        m_chain.entries.erase(m_chain.entries.begin() + row);
        ShowCount();
    }
    SetMode(m_mode);
}

void SequenceScreen::OnGo() {
    TSLINKStopDist();
    switch (m_mode) {
    case 0:
        if (m_chain.entries.empty())
            TMessageBox(u"本観測するデータがありません。", u"確認", MB_ICONHAND);
        else
            m_mode = 1;
        break;
    case 1:
        // Start refuses when no entry has a face left to observe; the screen then stays in mode 1.
        if (!m_chain.Start()) {
            TMessageBox(u"観測点がありませんでした。", u"確認", MB_ICONHAND);
            break;
        }
        // The total exists only after Start has counted it, hence the range is set here and not
        // before.
        SendDlgItemMessage(IDC_FIX_PROGRESS_BAR, PBM_SETRANGE32, 0, m_chain.planned);
        // Start has already posted the first step, but it is handled after this handler returns.
        // By then the mode must be 2, or OnStep would drop the step and the run would stand still.
        m_mode = 2;
        break;
    case 2:
        m_chain.Pause();
        m_mode = 3;
        break;
    default:
        m_mode = 2;
        m_chain.Resume();
        break;
    }
    SetMode(m_mode);
}

void SequenceScreen::OnMainClick(NMHDR* notify, LRESULT* result) {
    *result = 0;
    // The method is fixed during a run, because Turn reads it to decide whether a point belongs to
    // the current cycle.
    if (m_mode == 2)
        return;
    const auto* hit = reinterpret_cast<const NMITEMACTIVATE*>(notify);
    LVHITTESTINFO info{};
    info.pt = hit->ptAction;
    const int row = m_main.HitTest(&info);
    // A single click changes the method only on the state image; elsewhere in the row it just
    // selects. A click below the last row gives -1.
    if (row >= 0 && (info.flags & LVHT_ONITEMSTATEICON) != 0) {
        m_chain.entries[static_cast<size_t>(row)].semi = !m_chain.entries[static_cast<size_t>(row)].semi;
        ShowMethod(row);
    }
}

void SequenceScreen::OnMainDoubleClick(NMHDR* notify, LRESULT* result) {
    *result = 0;
    const int row = reinterpret_cast<const NMITEMACTIVATE*>(notify)->iItem;
    // A double click outside the rows reports item -1, which must not reach the entries.
    if (m_mode == 2 || row < 0 || row >= static_cast<int>(m_chain.entries.size()))
        return;
    m_chain.entries[static_cast<size_t>(row)].semi = !m_chain.entries[static_cast<size_t>(row)].semi;
    ShowMethod(row);
}

// Distance stop, distance start and the record codes work in every mode; all other codes matter to
// a run alone.
LRESULT SequenceScreen::OnInstrumentEvent(WPARAM code, LPARAM) {
    switch (code) {
    case 0:
    case 1:
        TSLINKStopDist();
        break;
    case 40:
        TSLINKStartDist();
        break;
    case 41:
    case 42:
        // The sighting is posted because OnSighting may open a message box, and the instrument's
        // event should be finished by then. In the other modes the same codes start the distance
        // of a semi-automatic point.
        if (m_mode == 0)
            PostMessage(kFixSighting, 0, 0);
        else if (m_chain.SemiNow())
            m_chain.RecordKey();
        break;
    default:
        if (m_mode == 2)
            m_chain.Event(static_cast<int>(code));
        break;
    }
    return 0;
}

void SequenceScreen::OnDestroy() {
    // Closing the chain puts back the instrument settings a run had changed. The target history is
    // saved before the base class call, while the combo box still has its window.
    m_chain.Close();
    FixSaveTargetHistory(m_target);
    TDialog::OnDestroy();
}

} // namespace olza::fixobs
