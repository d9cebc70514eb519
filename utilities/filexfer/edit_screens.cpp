/*
 * Runs the delete, copy and move screens for stored points, each with a progress window. A screen
 * checks its entries, builds a run object and calls Begin, which disables the screen and starts a
 * timer; each accepted tick then calls Tick, which asks the run for one step and shows its lines.
 * Cancelling, a failure, the number limit and normal completion all go through End, which stops
 * the timer, finishes the run's writes and only then reports. ShiftScreen holds the entry handling
 * that copy and move share, and their classes supply the texts, the stored mode and the run.
 */
#include "utilities/filexfer/edit_screens.h"

#include "utilities/filexfer/filexfer_resource.h"
#include "utilities/filexfer/xfer_settings.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/progress.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"

#include <algorithm>

namespace olza::filexfer {
namespace {

// Stands for an empty number field; it lies outside 1 to 99999, so no valid entry can equal it.
constexpr int kNoNumber = 999999999;
constexpr UINT_PTR kReadTimer = 1;
// Used by the copy run only, for its second phase; the other runs stay on kReadTimer to their end.
constexpr UINT_PTR kWriteTimer = 2;
constexpr const char16_t* kNotWrittenCaption = u"登録エラー";

} // namespace

void ZhyProgressDialog::SetTitle(const char16_t* title) {
    SetWindowText(title);
}

void ZhyProgressDialog::SetRange(int count) {
    // The progress window is reused from run to run, so a cancel left from the last one must be
    // cleared.
    m_cancel = false;
    HWND bar = ::GetDlgItem(GetSafeHwnd(), IDC_EDIT_PROGRESS);
    ::SendMessage(bar, PBM_SETRANGE32, 0, std::max(count, 1));
    ::SendMessage(bar, PBM_SETSTEP, 1, 0);
    ::SendMessage(bar, PBM_SETPOS, 0, 0);
}

void ZhyProgressDialog::Step() {
    ::SendMessage(::GetDlgItem(GetSafeHwnd(), IDC_EDIT_PROGRESS), PBM_STEPIT, 0, 0);
}

void ZhyProgressDialog::Show(const EditLines& lines) {
    SetDlgItemText(IDC_RUN_POINT, lines.first.c_str());
    SetDlgItemText(IDC_RUN_WHAT, lines.second.c_str());
    // The third line is optional: a progress window without that control just shows two.
    if (HWND third = ::GetDlgItem(GetSafeHwnd(), IDC_RUN_THIRD))
        ::SetWindowText(third, lines.third.c_str());
}

BEGIN_MESSAGE_MAP(EditScreen, TDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

EditScreen::EditScreen(UINT id, UINT progressId, const char16_t* progressTitle)
    : TDialog(id), m_progress(progressId), m_progressId(progressId), m_progressTitle(progressTitle) {}

// The progress window is created once here; End only hides it, and OnDestroy removes it.
BOOL EditScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    // Owned by the screen: it stays in front of it, and when it goes the activation comes back here.
    m_progress.Create(m_progressId, this);
    m_progress.SetTitle(m_progressTitle);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// With the screen disabled, neither its entries nor its start button can be used while the run
// works. The bar is reset before the window is shown, so the last run's position does not appear.
void EditScreen::Begin(int count) {
    EnableWindow(FALSE);
    m_progress.SetRange(count);
    m_progress.ShowWindow(SW_SHOW);
    m_busy = false;
    m_timer = kReadTimer;
    // Timer messages come after other waiting messages, so a click on cancel or a repaint gets its
    // turn between two steps.
    SetTimer(m_timer, 1, nullptr);
}

void EditScreen::OnTimer(UINT_PTR id) {
    // A message box opened inside Tick keeps delivering timer messages, and without m_busy a
    // second step would start within the first. The id check drops a late tick of a timer already
    // stopped or replaced.
    if (id != m_timer || m_busy)
        return;
    m_busy = true;
    Tick();
    m_busy = false;
}

// A failed FinishRun replaces the given text, even that of a cancelled run. Callers set the focus
// and their buttons after this returns, when the screen is enabled again.
void EditScreen::End(const char16_t* run, const std::u16string& text, const char16_t* caption, UINT flags) {
    KillTimer(m_timer);
    m_timer = 0;
    // The box says what became of the points: it comes once that is on the disk.
    const bool written = FinishRun();
    // Enabled before the progress window goes: a disabled screen cannot take the activation, which
    // would pass to the main window, and that would stand in front of the screen under its box.
    EnableWindow(TRUE);
    m_progress.ShowWindow(SW_HIDE);
    if (written)
        TMessageBox(text.c_str(), caption, flags);
    else
        TMessageBox(WriteFailedText(run).c_str(), kNotWrittenCaption, MB_ICONSTOP);
    Finished();
}

// End still finishes the writes made before the failure, and whether or not that works, the user
// sees this same text.
void EditScreen::EndNotWritten(const char16_t* run) {
    End(run, WriteFailedText(run), kNotWrittenCaption, MB_ICONSTOP);
}

// The screen may be destroyed in the middle of a run; a nonzero m_timer tells that its timer is
// still set.
void EditScreen::OnDestroy() {
    if (m_timer != 0)
        KillTimer(m_timer);
    if (m_progress.GetSafeHwnd())
        m_progress.DestroyWindow();
    TDialog::OnDestroy();
}

BEGIN_MESSAGE_MAP(ZhyDeleteDialog, EditScreen)
ON_BN_CLICKED(IDC_DEL_ADD, OnAdd)
ON_BN_CLICKED(IDC_DEL_REMOVE, OnRemove)
ON_BN_CLICKED(IDC_DEL_START, OnStart)
END_MESSAGE_MAP()

ZhyDeleteDialog::ZhyDeleteDialog() : EditScreen(IDD_ZHY_DELETE, IDD_ZHY_PROGRESS2, u"座標削除中") {}

BOOL ZhyDeleteDialog::OnInitDialog() {
    EditScreen::OnInitDialog();
    m_ranges.Attach(this, {IDC_DEL_FROM, IDC_DEL_TO, IDC_DEL_ADD, IDC_DEL_REMOVE, IDC_DEL_LIST});
    EnableItem(this, IDC_DEL_START, false);
    return TRUE;
}

void ZhyDeleteDialog::OnAdd() {
    if (m_ranges.Add())
        EnableItem(this, IDC_DEL_START, true);
}

void ZhyDeleteDialog::OnRemove() {
    m_ranges.RemoveSelected();
    // Start stays available only while a range is left to delete.
    EnableItem(this, IDC_DEL_START, m_ranges.rows() > 0);
}

void ZhyDeleteDialog::OnStart() {
    if (TMessageBox(u"座標削除を開始します。\nよろしいですか？", u"確認", MB_OKCANCEL | MB_ICONWARNING) !=
        IDOK)
        return;
    // The run gets its own list of ranges. Its total counts numbers, not points: 1 to 10 and 20 to
    // 20 make 11 steps, whether or not the points exist.
    m_run = std::make_unique<DeleteRun>(m_ranges.Read());
    EnableItem(this, IDC_DEL_START, false);
    Begin(m_run->total());
}

void ZhyDeleteDialog::Tick() {
    constexpr const char16_t* kRun = u"座標削除";
    // Asked before the step, so that nothing more is deleted once the user has cancelled.
    if (m_progress.cancelled()) {
        End(kRun, u"座標削除を中止しました。", u"確認", MB_ICONSTOP);
        // The ranges are still listed after a cancel or a failure, so the run can be started
        // again; numbers already deleted are then just searched.
        EnableItem(this, IDC_DEL_START, true);
        return;
    }
    EditLines shown;
    const EditStep step = m_run->Step(&shown);
    if (step == EditStep::kFailed) {
        EndNotWritten(kRun);
        EnableItem(this, IDC_DEL_START, true);
        return;
    }
    if (step == EditStep::kDone) {
        End(kRun, u"座標削除を終了しました。", u"確認", MB_ICONINFORMATION);
        // The list is empty now, so the start button stays disabled as OnStart left it.
        m_ranges.Clear();
        GotoDlgCtrl(GetDlgItem(IDC_DEL_FROM));
        return;
    }
    m_progress.Show(shown);
    m_progress.Step();
}

ShiftScreen::ShiftScreen(UINT id, Ids ids, Texts texts)
    : EditScreen(id, IDD_ZHY_PROGRESS3, texts.progress), m_ids(ids), m_texts(texts) {}

BOOL ShiftScreen::OnInitDialog() {
    EditScreen::OnInitDialog();
    LinkEdit(m_first, static_cast<UINT>(m_ids.first), kNoNumber, 1, 99999, 5);
    LinkEdit(m_last, static_cast<UINT>(m_ids.last), kNoNumber, 1, 99999, 5);
    LinkEdit(m_destination, static_cast<UINT>(m_ids.destination), 1, 1, 99999, 5);
    // The entries must stand in the order of ShiftMode, because the combo's index is used as the
    // mode.
    FillCombo(this, m_ids.mode, {u"前優先", u"後優先"}, StoredMode());
    OnMode();
    return TRUE;
}

void ShiftScreen::OnMode() {
    // Every index but kReplace counts as kNextFree, which keeps the index into the explanations at
    // 0 or 1.
    const int mode = ComboIndex(this, m_ids.mode) == kReplace ? kReplace : kNextFree;
    std::u16string text = m_texts.verb == std::u16string_view(u"複写")
                              ? u"複写する先の番号に、既にデータが存在した時は、"
                              : u"移動する先の番号に、既にデータが存在した時は、";
    text += m_texts.explain[mode];
    SetDlgItemText(m_ids.explain, text.c_str());
}

void ShiftScreen::Focus() {
    GotoDlgCtrl(GetDlgItem(m_ids.first));
}

void ShiftScreen::OnStart() {
    const std::u16string verb = m_texts.verb;
    int first = m_first.GetVal();
    int last = m_last.GetVal();
    if (first == kNoNumber && last == kNoNumber) {
        TMessageBox((verb + u"元を指示してください。").c_str(), u"入力エラー", MB_ICONSTOP);
        Focus();
        return;
    }
    // One empty bound means a single number: 20 and nothing gives 20 to 20. Reversed bounds are
    // swapped, because the runs count last - first + 1 and walk upwards: 30 and 10 give 10 to 30,
    // 21 numbers.
    if (first == kNoNumber)
        first = last;
    if (last == kNoNumber)
        last = first;
    if (first > last)
        std::swap(first, last);
    const int destination = m_destination.GetVal();
    if (destination == kNoNumber) {
        TMessageBox((verb + u"先を指示してください。").c_str(), u"入力エラー", MB_ICONSTOP);
        return;
    }
    if (TMessageBox((u"座標" + verb + u"を開始します。\nよろしいですか？").c_str(), u"確認",
                    MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    const int mode = ComboIndex(this, m_ids.mode) == kReplace ? kReplace : kNextFree;
    // The mode is remembered only once the user has confirmed the run.
    StoreMode(mode);
    Launch(first, last, destination, mode);
}

BEGIN_MESSAGE_MAP(ZhyCopyDialog, EditScreen)
ON_CBN_SELCHANGE(IDC_COPY_MODE, OnModeChanged)
ON_BN_CLICKED(IDC_COPY_START, OnStartClicked)
END_MESSAGE_MAP()

ZhyCopyDialog::ZhyCopyDialog()
    : ShiftScreen(
          IDD_ZHY_COPY,
          {IDC_COPY_FIRST, IDC_COPY_LAST, IDC_COPY_DEST, IDC_COPY_MODE, IDC_COPY_EXPLAIN, IDC_COPY_START},
          {u"複写",
           u"座標読取中",
           {u"次に複写できる番号（一番若い空き番号）に複写します。", u"そのデータを消去して複写します。"}}) {}

int ZhyCopyDialog::StoredMode() {
    return ReadCopyMode();
}

void ZhyCopyDialog::StoreMode(int mode) {
    WriteCopyMode(mode);
}

void ZhyCopyDialog::Launch(int first, int last, int destination, int mode) {
    m_run = std::make_unique<CopyRun>(first, last, destination, mode);
    // An earlier copy may have left the title of the writing phase.
    m_progress.SetTitle(u"座標読取中");
    Begin(m_run->sources());
}

void ZhyCopyDialog::Tick() {
    constexpr const char16_t* kRun = u"座標複写";
    if (m_progress.cancelled()) {
        End(kRun, u"座標複写を中止しました。", u"確認", MB_ICONSTOP);
        return;
    }
    EditLines shown;
    switch (m_run->Step(&shown)) {
    case EditStep::kRead:
        if (!shown.first.empty()) {
            m_progress.Show(shown);
            m_progress.Step();
        }
        // Reading is over and the bar starts anew, now counting the points found, not the numbers
        // searched: with only 11 stored, 10 to 12 takes three reading ticks and one writing tick.
        KillTimer(m_timer);
        m_timer = kWriteTimer;
        SetTimer(m_timer, 1, nullptr);
        m_progress.SetTitle(u"座標複写中");
        m_progress.SetRange(m_run->read());
        return;
    case EditStep::kLimit:
        // The step may have placed a point before it stopped. Copying three points to 99998 fills
        // 99998 and 99999, and that second write already returns kLimit with its lines. Points
        // copied so far stay.
        m_progress.Show(shown);
        End(kRun, u"複写先座標Ｎｏが制限を超える為、\n座標複写を中止しました。", u"制限オーバー",
            MB_ICONSTOP);
        Focus();
        return;
    case EditStep::kFailed:
        EndNotWritten(kRun);
        Focus();
        return;
    case EditStep::kDone:
        // The last write returns kDone together with its lines; they are empty when no source
        // number held a point.
        if (!shown.first.empty())
            m_progress.Show(shown);
        End(kRun, u"座標複写を終了しました。", u"確認", MB_ICONINFORMATION);
        Focus();
        return;
    case EditStep::kMore:
        break;
    }
    m_progress.Show(shown);
    m_progress.Step();
}

BEGIN_MESSAGE_MAP(ZhyMoveDialog, EditScreen)
ON_CBN_SELCHANGE(IDC_MOVE_MODE, OnModeChanged)
ON_BN_CLICKED(IDC_MOVE_START, OnStartClicked)
END_MESSAGE_MAP()

ZhyMoveDialog::ZhyMoveDialog()
    : ShiftScreen(
          IDD_ZHY_MOVE,
          {IDC_MOVE_FIRST, IDC_MOVE_LAST, IDC_MOVE_DEST, IDC_MOVE_MODE, IDC_MOVE_EXPLAIN, IDC_MOVE_START},
          {u"移動",
           u"座標移動中",
           {u"次に移動できる番号（一番若い空き番号）に移動します。", u"そのデータを消去して移動します。"}}) {}

int ZhyMoveDialog::StoredMode() {
    return ReadMoveMode();
}

void ZhyMoveDialog::StoreMode(int mode) {
    WriteMoveMode(mode);
}

void ZhyMoveDialog::Launch(int first, int last, int destination, int mode) {
    // The constructor plans every destination from the store as it stands, so this must come after
    // the user's confirmation and before the first tick.
    m_run = std::make_unique<MoveRun>(first, last, destination, mode);
    Begin(m_run->sources());
}

void ZhyMoveDialog::Tick() {
    constexpr const char16_t* kRun = u"座標移動";
    if (m_progress.cancelled()) {
        End(kRun, u"座標移動を中止しました。", u"確認", MB_ICONSTOP);
        return;
    }
    EditLines shown;
    switch (m_run->Step(&shown)) {
    case EditStep::kLimit:
        // Unlike the copy, the move returns kLimit before it fills in any lines, so there is
        // nothing to show. Points moved earlier keep their new numbers.
        End(kRun, u"移動先座標Ｎｏが制限を超える為、\n座標移動を中止しました。", u"制限オーバー",
            MB_ICONSTOP);
        Focus();
        return;
    case EditStep::kFailed:
        EndNotWritten(kRun);
        Focus();
        return;
    case EditStep::kDone:
        // A finished move can still have left points behind, so their count is reported with a
        // warning icon.
        if (m_run->unmoved() > 0)
            End(kRun,
                format(u"座標移動を終了しました。\n同じ番号の点が重複している為、\n%d 点は移動していません。",
                       m_run->unmoved()),
                u"確認", MB_ICONEXCLAMATION);
        else
            End(kRun, u"座標移動を終了しました。", u"確認", MB_ICONINFORMATION);
        Focus();
        return;
    // MoveRun does not return kRead, having no separate reading phase; it is listed to complete
    // the switch.
    case EditStep::kRead:
    case EditStep::kMore:
        break;
    }
    m_progress.Show(shown);
    m_progress.Step();
}

} // namespace olza::filexfer
