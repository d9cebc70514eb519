/*
 * Lets the user start an automatic set observation and then drives it one target at a time. The
 * start dialog passes mode and lock choice back through the caller's pointers. In the run window
 * Prepare must come before the first Step, since it sets the total that Step compares with. Each
 * Step picks a target, keeps it as the current one, shows the progress and commands the
 * instrument; its return value tells the caller to wait, change sets or finish. The choice rests
 * on the station's entries, so a reading must be stored there before the next Step, or the same
 * target is picked again.
 */
#include "programs/planeobs/auto_set_dialogs.h"

#include "programs/planeobs/sets_resource.h"
#include "programs/planeobs/station_entries.h"

#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/queue.h"

#include <numbers>

namespace olza::planeobs {

namespace {

constexpr const char16_t* kSemiText =
    u"半自動は、観測対象点へ自動的に旋回します。\n※視準作業と記録作業は手動で行います。";
constexpr const char16_t* kFullText =
    u"全自動は、観測対象点への旋回→プリズムの捕捉\n→データの取得まで、すべて自動で"
    u"行います。\n※プリズムモードのみでの計測となります。";
constexpr const char16_t* kFullDistanceLine = u"\n※すべての1rデータに対して距離計測が必要です。";
// Indexed by face step. The second set begins on the reverse face, hence 2L before 2r.
constexpr const char16_t* kFaces[6] = {u"1r", u"1L", u"2L", u"2r", u"3r", u"3L"};
constexpr const char16_t* kTypes[4] = {u"多角点", u"境界点", u"突出点", u"現況点"};

int Seconds(double rad) {
    return static_cast<int>(rad * 648000.0 / std::numbers::pi);
}

} // namespace

BEGIN_MESSAGE_MAP(AutoSetStartDialog, TDialog)
ON_BN_CLICKED(IDC_AUTO_SEMI, OnMode)
ON_BN_CLICKED(IDC_AUTO_FULL, OnMode)
END_MESSAGE_MAP()

AutoSetStartDialog::AutoSetStartDialog(bool* semiAutomatic, bool* lockOff, const AutoCounts& counts,
                                       std::vector<CheckEntry> entries)
    : TDialog(IDD_AUTO_START), m_semi(semiAutomatic), m_lockOff(lockOff), m_counts(counts),
      m_entries(std::move(entries)) {}

BOOL AutoSetStartDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWMAXIMIZED);
    const bool status = TSLINKGetStatus(1) != 0;
    GetDlgItem(IDC_AUTO_PICTURE_PRISM)->ShowWindow(status ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_AUTO_PICTURE_PLAIN)->ShowWindow(status ? SW_HIDE : SW_SHOW);
    CheckDlgButton(IDC_AUTO_LOCK_OFF, *m_lockOff ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(IDC_AUTO_SEMI, IDC_AUTO_FULL, IDC_AUTO_SEMI);
    const auto& s = m_counts.steps;
    SetDlgItemText(IDC_AUTO_COUNTS, format(u"1L:%3d点\n2L:%3d点\n2r:%3d点\n3r:%3d点\n3L:%3d点\n計:%3d点",
                                           s[1], s[2], s[3], s[4], s[5], m_counts.total)
                                        .c_str());
    // With nothing left to observe the run cannot be started.
    GetDlgItem(IDOK)->EnableWindow(m_counts.total > 0);
    // CheckRadioButton sends no click notification, so the explanation and the lock box are set up
    // by a direct call.
    OnMode();
    return TRUE;
}

// The lock box is offered only for the fully automatic mode, with status 1 at zero and
// configuration mode 90 at zero; otherwise it is hidden.
void AutoSetStartDialog::OnMode() {
    CWnd* box = GetDlgItem(IDC_AUTO_LOCK_OFF);
    if (IsDlgButtonChecked(IDC_AUTO_FULL) != BST_CHECKED) {
        SetDlgItemText(IDC_AUTO_EXPLANATION, kSemiText);
        box->ShowWindow(SW_HIDE);
        return;
    }
    if (TSLINKGetStatus(1) != 0) {
        SetDlgItemText(IDC_AUTO_EXPLANATION, (std::u16string(kFullText) + kFullDistanceLine).c_str());
        box->ShowWindow(SW_HIDE);
    } else {
        SetDlgItemText(IDC_AUTO_EXPLANATION, kFullText);
        box->ShowWindow(TSLINKGetCnfMode(90) == 0 ? SW_SHOW : SW_HIDE);
    }
}

