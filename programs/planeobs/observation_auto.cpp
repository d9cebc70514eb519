// The observation screen's side of an automatic set observation: the start, the steps between
// the run window and the recording, and the instrument events that only a run listens to.

#include "programs/planeobs/observation_screen.h"

#include "programs/planeobs/auto_sets.h"
#include "programs/planeobs/planeobs_resource.h"
#include "programs/planeobs/sets_resource.h"
#include "programs/planeobs/station_entries.h"

#include "libs/tslink/tslink.h"
#include "outside/beeper/beeper.h"
#include "platform/core/constants.h"
#include "platform/kernel/clock.h"
#include "platform/user/controls/button.h"
#include "platform/user/queue.h"

namespace olza::planeobs {

// Nothing is measured here. The caller still holds the gate closed, and the posted step 0 starts
// the run once the button handler has returned.
void ObservationScreen::StartAutoRun() {
    const AutoCounts counts = CountAutoObservations(m_work.ctx, m_work.currentSet);
    if (counts.total == 0) {
        Box(u"自動対回観測を行う点が\n存在しません。", u"確認", MB_ICONHAND);
        return;
    }
    // Both choices go through locals, so a cancelled dialog leaves m_semiAuto and the lockOff
    // setting as they were.
    bool semi = true;
    bool lockOff = m_work.settings.lockOff;
    AutoSetStartDialog start(&semi, &lockOff, counts, ReadStationEntries(m_work));
    if (start.DoModal() != 1)
        return;
    m_semiAuto = semi;
    m_work.settings.lockOff = lockOff;
    if (!m_autoRun) {
        m_autoRun = std::make_unique<AutoSetRunDialog>(m_work);
        m_autoRun->Create(IDD_AUTO_RUN, this);
    }
    m_autoRun->ShowWindow(SW_SHOW);
    m_autoRun->BringWindowToTop(); // over the screen's own controls
    m_autoRun->Prepare();
    PostMessage(WM_AUTOSTEP, 0, 0);
}

// The flag drops as the record is posted, so a second event for the same target posts nothing
// until step 1 of OnAutoStep raises it again. Kind 3 skips the matching that kind 0 does first.
void ObservationScreen::PostAutoRecord() {
    if (!m_autoAwaiting)
        return;
    m_autoAwaiting = false;
    PostMessage(WM_RECORDSTEP, 3, 0);
}

// True means the event is used up. False hands it to the manual switch in OnInstrumentEvent, which
// is how the distance events 20 to 22 still fill their fields during a run.
bool ObservationScreen::OnAutoEvent(int code) {
    if (!m_autoRunning)
        return false;
    const bool full = !m_semiAuto;
    switch (code) {
    case 12: // turned
        if (m_semiAuto) {
            SoundBeep(30, 0);
        } else if (TSLINKGetStatus(7) != 0) {
            TSLINKStopDist();
            TSLINKPrismHold(1);
            TSLINKSetMsrMode(1, 0);
            TSLINKStartDist();
        } else {
            TSLINKPrismHold(1);
        }
        return true;
    case 14: // face 2 adjusted
        if (full)
            PostAutoRecord();
        return true;
    case 15: // the set's start reading applied
        if (m_semiAuto)
            SoundBeep(56, 0);
        else
            PostAutoRecord();
        return true;
    case 25: // no distance
    case 32: // no prism within its time
        // The reason posted is the index of the message in kReasons: 1 for event 32, 2 for event
        // 25.
        if (full && m_autoAwaiting) {
            m_autoAwaiting = false;
            m_autoRun->ShowWindow(SW_HIDE);
            PostMessage(WM_AUTOSTEP, 4, code == 32 ? 1 : 2);
        }
        return full;
    case 30: { // locked
        if (!m_autoAwaiting)
            return true;
        if (!m_semiAuto && m_work.settings.lockOff) {
            TSLINKPrismHold(0);
            Sleep(500);
        }
        const double firstDistance =
            Face0Distance(ReadStationEntries(m_work), m_record.pointType, m_record.pointNo);
        // With a first distance on hand the second face is adjusted before recording, and event 14
        // then posts the record in full mode. Without one, full mode records at once.
        if (TSLINKGetAngleFace() == 1 && firstDistance > 0)
            TSLINKAdjustFace2();
        else if (full)
            PostAutoRecord();
        return true;
    }
    case 34:
        if (full) {
            if (IsDlgButtonChecked(IDC_MEASURE_DISTANCE) != BST_CHECKED)
                TSLINKStopDist();
            PostAutoRecord();
        }
        return full;
    default:
        return false;
    }
}

LRESULT ObservationScreen::OnAutoStep(WPARAM code, LPARAM reason) {
    switch (code) {
    case 0:
        m_autoRunning = true;
        TSLINKSetCnfMode(101, 1);
        PostMessage(WM_AUTOSTEP, 1, 0);
        break;
    case 1: {
        // Drops a step 1 that was still queued when the run ended or was stopped.
        if (!m_autoRunning)
            break;
        const int result = m_autoRun->Step();
        // Results 2 and 3 are also the codes of the steps that follow: 2 closes the set, 3
        // finishes the run.
        if (result == 2 || result == 3) {
            PostMessage(WM_AUTOSTEP, static_cast<WPARAM>(result), 0);
            break;
        }
        // currentSet is the set's first face step (0, 2 or 4), so start and start + 1 are its two
        // faces. A set without a backsight on either one begins with the backsight.
        const int start = m_work.currentSet;
        m_newKind = m_work.ctx.BacksightEntry(start) < 0 && m_work.ctx.BacksightEntry(start + 1) < 0
                        ? kKindBacksight
                        : kKindTarget;
        m_autoAwaiting = true;
        ShowEntry(static_cast<int>(m_work.ctx.entries.size()));
        break;
    }
    case 2:
        // Sounded before the set advances: currentSet 0 gives 8, currentSet 2 gives 9.
        if (m_semiAuto)
            SoundBeep(8 + m_work.currentSet / 2, 1);
        SetEndRequest();
        PostMessage(WM_AUTOSTEP, 1, 0);
        break;
    case 3:
        // Must be down before NextEntry, or ShowEntry would fill the new entry from the run's last
        // target.
        m_autoRunning = false;
        m_autoAwaiting = false;
        TSLINKSetCnfMode(101, 0);
        if (TSLINKGetAngleFace() != 0)
            TSLINKReverseAngle();
        if (TSLINKGetMsrMode(2) == 0)
            TSLINKPrismHold(0);
        SoundBeep(29, 0);
        NextEntry();
        AccuracyCheck();
        break;
    case 4: {
        m_autoRunning = false;
        m_autoAwaiting = false;
        if (m_autoRun)
            m_autoRun->ShowWindow(SW_HIDE);
        TSLINKStopDist();
        TSLINKSetCnfMode(101, 0);
        // A distance that still arrives is then shown but not recorded.
        m_recordAfter = false;
        static const char16_t* const kReasons[3] = {u"[中止]ボタンにより処理が\n中止されました。",
                                                    u"プリズムが見つからないため、\n処理を中止しました。",
                                                    u"測距が行えないため、\n処理を中止しました。"};
        Box(kReasons[std::clamp<LPARAM>(reason, 0, 2)], u"自動対回観測の中止", MB_ICONHAND);
        break;
    }
    default:
        break;
    }
    return 0;
}

} // namespace olza::planeobs
