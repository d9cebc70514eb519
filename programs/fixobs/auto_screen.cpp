/*
 * Drives the automatic observation run from a list dialog in which a row, an entry of
 * `m_chain.entries` and a stored point record share one index. The chain decides what to do next
 * and calls back through `FixChainView`; its steps come back as messages to this window, and
 * instrument events are sorted and handed to it. `m_mode` gates this traffic: steps and chain
 * events pass only in mode 1, while reset, delete, turn and back work only outside it. Rows are
 * filled from the store and not from the chain, so they show what was written.
 */
#include "programs/fixobs/auto_screen.h"

#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/program.h"
#include "programs/fixobs/reductions.h"
#include "programs/fixobs/work_record.h"

#include "common/shell_messages.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/commctrl/progress.h"
#include "platform/user/queue.h"

#include <array>

namespace olza::fixobs {

namespace {

// Message number that `PostStep` queues and the message map routes to `OnStep`; the step itself
// travels in WPARAM.
constexpr UINT kFixChainStep = kFixStopAuto;

// Indexed by `m_mode`, then by button offset from IDC_FIX_BUTTON0. While running, the four middle
// captions are blank, and their handlers test `m_mode` as well.
constexpr std::array<std::array<const char16_t*, 6>, 3> kCaptions{{
    {u"終了", u"初期化", u"削除", u"旋回", u"<前へ", u"開始"},
    {u"中止", u"", u"", u"", u"", u"停止"},
    {u"終了", u"初期化", u"削除", u"旋回", u"<前へ", u"再開"},
}};

// The order must match `cells` in `FillRow` and the column numbers tested in `OnInitDialog`. The
// blanks around the words count: each column is as wide as its head text plus 12.
constexpr std::array<const char16_t*, 15> kHeads{
    u" 自動 ",        u"状況",          u" 3D較差",         u"  No  ",          u"   名称      ",
    u" 目標高 ",      u"   dX  ",       u"   dY  ",         u"   dZ  ",         u"    水平角   ",
    u"    鉛直角   ", u"    斜距離   ", u"       X       ", u"       Y       ", u"       Z       "};

// The default also takes in kFixStatusNone, so an unobserved point and an unknown status show the
// same mark.
const char16_t* Mark(uint8_t status) {
    switch (status) {
    case records::kFixStatusLeft:
        return u"正";
    case records::kFixStatusComplete:
        return u"済";
    case records::kFixStatusFailed:
        return u"×";
    default:
        return u"未";
    }
}

} // namespace

BEGIN_MESSAGE_MAP(AutoScreen, TDialog)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_MESSAGE(kFixChainStep, OnStep)
ON_BN_CLICKED(IDC_FIX_BUTTON0, OnQuit)
ON_BN_CLICKED(IDC_FIX_BUTTON1, OnReset)
ON_BN_CLICKED(IDC_FIX_BUTTON2, OnDelete)
ON_BN_CLICKED(IDC_FIX_BUTTON3, OnTurn)
ON_BN_CLICKED(IDC_FIX_BUTTON4, OnBack)
ON_BN_CLICKED(IDC_FIX_BUTTON5, OnGo)
ON_NOTIFY(NM_CLICK, IDC_FIX_SEARCH_LIST, OnListClick)
ON_NOTIFY(NM_DBLCLK, IDC_FIX_SEARCH_LIST, OnListDoubleClick)
ON_WM_DESTROY()
END_MESSAGE_MAP()

AutoScreen::AutoScreen() : TDialog(IDD_FIX_AUTO) {
    m_chain.checkRun = true;
}

BOOL AutoScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    FixState& s = State();
    SetDlgItemText(IDC_FIX_TITLE, s.modeTitle.c_str());
    m_list.SubclassDlgItem(IDC_FIX_SEARCH_LIST, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // Two images are used, picked by `ShowMethod`; red is the transparent colour. If the bitmap
    // cannot be loaded the list still works, without the method icons.
    if (m_states.Create(IDB_FIX_AUTO_STATES, 48, 1, RGB(255, 0, 0)))
        m_list.SetImageList(&m_states, LVSIL_STATE);
    for (int c = 0; c < static_cast<int>(kHeads.size()); ++c) {
        const int fmt = c <= 1 ? LVCFMT_CENTER : (c == 4 ? LVCFMT_LEFT : LVCFMT_RIGHT);
        m_list.InsertColumn(c, kHeads[static_cast<size_t>(c)], fmt, 0);
        m_list.SetColumnWidth(c, m_list.GetStringWidth(kHeads[static_cast<size_t>(c)]) + 12);
    }
    // Paired with the call after the loop. A failed read only breaks out of the loop, so redraw,
    // cursor and processing are all restored on that path too.
    TSLINKProcessEnable(0);
    BeginWaitCursor();
    m_list.SetRedraw(FALSE);
    const int count = FixPointCount(s);
    for (int i = 0; i < count; ++i) {
        records::FixPointRecord r;
        // Stopping at the first unreadable record, instead of skipping it, keeps row i, entry i
        // and record i the same point, which `FillRow` and `Clear` rely on.
        if (FixReadPoint(s, i, &r) != 0)
            break;
        FixSightEntry e;
        e.state = r.status;
        e.pointNo = r.pointNo;
        e.targetHeight = r.targetHeight;
        e.recordIndex = i;
        e.semi = r.method == 1;
        // The entry must be in the vector and the row in the list before `ShowMethod` and
        // `FillRow`, which index both by i.
        m_chain.entries.push_back(e);
        m_list.InsertItem(i, u"");
        ShowMethod(i);
        FillRow(i);
    }
    m_list.SetRedraw(TRUE);
    EndWaitCursor();
    TSLINKProcessEnable(1);
    SendDlgItemMessage(IDC_FIX_PROGRESS_BAR, PBM_SETRANGE32, 0, static_cast<LPARAM>(m_chain.entries.size()));
    SendDlgItemMessage(IDC_FIX_PROGRESS_BAR, PBM_SETSTEP, 1, 0);
    SetMode(0);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// Also blanks the phase text, so a caller with a closing message must set it afterwards, as
// `Finished` does. `mode` indexes `kCaptions` and has to be 0, 1 or 2.
void AutoScreen::SetMode(int mode) {
    m_mode = mode;
    for (int b = 0; b < 6; ++b)
        SetDlgItemText(IDC_FIX_BUTTON0 + b, kCaptions[static_cast<size_t>(mode)][static_cast<size_t>(b)]);
    SetDlgItemText(IDC_FIX_PHASE, u"");
    TSLINKSetFace2String(u"");
}

// Rereads the record and copies its status into the chain entry as well, so the two follow the
// store together. If the read fails, the row and entry stay as they were.
void AutoScreen::FillRow(int row) {
    records::FixPointRecord r;
    if (FixReadPoint(State(), row, &r) != 0)
        return;
    m_chain.entries[static_cast<size_t>(row)].state = r.status;
    // A failed or unobserved point leaves its measured cells empty instead of showing zeros.
    // Coordinates need the valid flag besides, so an observed point may show angles and distance
    // but no X, Y, Z.
    const bool observed = r.status == records::kFixStatusLeft || r.status == records::kFixStatusComplete;
    const bool coords = observed && r.observed.valid != 0;
    std::u16string name;
    FixPointName(r.pointNo, &name);
    FixTrimRight(&name);
    const std::array<std::u16string, 15> cells{u"",
                                               Mark(r.status),
                                               observed ? FixFmtDist(r.difference3d, 1) : u"",
                                               format(u"%ld", static_cast<long>(r.pointNo)),
                                               name,
                                               FixFmtHeight(r.targetHeight, 1),
                                               observed ? FixFmtCoord(r.dx, 1) : u"",
                                               observed ? FixFmtCoord(r.dy, 1) : u"",
                                               observed ? FixFmtCoord(r.dz, 1) : u"",
                                               observed ? FixFmtAngle(r.meanHorizontal) : u"",
                                               observed ? FixFmtAngle(r.meanVertical) : u"",
                                               observed ? FixFmtDist(r.meanSlope, 1) : u"",
                                               coords ? FixFmtCoord(r.observed.x, 1) : u"",
                                               coords ? FixFmtCoord(r.observed.y, 1) : u"",
                                               coords ? FixFmtCoord(r.observed.z, 1) : u""};
    // Starts at 1 because column 0 carries only the state image set by `ShowMethod`.
    for (int c = 1; c < static_cast<int>(cells.size()); ++c)
        m_list.SetItemText(row, c, cells[static_cast<size_t>(c)].c_str());
}

void AutoScreen::ShowMethod(int row) {
    const bool semi = m_chain.entries[static_cast<size_t>(row)].semi;
    // State images count from 1, as 0 means no image. The macro moves the index into bits 12 to
    // 15, so a semi row gets 2, that is 0x2000.
    m_list.SetItemState(row, INDEXTOSTATEIMAGEMASK(semi ? 2 : 1), LVIS_STATEIMAGEMASK);
}

// Changes the entry in memory, not the stored record. Allowed when ready or paused, refused while
// running. A row of -1, from a click beside the rows, is turned away here for both list handlers.
void AutoScreen::ToggleMethod(int row) {
    if (m_mode == 1 || row < 0 || row >= static_cast<int>(m_chain.entries.size()))
        return;
    m_chain.entries[static_cast<size_t>(row)].semi = !m_chain.entries[static_cast<size_t>(row)].semi;
    ShowMethod(row);
}

int AutoScreen::Selected() const {
    return m_list.GetNextItem(-1, LVNI_SELECTED);
}

// A step posted before a pause or quit may still be in the queue; it arrives with `m_mode` other
// than 1 and is dropped.
LRESULT AutoScreen::OnStep(WPARAM step, LPARAM) {
    if (m_mode == 1)
        m_chain.Step(static_cast<int>(step));
    return 0;
}

// Posted, not called, so that the chain returns to the message loop between steps: its calls do
// not nest, and button clicks and instrument events get their turn.
void AutoScreen::PostStep(int step) {
    PostMessage(kFixChainStep, static_cast<WPARAM>(step), 0);
}

// The row is read back from the store, so a result shows here only once it has been written.
void AutoScreen::RowChanged(int entry) {
    FillRow(entry);
    m_list.RedrawItems(entry, entry);
    m_list.SetItemState(entry, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(entry, FALSE);
}

void AutoScreen::ProgressChanged() {
    // The width of three keeps the text steady: point 3 of 12 reads [  3/ 12]. The bar's range is
    // set to the same `planned` in `OnGo`.
    SetDlgItemText(IDC_FIX_POSITION, format(u"[%3d/%3d]", m_chain.progress, m_chain.planned).c_str());
    SendDlgItemMessage(IDC_FIX_PROGRESS_BAR, PBM_SETPOS, static_cast<WPARAM>(m_chain.progress), 0);
}

void AutoScreen::Handling(int entry, const char16_t* label) {
    SetDlgItemText(IDC_FIX_PHASE, label);
    m_list.SetItemState(entry, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(entry, FALSE);
}

// `SetMode` comes first because it blanks the phase text. The total is the whole list, not only
// the points planned for this run.
void AutoScreen::Finished() {
    SetMode(0);
    SetDlgItemText(IDC_FIX_PHASE, format(u"観測完了：%3d/%3d点", m_chain.CompleteCount(),
                                         static_cast<int>(m_chain.entries.size()))
                                      .c_str());
}

// Only a running observation asks first; from ready or paused the screen is left at once.
void AutoScreen::OnQuit() {
    TSLINKStopDist();
    if (m_mode == 1) {
        // Held while the question is open, so that no step or event moves the run on.
        m_chain.running = false;
        // Set directly and not through `SetMode`, so the captions stay those of a run while the
        // question is open.
        m_mode = 0;
        if (TMessageBox(u"自動観測を中止します。\nよろしいですか？", u"確認", MB_YESNO | MB_ICONQUESTION) !=
            IDYES) {
            // Goes on as 再開 does: the current point from its turn, so a step or an event lost
            // while the question was open cannot stall the run.
            m_mode = 1;
            m_chain.Resume();
            SetMode(1);
            return;
        }
        m_chain.RestorePrism(); // abandoned: the instrument measures with its own constant again
    }
    if (State().openedWithWork != 0)
        FixPostEnd();
    else
        FixSwitchScreen(IDD_FIX_MENU);
}

// The observation of a record cleared; the point, its target height, reflector constant and
// reference coordinates stay.
bool AutoScreen::Clear(int row) {
    FixState& s = State();
    records::FixPointRecord r;
    // Nothing to clear counts as success, so `OnReset` goes on to the next row. An unreadable
    // record is passed over in the same way.
    if (FixReadPoint(s, row, &r) != 0 || r.status == records::kFixStatusNone)
        return true;
    // Built from a fresh record, so a field not copied below falls back to its default. A new
    // field that has to survive a reset must be added to this list.
    records::FixPointRecord c;
    c.kind = r.kind;
    c.pointNo = r.pointNo;
    c.targetHeight = r.targetHeight;
    c.reflectorMm = r.reflectorMm;
    c.reference = r.reference;
    c.status = records::kFixStatusNone;
    c.method = 0;
    c.face[0].distanceMeasured = c.face[1].distanceMeasured = 1;
    const bool written = FixWritePoint(s, row, c, 1) == 0;
    // Done after a refused write too; it also brings the entry's state back in line with the
    // record.
    FillRow(row);
    return written;
}

void AutoScreen::OnReset() {
    TSLINKStopDist();
    if (m_mode != 1 && TMessageBox(u"観測データを初期化します。\nよろしいですか？", u"確認",
                                   MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
        // A paused run is given up here: going from mode 2 to 0 makes the next press of button 5
        // call `Start`, not `Resume`. Answering no leaves it paused.
        SetMode(0);
        if (!m_chain.entries.empty())
            m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        SendDlgItemMessage(IDC_FIX_PROGRESS_BAR, PBM_SETPOS, 0, 0);
        SetDlgItemText(IDC_FIX_POSITION, u"");
        TSLINKProcessEnable(0);
        BeginWaitCursor();
        // A write the store refused ends the reset there: the rows after it keep their
        // observations rather than showing one write box each.
        for (int i = 0; i < static_cast<int>(m_chain.entries.size()); ++i)
            if (!Clear(i))
                break;
        EndWaitCursor();
        TSLINKProcessEnable(1);
        m_list.RedrawItems(0, static_cast<int>(m_chain.entries.size()) - 1);
    }
    if (m_mode != 1)
        SetMode(m_mode);
}

// Clears the observation only; the point keeps its row and its record, so the indexes of the rows
// after it do not shift.
void AutoScreen::OnDelete() {
    TSLINKStopDist();
    if (m_mode == 1)
        return;
    const int row = Selected();
    if (row < 0) {
        TMessageBox(u"観測データを削除する\nデータを選択してください。", u"確認", MB_ICONHAND);
    } else if (TMessageBox(u"指示された観測データを削除します。\nよろしいですか？", u"確認",
                           MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
        SetDlgItemText(IDC_FIX_POSITION, u"");
        Clear(row);
    }
    SetMode(m_mode);
}

// An observed point is turned to by its stored face-left angles, any other by angles worked out
// from its reference coordinates.
void AutoScreen::OnTurn() {
    TSLINKStopDist();
    if (m_mode == 1)
        return;
    const int row = Selected();
    records::FixPointRecord r;
    // The row is tested before the read, so -1 for no selection never reaches the store; past this
    // test `r` is filled.
    if (row < 0 || FixReadPoint(State(), row, &r) != 0) {
        TMessageBox(u"データを選択してください。", u"確認", MB_ICONHAND);
    } else if (r.status == records::kFixStatusLeft || r.status == records::kFixStatusComplete) {
        TSLINKRotateAngle(FixDmsToSec(r.face[0].horizontal),
                          TSLINKXchgV0Dir(FixDmsToSec(r.face[0].vertical)));
        TSLINKAutoFocus(r.face[0].slope1);
    } else if (r.reference.valid == 0) {
        TMessageBox(u"基準座標が未登録です。", u"計算エラー", MB_ICONHAND);
    } else {
        int ha = 0, va = 0;
        double sd = 0;
        const records::FixCoordBlock ref = r.reference;
        // The target height goes into the angles, and the computed slope distance serves as the
        // focus distance, there being no measured one yet. A nonzero return means no angles, so
        // nothing is turned.
        if (FixTurnAngles(State(), 0, ref.x, ref.y, ref.z, r.targetHeight, &ha, &va, &sd) == 0) {
            TSLINKRotateAngle(ha, va);
            TSLINKAutoFocus(sd);
        } else {
            TMessageBox(u"旋回角度を計算できません。", u"計算エラー", MB_ICONHAND);
        }
    }
    SetMode(m_mode);
}

void AutoScreen::OnBack() {
    TSLINKStopDist();
    if (m_mode == 1)
        return;
    FixState& s = State();
    // Pages count from 0, so with two faces the backsight screen opens on page 1, face right, the
    // last one observed; with one face on page 0.
    s.backsightPage = s.cond.faceCount == 2 ? 1 : 0;
    FixSwitchScreen(IDD_FIX_BACKSIGHT);
}

void AutoScreen::OnGo() {
    TSLINKStopDist();
    switch (m_mode) {
    case 0:
        // Steps posted by `Start` wait in the queue until this handler returns, by which time
        // `m_mode` is 1 and `OnStep` lets them through. With nothing to observe, the mode stays 0.
        if (!m_chain.Start()) {
            TMessageBox(u"観測点がありませんでした。", u"確認", MB_ICONHAND);
            break;
        }
        // Replaces the range set from the whole list, as a run may cover fewer points; otherwise
        // the bar would not fill.
        SendDlgItemMessage(IDC_FIX_PROGRESS_BAR, PBM_SETRANGE32, 0, m_chain.planned);
        m_mode = 1;
        break;
    case 1:
        m_chain.Pause();
        m_mode = 2;
        break;
    default:
        m_mode = 1;
        m_chain.Resume();
        break;
    }
    SetMode(m_mode);
}

void AutoScreen::OnListClick(NMHDR* notify, LRESULT* result) {
    *result = 0;
    LVHITTESTINFO info{};
    info.pt = reinterpret_cast<const NMITEMACTIVATE*>(notify)->ptAction;
    const int row = m_list.HitTest(&info);
    // A single click toggles the method only on the icon; elsewhere in the row it just selects.
    // `HitTest` fills `info.flags`.
    if ((info.flags & LVHT_ONITEMSTATEICON) != 0)
        ToggleMethod(row);
}

void AutoScreen::OnListDoubleClick(NMHDR* notify, LRESULT* result) {
    *result = 0;
    ToggleMethod(reinterpret_cast<const NMITEMACTIVATE*>(notify)->iItem);
}

// Codes 0 and 1 stop the distance measurement in every mode. 41 and 42 act as the record key, but
// only in a run whose current point is semi; the codes left to the default go to the chain while
// running and are dropped when ready or paused.
LRESULT AutoScreen::OnInstrumentEvent(WPARAM code, LPARAM) {
    switch (code) {
    case 0:
    case 1:
        TSLINKStopDist();
        break;
    case 40:
        break;
    case 41:
    case 42:
        if (m_mode == 1 && m_chain.SemiNow())
            m_chain.RecordKey();
        break;
    default:
        if (m_mode == 1)
            m_chain.Event(static_cast<int>(code));
        break;
    }
    return 0;
}

void AutoScreen::OnDestroy() {
    // The chain calls back into this window through its view, so it is closed while the window and
    // its controls still exist.
    m_chain.Close();
    TDialog::OnDestroy();
}

} // namespace olza::fixobs
