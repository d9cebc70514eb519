// 351/352 observation screen: the commands of the function buttons, the end of a station with
// its accuracy check, and the steps of an automatic set.

#include "programs/setobs-common/spur_observation_screen.h"

#include "programs/setobs-common/accuracy_confirm_screen.h"
#include "programs/setobs-common/auto_progress_screen.h"
#include "programs/setobs-common/auto_start_screen.h"
#include "programs/setobs-common/confirmation_drawing_screen.h"
#include "programs/setobs-common/context.h"
#include "programs/setobs-common/observation_screen.h"
#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/point_search_screen.h"
#include "programs/setobs-common/program.h"
#include "programs/setobs-common/setobs_constants.h"
#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/spur_accuracy_screen.h"
#include "programs/setobs-common/spur_function_buttons.h"
#include "programs/setobs-common/station_table.h"

#include "libs/tslink/tslink.h"
#include "outside/beeper/beeper.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"

#include <algorithm>
#include <cmath>

namespace olza::setobs {

namespace {

// Radians to whole arc seconds, rounded to the nearest; the factor is 180 × 3600 / π, so π/2 gives
// 324000.
int Seconds(double radians) {
    return static_cast<int>(std::lround(radians * 206264.80624709636));
}

} // namespace

// The command follows from the caption now on the button and the current page, so a press does
// what the surveyor reads there, and a blank button does nothing.
void SpurObservationScreen::Button(int id) {
    CString caption;
    GetDlgItemText(id, caption);
    switch (SpurCommandOf(id, m_secondPage, std::u16string(caption.GetString()))) {
    case SpurCommand::SwitchPage:
        m_secondPage = !m_secondPage;
        ShowButtons();
        return;
    case SpurCommand::End:
        return EndCommand();
    case SpurCommand::MakeName:
        return MakeName();
    case SpurCommand::Previous:
        // Before the first entry lies the station screen, so there is no step to load.
        if (m_index == 0) {
            Program::Get().SwitchScreen(IDD_STATION);
            return;
        }
        return LoadStep(m_index - 1);
    case SpurCommand::Record:
        return Record();
    case SpurCommand::Automatic:
        return StartAutomatic();
    case SpurCommand::BacksightCheck:
        return BacksightCheck();
    case SpurCommand::Insert:
        return Insert();
    // An inserted entry without a reading holds nothing to lose, so unlike Delete this asks no
    // question. The same index is then loaded again.
    case SpurCommand::Release:
        DeleteObservation(m_index);
        m_nextMode = 2;
        return LoadStep(m_index);
    case SpurCommand::Delete:
        return Delete();
    case SpurCommand::Drawing:
        // The drawing may never have been made or its window may be gone, hence both tests.
        if (m_drawing && m_drawing->GetSafeHwnd() != nullptr)
            m_drawing->Display(true);
        return;
    case SpurCommand::Search:
        return Search();
    case SpurCommand::None:
        return;
    }
}

void SpurObservationScreen::EndCommand() {
    // The question about the check comes only in 351 and with at least two table entries;
    // otherwise the station ends at once.
    if (Ctx().programNo != 351 || Table().count <= 1)
        return EndStation();
    // Any answer other than the two tested below leaves the station open on the current entry.
    int answer = IDC_AQ_BACK;
    {
        // The inner block ends before the answer is acted on, so m_events has its former value
        // again when the check or the station's end runs.
        FlagCleared off(m_events);
        AccuracyConfirmScreen confirm;
        answer = static_cast<int>(confirm.DoModal());
    }
    if (answer == IDC_AQ_DO)
        RunAccuracyCheck();
    else if (answer == IDC_AQ_SKIP)
        EndStation();
}

void SpurObservationScreen::EndStation() {
    Context& c = Ctx();
    // Kept apart because currentStation moves on below, while the end time and the station point
    // belong to the station just finished.
    const int slot = c.currentStation;
    // A station with one entry or none gets no end time and doesn't change the remembered next
    // point.
    if (Table().count > 1) {
        SetStationEndTime(slot, false);
        c.settings.nextKousi = c.stations[static_cast<size_t>(slot)].stationPoint;
    }
    // Stops at the last slot: from kMaxStations - 2 it moves to kMaxStations - 1 and then stays
    // there.
    if (c.currentStation < kMaxStations - 1)
        ++c.currentStation;
    Program::Get().SwitchScreen(IDD_STATION);
}

void SpurObservationScreen::RunAccuracyCheck() {
    // The screen works on a copy, so m_index moves only through LoadStep and only after a jump was
    // chosen.
    int index = m_index;
    int result = IDCANCEL;
    {
        FlagCleared off(m_events);
        SpurAccuracyScreen check(&index, this);
        result = static_cast<int>(check.DoModal());
    }
    // OK ends the station, the jump loads the chosen entry to be observed again, and a cancel,
    // also the one after missing backsight data, changes nothing.
    if (result == IDOK) {
        EndStation();
    } else if (result == IDC_SA_GO_TO) {
        m_nextMode = 2;
        LoadStep(index);
    }
}

void SpurObservationScreen::MakeName() {
    // The number counts as missing both when the field is empty and when it holds the marker for
    // no value.
    if (m_no.IsNull() || m_no.GetPno() == kNoValue) {
        Box(u"観測点Noを入力してください。", u"入力エラー", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return;
    }
    // AutoName gets no argument, so the number from the field is put into the record before the
    // call.
    m_record.pointNo = m_no.GetPno();
    m_name.SetVal(AutoName().c_str());
}

// Checks that points remain and that their face-right entries fit the table, asks for the mode,
// then shows the progress window and posts step 0 to OnAutoStep.
void SpurObservationScreen::StartAutomatic() {
    const SpurRemaining left = RemainingSpur();
    if (left.total == 0) {
        Box(u"自動対回観測を行う点が\n存在しません。", u"確認", MB_ICONHAND);
        return;
    }
    const int entries = Table().count;
    // Each remaining reading needs a new entry. Deleting a face-left point frees two, its own and
    // the one planned for the other face, so an excess of 4 asks for 2 points to be deleted.
    if (entries + left.total > kSpurEntries) {
        const std::u16string text =
            format(u"測点数が制限を超えるため\n自動計測は行えません。\n1rの視準点を[%d]点削除"
                   u"すれば\n自動計測を行うことができます。",
                   (entries + left.total - kSpurEntries) / 2);
        Box(text.c_str(), u"確認", MB_ICONHAND);
        return;
    }
    m_semiAutomatic = 0;
    {
        // Leaving by the return below also restores m_events, through the destructor.
        FlagCleared off(m_events);
        AutoStartScreen start(&m_semiAutomatic, this);
        if (start.DoModal() != IDOK)
            return;
    }
    m_progress->ShowWindow(SW_SHOW);
    m_progress->Reset(left.face1);
    // Posted rather than called, so this handler finishes before the first step runs.
    PostMessage(WM_AUTOSTEP, 0, 0);
}

// Turns the instrument to the stored face-left backsight and, on OK, back to where it pointed.
// Without a readable backsight nothing moves.
void SpurObservationScreen::BacksightCheck() {
    const int b = SpurBacksightOf(0);
    ObservationRecord backsight;
    if (b < 0 || ReadObservationRecordAt(b, &backsight) != 1)
        return;
    // Both angles have to be read before the turn, as they are the only note of the direction to
    // return to.
    const int h = TSLINKGetAngleData(1);
    const int v = TSLINKGetAngleData(3);
    double ha = backsight.ha, va = backsight.va;
    Calc_dmsrad(&ha);
    Calc_dmsrad(&va);
    // The stored angles were converted in place to radians and go out as whole seconds. The
    // vertical one passes TSLINKXchgV0Dir here and on the way back.
    TSLINKRotateAngle(Seconds(ha), TSLINKXchgV0Dir(Seconds(va)));
    // After Cancel the instrument stays on the backsight.
    if (Box(u"後視点方向のチェックを完了後、\n[OK]ボタンを押してください。\n元の方向へ旋回します。",
            u"後視点方向チェック", MB_OKCANCEL | MB_ICONINFORMATION) == IDOK)
        TSLINKRotateAngle(h, TSLINKXchgV0Dir(v));
}

void SpurObservationScreen::Insert() {
    if (Box(u"現在の観測点の前にデータを\n挿入します。\nよろしいですか？", u"確認",
            MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    InsertObservation(m_index); // a full table takes nothing
    m_nextMode = 2;
    LoadStep(m_index);
}

void SpurObservationScreen::Delete() {
    if (Box(u"現在の観測点データを削除します\nデータを戻す事はできません\nよろしいですか？", u"確認",
            MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    // A copy, not a reference: after the deletion the table no longer holds this entry at m_index,
    // but its point and face are still needed.
    const ObservationEntry e = Table().entries[static_cast<size_t>(m_index)];
    if (!DeleteObservation(m_index))
        return; // the write error has been reported
    // The drawing loses a point only with its face-left entry; deleting a face-right reading
    // leaves the point drawn.
    if (e.setIndex == 0 && m_drawing && m_drawing->GetSafeHwnd() != nullptr)
        m_drawing->Remove(e.point);
    LoadStep(m_index);
}

void SpurObservationScreen::Search() {
    // A copy again, so a cancelled search leaves the current entry alone.
    int index = m_index;
    INT_PTR result = IDCANCEL;
    {
        FlagCleared off(m_events);
        PointSearchScreen search(&index);
        result = search.DoModal();
    }
    if (result != IDOK)
        return;
    m_nextMode = 2;
    LoadStep(index);
}

// Prepares the record for the face-right reading of the target chosen by the progress window.
// Kinds other than the backsight become an observed point, and the distance flag and prism
// constant come from the target.
void SpurObservationScreen::TakeAutoTarget() {
    const AutoTarget& t = m_progress->Target();
    m_record.kind = t.sourceKind == records::kSpurBacksight ? records::kSpurBacksight : records::kSpurPoint;
    m_record.setIndex = 1;
    m_record.pointNo = t.point;
    m_record.pointType = t.pointType;
    m_record.distanceFlag = t.distanceFlag;
    m_record.prismConstant = t.prismConstant;
}

// Runs the automatic set as a chain of posted messages: 0 starts it, 1 asks for the next target, 2
// finishes and 3 aborts with a reason. Posting returns control to the message loop between steps,
// so a press of a button can be handled. Steps 1 to 3 check m_automatic, so a message left in the
// queue after the end does nothing.
LRESULT SpurObservationScreen::OnAutoStep(WPARAM step, LPARAM reason) {
    switch (step) {
    case 0:
        m_automatic = true;
        // This mode is on for the length of the set; FinishAutomatic and AbortAutomatic both
        // switch it off, and a new way out must do so too.
        TSLINKSetCnfMode(101, 1);
        PostMessage(WM_AUTOSTEP, 1, 0);
        return 0;
    case 1: {
        if (!m_automatic)
            return 0;
        const int result = m_progress->Next();
        if (result != kTurning) {
            // Next's result is itself the number of the following step; a 3 sent this way carries
            // reason 0.
            PostMessage(WM_AUTOSTEP, static_cast<WPARAM>(result), 0);
            return 0;
        }
        m_nextMode = SpurBacksightOf(0) >= 0 ? 2 : 1;
        // The count is the index just past the last entry, so the reading is taken as a new one;
        // with 5 entries, index 5 is loaded.
        LoadStep(Table().count);
        return 0;
    }
    case 2:
        if (m_automatic)
            FinishAutomatic();
        return 0;
    case 3:
        if (m_automatic)
            AbortAutomatic(reason);
        return 0;
    default:
        return 0;
    }
}

void SpurObservationScreen::FinishAutomatic() {
    // Cleared first, so that later steps still in the queue are ignored.
    m_automatic = false;
    TSLINKSetCnfMode(101, 0);
    // The set ends on the reversed face, so the instrument is turned back when it doesn't report
    // face 0.
    if (TSLINKGetAngleFace() != 0)
        TSLINKReverseAngle();
    if (TSLINKGetMsrMode(2) == 0)
        TSLINKPrismHold(0);
    SoundBeep(29, 0);
    m_nextMode = 2;
    // Moves past the last reading but never beyond the table's last index, kSpurEntries - 1.
    LoadStep(std::min(m_index + 1, kSpurEntries - 1));
    // Comes last because its outcome may end the station or load another entry, replacing the step
    // loaded above.
    RunAccuracyCheck();
}

void SpurObservationScreen::AbortAutomatic(LPARAM reason) {
    m_automatic = false;
    TSLINKSetCnfMode(101, 0);
    // The measurement is stopped before the message below, which waits for the surveyor.
    StopDistance();
    m_progress->ShowWindow(SW_HIDE);
    // 0 is the stop button, 1 a prism not found, 2 a distance that can't be measured; another
    // reason gives a box without text.
    const char16_t* text = reason == 0 ? u"[中止]ボタンにより処理が\n中止されました。"
                           : reason == 1 ? u"プリズムが見つからないため、\n処理を中止しました。"
                           : reason == 2 ? u"測距が行えないため、\n処理を中止しました。"
                                         : u"";
    Box(text, u"自動対回観測の中止", MB_ICONHAND);
}

} // namespace olza::setobs