void AutoSetStartDialog::OnOK() {
    const bool full = IsDlgButtonChecked(IDC_AUTO_FULL) == BST_CHECKED;
    if (full) {
        // Tested before any question is asked: with status 1 equal to 1, one face-step-0 entry
        // without a distance is enough to refuse the fully automatic mode. The dialog stays open,
        // so the semi-automatic mode can still be chosen.
        if (FullAutoRefused(TSLINKGetStatus(1), m_entries)) {
            TMessageBox(u"1rの観測データで距離が計測されていない点がありますので全自動で開始できません。\n観"
                        u"測データを確"
                        u"認ください。",
                        u"確認", MB_ICONHAND);
            return;
        }
        if (TSLINKGetMsrMode(2) == 1) {
            if (TMessageBox(u"全自動での観測は、すべてプリズムモードで観測を行います。\nプリズムモードに切り"
                            u"替えます。\n"
                            u"よろしいですか？",
                            u"確認", MB_OKCANCEL) != IDOK)
                return;
            TSLINKSetMsrMode(2, 0);
        }
    }
    if (TMessageBox(u"自動対回観測を開始します。\nよろしいですか？\n\n注意：精度劣化の原因となるため、\n　　"
                    u"　機器動作"
                    u"中は手を触れないで\n　　　ください。",
                    u"確認", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    *m_semi = !full;
    *m_lockOff = TSLINKGetCnfMode(90) != 0 ? false : IsDlgButtonChecked(IDC_AUTO_LOCK_OFF) == BST_CHECKED;
    // The caller's flags are written only after the last confirmation; every earlier return leaves
    // them unchanged and the dialog open.
    EndDialog(1);
}

BEGIN_MESSAGE_MAP(AutoSetRunDialog, TDialog)
ON_BN_CLICKED(IDC_AUTO_ABORT, OnAbort)
END_MESSAGE_MAP()

AutoSetRunDialog::AutoSetRunDialog(WorkRecord& work) : TDialog(IDD_AUTO_RUN), m_work(work) {}

BOOL AutoSetRunDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_progress.SubclassDlgItem(IDC_AUTO_PROGRESS, this);
    return TRUE;
}

// The total covers all sets still to come, not just the current one, so the progress runs on
// across set changes.
void AutoSetRunDialog::Prepare() {
    m_total = CountAutoObservations(m_work.ctx, m_work.currentSet).total;
    m_count = 0;
    SetDlgItemText(IDC_AUTO_PROGRESS_COUNT, format(u"[%3d/%3d]", 0, m_total).c_str());
    SetDlgItemText(IDC_AUTO_TARGET, u"");
    SetDlgItemText(IDC_AUTO_STATE, u"観測前処理中...");
    m_progress.SetRange32(0, m_total);
    m_progress.SetPos(0);
}

int AutoSetRunDialog::Step() {
    // The count reaching the total ends the run even before a target is looked for.
    if (m_count >= m_total) {
        ShowWindow(SW_HIDE);
        return 3;
    }
    const StationContext& ctx = m_work.ctx;
    const AutoTarget t = SelectNextAutoTarget(ctx, m_work.currentSet);
    if (!t.found) {
        for (int id : {IDC_AUTO_PROGRESS_COUNT, IDC_AUTO_TARGET, IDC_AUTO_STATE})
            SetDlgItemText(id, u"");
        // With two sets as the most of any type, LastSetStart is 2: running out of targets in set
        // 0 returns 2, in set 2 it returns 3.
        return LastSetStart(ctx) == m_work.currentSet ? 3 : 2;
    }
    const ObsEntry& source = ctx.entries[static_cast<size_t>(t.index)];
    // The face step is the one to be observed, while kind, distance flag and prism constant come
    // from the earlier entry that serves as source.
    m_current = {source.kind, t.faceStep, t.type, t.pointNo, source.distanceFlag, source.prismConstant};
    // Counts targets begun, not readings recorded.
    ++m_count;
    SetDlgItemText(IDC_AUTO_PROGRESS_COUNT, format(u"[%3d/%3d]", m_count, m_total).c_str());
    const char16_t* kind = source.kind == kKindBacksight ? u"後視点" : kTypes[std::clamp(t.type, 0, 3)];
    SetDlgItemText(IDC_AUTO_TARGET, format(u"(%ls) [%ls] [%5d:%ls]", kFaces[t.faceStep], kind, t.pointNo,
                                           PointName(t.pointNo).c_str())
                                        .c_str());
    SetDlgItemText(IDC_AUTO_STATE, u"を観測中...");
    m_progress.SetPos(m_count);
    // A set's first backsight is where the instrument already points: only its reading is set.
    if (source.kind == kKindBacksight && t.faceStep == m_work.currentSet && t.faceStep >= 2) {
        const SetEndCondition c = LoadSetEndCondition();
        // Only 2 and 4 reach this point as first steps of a set, so everything but 2 takes the
        // value for the third set.
        double seconds = t.faceStep == 2 ? c.ha2l : c.ha3r;
        Calc_dmssec(&seconds);
        TSLINKInputHAngle(static_cast<int>(seconds));
        return 0;
    }
    const TurnAngles a = AutoTurnAngles(ctx, t);
    if (TSLINKGetStatus(1) == 0)
        TSLINKPrismHold(0);
    TSLINKRotateAngle(Seconds(a.ha), TSLINKXchgV0Dir(Seconds(a.va)));
    // The lookup goes by type and point number among face-step-0 entries, so a reverse-face source
    // also finds its point's distance. Zero means none was measured, and focusing is skipped.
    const double distance = Face0Distance(ReadStationEntries(m_work), t.type, t.pointNo);
    if (distance > 0)
        TSLINKAutoFocus(distance);
    return 0;
}

void AutoSetRunDialog::OnAbort() {
    ShowWindow(SW_HIDE);
    // Message 4 with lParam 0 reports an abort by the user. It is posted, so this handler returns
    // before the parent acts on it.
    GetParent()->PostMessage(WM_AUTOSTEP, 4, 0);
}

} // namespace olza::planeobs
