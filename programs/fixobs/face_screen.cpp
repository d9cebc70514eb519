/*
 * Turns instrument events into field values and stored faces for the screens derived from it.
 * OnInstrumentEvent fills the distances and posts kFixRecordStep; OnRecordStep then starts a
 * distance that is still needed, or reads the angles and, except for kind 2, calls the screen's
 * OnNext. A failed automatic turn posts kFixStopAuto, which halts measuring and tells the
 * surveyor. m_turn, m_measuring, m_distanceState and m_saved90 carry the progress from one event
 * to the next, so a change to one case must be checked against the others.
 */
#include "programs/fixobs/face_screen.h"

#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/program.h"
#include "programs/fixobs/reductions.h"

#include "outside/beeper/beeper.h"

#include "common/shell_messages.h"
#include "libs/formkit/message_box.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/time.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/queue.h"
#include "programs/fixobs/no_value.h"

namespace olza::fixobs {

namespace {

// Events are dropped while a record step or the stop box runs; the flag is the program's, so a
// screen opened from inside a step does not see them either.
class EventsOff {
public:
    EventsOff() : m_was(Program().eventsOn) { Program().eventsOn = false; }
    // Puts back the former value instead of true, so an inner guard does not switch events on
    // while an outer one is still running.
    ~EventsOff() { Program().eventsOn = m_was; }
    EventsOff(const EventsOff&) = delete;
    EventsOff& operator=(const EventsOff&) = delete;

private:
    bool m_was;
};

} // namespace

BEGIN_MESSAGE_MAP(FaceScreen, TDialog)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_MESSAGE(kFixRecordStep, OnRecordStep)
ON_MESSAGE(kFixStopAuto, OnStopAuto)
END_MESSAGE_MAP()

void FaceScreen::LinkFaceFields() {
    // The angle fields round as the setting says when the screen opens, not as it was at load.
    const short rounding = static_cast<short>(GetIntJkn(u"AngHoho"));
    LinkEdit(m_ha, IDC_FIX_HA, kNone, 4, rounding, 5);
    LinkEdit(m_va, IDC_FIX_VERTICAL, kNone, 4, rounding, 5);
    LinkEdit(m_sd1, IDC_FIX_SLOPE, kNone, 0.0, 9999.9999, 4, 4);
    LinkEdit(m_sd2, IDC_FIX_SLOPE2, kNone, 0.0, 9999.9999, 4, 4);
}

bool FaceScreen::Given(CWnd& field, bool empty, const char16_t* message) {
    if (!empty)
        return true;
    TMessageBox(message, u"入力エラー", MB_ICONHAND);
    field.SetFocus();
    return false;
}

void FaceScreen::SetReflector() {
    m_record.reflectorMm = FixReflectorMm();
}

void FaceScreen::TakeFaceLeft(uint8_t kind, int pointNo, double targetHeight) {
    m_record.pointNo = pointNo;
    m_record.kind = kind;
    m_record.status = records::kFixStatusComplete;
    m_record.method = 0;
    m_record.targetHeight = targetHeight;
    SetReflector();
    if (m_record.face[0].observed == 0)
        State().flags.fs = targetHeight;
}

void FaceScreen::TakeFace(int face, bool measured, bool sd1Shown, bool sd2Shown) {
    records::FixFaceBlock& b = m_record.face[face];
    b.horizontal = m_ha.GetVal();
    b.vertical = m_va.GetVal();
    b.distanceMeasured = measured ? 1 : 0;
    b.slope1 = sd1Shown ? m_sd1.GetVal() : 0;
    b.slope2 = sd2Shown ? m_sd2.GetVal() : 0;
    if (b.observed != 0)
        return;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    b.hour = static_cast<uint8_t>(now.wHour);
    b.minute = static_cast<uint8_t>(now.wMinute);
    b.second = static_cast<uint8_t>(now.wSecond);
    b.observed = 1;
}

// Measuring is stopped and m_measuring cleared first, so a distance that arrives late fills its
// field without posting another record step. FixToDms comes last, so that FixToZenith works on the
// angle as the instrument delivers it.
void FaceScreen::ReadAngles() {
    TSLINKStopDist();
    m_measuring = false;
    TSLINKPlaySound(1);
    m_ha.SetVal(FixToDms(TSLINKGetDistData(14)));
    m_va.SetVal(FixToDms(FixToZenith(TSLINKGetDistData(15))));
}

// Kinds 0 and 3 start the distance if it is missing, kind 2 only reads the angles, and the rest
// read and store. For example, event 41 posts kind 0 with m_sd1 empty: measuring starts, event 20
// fills m_sd1 and posts kind 0 again, and this time the face is stored.
LRESULT FaceScreen::OnRecordStep(WPARAM kind, LPARAM) {
    const EventsOff off;
    if ((kind == 0 || kind == 3) && MeasuresDistance() && (m_sd1.IsNull() || m_sd1.GetVal() == 0)) {
        m_measuring = true;
        // State 1 sends the next reading to m_sd1, state 2 to m_sd2.
        m_distanceState = 1;
        TSLINKStartDist();
    } else if (kind == 2) {
        ReadAngles();
    } else {
        ReadAngles();
        OnNext();
    }
    return 0;
}

LRESULT FaceScreen::OnStopAuto(WPARAM, LPARAM reason) {
    const EventsOff off;
    m_turn.full = false;
    TSLINKSetCnfMode(101, 0);
    TSLINKStopDist();
    TSLINKClrFace2String();
    m_measuring = false;
    // Reason 1 comes from event 32 after the search has failed for good, reason 2 from event 25.
    const char16_t* text = reason == 1 ? u"プリズムが見つからないため、\n処理を中止しました。"
                           : reason == 2 ? u"測距が行えないため、\n処理を中止しました。"
                                         : u"不明なエラーが発生したため、\n処理を中止しました。";
    TMessageBox(text, u"自動観測の中止", MB_ICONHAND);
    return 0;
}

void FaceScreen::RestoreSetting90() {
    // A negative m_saved90 means that no setting is waiting to be put back.
    if (m_saved90 < 0)
        return;
    TSLINKPrismHold(0);
    TSLINKSetCnfMode(90, m_saved90);
    m_saved90 = -1;
}

void FaceScreen::WriteBackSetting90() {
    if (m_saved90 >= 0)
        TSLINKSetCnfMode(90, m_saved90);
    m_saved90 = -1;
}

LRESULT FaceScreen::OnInstrumentEvent(WPARAM code, LPARAM) {
    // Events that arrive while the flag is off are dropped, not kept for later.
    if (!Program().eventsOn)
        return 0;
    const bool onFace2 = TSLINKGetAngleFace() == 1;
    switch (code) {
    case 0:
    case 1:
        TSLINKStopDist();
        m_measuring = false;
        break;
    case 13:
        // In a semi-automatic turn the surveyor only hears a beep; in a full one the program holds
        // the prism itself. With a nonzero status 7, measuring is stopped before the hold and
        // started again after it.
        if (m_turn.semi) {
            SoundBeep(30, 0);
        } else if (m_turn.full) {
            if (TSLINKGetStatus(7) == 0) {
                TSLINKPrismHold(1);
            } else {
                TSLINKStopDist();
                TSLINKPrismHold(1);
                TSLINKSetMsrMode(1, 0);
                TSLINKStartDist();
            }
        }
        break;
    case 14:
        if (m_turn.full)
            PostMessage(kFixRecordStep, 3, 0);
        break;
    case 20:
    case 21:
    case 22:
        SetReflector();
        // With two distances shown, the first reading only moves the state to 2, and the second
        // posts kind 1, which stores without testing m_sd1 again. Outside a record step nothing is
        // posted and the state returns to 1, so further readings alternate between the fields.
        if (m_distanceState == 1) {
            m_sd1.SetVal(TSLINKGetDistData(16));
            if (m_sd2.IsWindowVisible())
                m_distanceState = 2;
            else if (m_measuring)
                PostMessage(kFixRecordStep, 0, 0);
        } else {
            m_sd2.SetVal(TSLINKGetDistData(16));
            if (m_measuring)
                PostMessage(kFixRecordStep, 1, 0);
            else
                m_distanceState = 1;
        }
        break;
    case 25:
        if (m_turn.full) {
            if (onFace2)
                TSLINKReverseAngle();
            // The flag is cleared before the stop is posted, so events arriving in between no
            // longer drive the automatic turn.
            m_turn.full = false;
            PostMessage(kFixStopAuto, 0, 2);
        }
        break;
    case 30:
        if (m_turn.full) {
            Sleep(200);
            // Puts the setting back after a retry that succeeded, and restarts hold and measuring
            // around the change. m_saved90 keeps its value on purpose of the test in event 32,
            // which then allows no second retry for this point.
            if (m_saved90 > 0) {
                TSLINKPrismHold(0);
                TSLINKSetCnfMode(90, m_saved90);
                TSLINKStopDist();
                TSLINKPrismHold(1);
                TSLINKSetMsrMode(1, 0);
                TSLINKStartDist();
            }
            // The face is asked for again here, since the value in onFace2 dates from before the
            // wait and the restart.
            if (TSLINKGetAngleFace() == 1) {
                if (m_record.face[0].slope1 > 0)
                    TSLINKAdjustFace2();
                else
                    PostMessage(kFixRecordStep, 3, 0);
            }
        }
        break;
    case 32:
        if (m_turn.full) {
            // With setting 90 at 1, the first failure saves 1, sets 0 and searches again; a second
            // failure finds m_saved90 at 1, restores it and stops. With the setting already 0, the
            // first failure stops at once.
            if (TSLINKGetCnfMode(90) > 0 && m_saved90 < 0) {
                // One more search with the setting switched off; it is put back afterwards.
                TSLINKStopDist();
                TSLINKPrismHold(0);
                m_saved90 = TSLINKGetCnfMode(90);
                TSLINKSetCnfMode(90, 0);
                TSLINKPrismHold(1);
            } else {
                RestoreSetting90();
                if (onFace2)
                    TSLINKReverseAngle();
                m_turn.full = false;
                PostMessage(kFixStopAuto, 0, 1);
            }
        }
        break;
    case 34:
        if (m_turn.full) {
            if (!MeasuresDistance())
                TSLINKStopDist();
            PostMessage(kFixRecordStep, 3, 0);
        }
        break;
    case 40:
        // With m_measuring off, the distances started here only fill the fields; no record step
        // follows them.
        m_measuring = false;
        if (MeasuresDistance()) {
            m_distanceState = 1;
            TSLINKStartDist();
        }
        break;
    case 41:
        PostMessage(kFixRecordStep, 0, 0);
        break;
    case 42:
        PostMessage(kFixRecordStep, 2, 0);
        break;
    default:
        break;
    }
    return 0;
}

} // namespace olza::fixobs
