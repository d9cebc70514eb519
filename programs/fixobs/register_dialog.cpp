/*
 * Recalculates or registers the points of the selected work record, at most one per timer tick, so
 * the dialog can repaint and answer its buttons in between. Load opens the data and picks the
 * phase; Recompute or Register then handles point m_next on each tick until the count is reached.
 * The dialog ends with 1 after Finish, also when there were no points, and with 2 when cancelled
 * or stopped by a failure.
 */
#include "programs/fixobs/register_dialog.h"

#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/reductions.h"
#include "programs/fixobs/work_record.h"

#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/unstored_box.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::fixobs {

namespace {

constexpr UINT_PTR kStepTimer = 1;
constexpr UINT kStepMs = 500;
constexpr UINT kFastStepMs = 50;

constexpr int kLoad = 0, kRecompute = 1, kRegister = 2;

bool Observed(const records::FixPointRecord& r) {
    return r.status == records::kFixStatusLeft || r.status == records::kFixStatusComplete;
}

} // namespace

BEGIN_MESSAGE_MAP(RegisterDialog, TDialog)
ON_BN_CLICKED(IDC_FIX_BUTTON0, OnSpeedUp)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

RegisterDialog::RegisterDialog(CWnd* parent) : TDialog(IDD_FIX_REGISTER_RUN, parent) {}

BOOL RegisterDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    // Copied before Load opens the data: m_mode keeps telling recalculation (4) from registration,
    // while the later steps test s.mode for the kind of the opened work.
    m_mode = State().mode;
    SetWindowText(m_mode == 4 ? u"座標を再計算中..." : u"座標領域へ観測座標を登録中...");
    ShowWindow(SW_SHOWNORMAL);
    m_phase = kLoad;
    m_next = 0;
    SetTimer(kStepTimer, kStepMs, nullptr);
    return TRUE;
}

void RegisterDialog::OnSpeedUp() {
    // Setting a timer with the same id replaces it, so the interval drops from 500 to 50 ms and no
    // second timer runs.
    SetTimer(kStepTimer, kFastStepMs, nullptr);
}

void RegisterDialog::OnCancel() {
    // The message box runs its own message loop, so ticks still arrive while the question is open;
    // OnTimer drops them because of this flag.
    m_paused = true;
    const int answer = TMessageBox(u"処理を中止しますか？", u"確認", MB_YESNO | MB_ICONQUESTION);
    m_paused = false;
    if (answer == IDYES)
        EndDialog(2);
}

void RegisterDialog::OnTimer(UINT_PTR id) {
    if (id != kStepTimer || m_busy || m_paused)
        return;
    // A step may open a message box whose loop delivers further ticks. The flag keeps a second
    // step from starting inside the first.
    m_busy = true;
    Tick();
    m_busy = false;
}

void RegisterDialog::Tick() {
    if (m_phase == kLoad)
        Load();
    else if (m_phase == kRecompute)
        Recompute();
    else
        Register();
}

// Runs on the first tick rather than in OnInitDialog, so the dialog is already shown while the
// data is read. It uses up no point.
void RegisterDialog::Load() {
    FixState& s = State();
    BeginWaitCursor();
    FixLoadWork(s, s.selectedData);
    EndWaitCursor();
    if (FixPointCount(s) == 0) {
        Finish(u"観測点が存在しないため終了します。");
        return;
    }
    m_phase = m_mode == 4 ? kRecompute : kRegister;
}

void RegisterDialog::Recompute() {
    FixState& s = State();
    if (m_next >= FixPointCount(s)) {
        Finish(u"再計算が完了しました");
        return;
    }
    // Advances before anything can return, so a skipped record costs one tick and is not tried
    // again.
    const int index = m_next++;
    records::FixPointRecord r;
    // A record without an observation has no means to recompute from: it stays as it is.
    if (FixReadPoint(s, index, &r) != 0 || !Observed(r))
        return;
    if (s.mode == 0) {
        // Starting from the stored reference means that a failed calculation shows and writes back
        // the old coordinates.
        double x = r.reference.x, y = r.reference.y, z = r.reference.z;
        if (FixPointCoords(s, r.meanHorizontal, r.meanVertical, r.meanSlope, r.targetHeight, &x, &y, &z) ==
            0) {
            r.reference.x = x;
            r.reference.y = y;
            r.reference.z = z;
        }
        Show(r.pointNo, x, y, z);
    } else {
        // In the other modes the reference stays fixed, and the observed coordinates and
        // differences are renewed against it.
        FixCompareWithReference(s, &r);
        Show(r.pointNo, r.observed.x, r.observed.y, r.observed.z);
    }
    // A record that cannot be written ends the run with the write error the store showed.
    if (FixWritePoint(s, index, r, 0) != 0)
        Stop();
}

void RegisterDialog::Register() {
    FixState& s = State();
    if (m_next >= FixPointCount(s)) {
        if (m_declined == 0)
            Finish(u"登録が完了しました。");
        else
            Finish(format(u"登録が完了しました。\n上書きしなかった %d 点は\n登録していません。", m_declined)
                       .c_str());
        return;
    }
    const int index = m_next++;
    records::FixPointRecord r;
    if (FixReadPoint(s, index, &r) != 0)
        return;
    // Reference work registers its reference block, other work the observed one.
    const records::FixCoordBlock c = s.mode == 0 ? r.reference : r.observed;
    // A block without values would overwrite the point with zeros.
    if (c.valid == 0)
        return;
    Show(r.pointNo, c.x, c.y, c.z);
    std::u16string name;
    // The name already in the list is stored again with the new coordinates; a point without one
    // is passed on with an empty name.
    FixPointName(r.pointNo, &name);
    // A declined overwrite keeps that point and goes on; a failure ends the run.
    const int stored = FixStorePoint(r.pointNo, name, c.x, c.y, c.z);
    if (stored == JZA_REFUSED_OVERWRITE)
        ++m_declined;
    if (!pointstore::store_run_goes_on(GetSafeHwnd(), stored))
        Stop();
}

void RegisterDialog::Stop() {
    KillTimer(kStepTimer);
    EndDialog(2);
}

void RegisterDialog::Show(int number, double x, double y, double z) {
    SetDlgItemText(IDC_FIX_RUN_NO, format(u"%ld", static_cast<long>(number)).c_str());
    std::u16string name;
    FixPointName(number, &name);
    SetDlgItemText(IDC_FIX_RUN_NAME, name.c_str());
    SetDlgItemText(IDC_FIX_X, FixFmtCoord(x, 1).c_str());
    SetDlgItemText(IDC_FIX_Y, FixFmtCoord(y, 1).c_str());
    SetDlgItemText(IDC_FIX_Z, FixFmtCoord(z, 1).c_str());
}

void RegisterDialog::Finish(const char16_t* text) {
    // Stopped before the box opens, since its message loop would otherwise go on receiving ticks
    // while the user reads.
    KillTimer(kStepTimer);
    TMessageBox(text, u"確認", MB_ICONINFORMATION);
    EndDialog(1);
}

void RegisterDialog::OnDestroy() {
    KillTimer(kStepTimer);
    TDialog::OnDestroy();
}

} // namespace olza::fixobs
