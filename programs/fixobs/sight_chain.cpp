/*
 * Takes a list of points through turning, searching, measuring and storing, on one face or two,
 * one short step at a time. Select picks the work, Turn starts the rotation, Event answers the
 * instrument and posts Measure, Store or Fail, and Advance leads back to Select. Between steps the
 * position rests in m_current, m_face and m_cycles and the data in m_record, so these must be
 * right before a step is posted. With checkRun the targets come from stored records instead of
 * hand sightings. Instrument settings changed on the way are kept in m_saved90 and m_prism to be
 * put back.
 */
#include "programs/fixobs/sight_chain.h"

#include "programs/fixobs/program_state.h"
#include "programs/fixobs/reductions.h"
#include "programs/fixobs/settings.h"
#include "programs/fixobs/work_record.h"

#include "outside/beeper/beeper.h"

#include "libs/tslink/tslink.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/time.h"

namespace olza::fixobs {

namespace {

constexpr int kSelect = 0, kTurn = 1, kMeasure = 2, kStore = 3, kFail = 4, kAdvance = 5;

} // namespace

int FixSightChain::CompleteCount() const {
    int n = 0;
    for (const FixSightEntry& e : entries)
        n += e.state == records::kFixStatusComplete ? 1 : 0;
    return n;
}

// Counts the work and posts the first step, or returns false with nothing posted if no work is
// left. Entries keep their state from an earlier run, so a new start takes up the unfinished ones.
bool FixSightChain::Start() {
    const FixState& s = State();
    m_current = 0;
    m_turning = false;
    planned = 0;
    progress = 0;
    // Faces are counted, not points. With two faces a new or failed entry adds 2, one with its
    // left face stored adds 1 and a complete one nothing, so one of each of new, left and complete
    // makes 3.
    for (const FixSightEntry& e : entries) {
        if (e.state == records::kFixStatusComplete)
            continue;
        ++planned;
        if (s.cond.faceCount == 2 && e.state != records::kFixStatusLeft)
            ++planned;
    }
    if (planned == 0)
        return false;
    const int junban = FixAutoJunban();
    // Setting 0 makes one cycle over both kinds. Setting 1 takes the full-automatic points first
    // and 2 the semi-automatic ones, each followed by a second cycle for the other kind.
    m_cycles = junban == 0 ? 1 : 2;
    m_cycleKind = junban;
    m_face = 0;
    m_start = m_current;
    running = true;
    m_view.ProgressChanged();
    m_view.PostStep(kSelect);
    return true;
}

void FixSightChain::Pause() {
    TSLINKPrismHold(0);
    // The mode is still 0 if the second search was cut short. After a lock in that search Event
    // has already put it back, and nothing needs restoring.
    if (m_saved90 > 0 && TSLINKGetCnfMode(90) == 0) {
        TSLINKSetCnfMode(90, m_saved90);
        m_saved90 = -1;
    }
    running = false;
    RestorePrism();
}

void FixSightChain::RestorePrism() {
    if (m_prismSaved)
        TSLINKSetCnfFactor(20, m_prism);
    // With the flag cleared, a Close after a Pause leaves the constant alone, and the next
    // UseRecordConstant saves it afresh.
    m_prismSaved = false;
}

void FixSightChain::Resume() {
    // The interrupted point goes through Turn again, which counts it again, so its count is taken
    // back first.
    --progress;
    running = true;
    m_turning = false;
    m_view.PostStep(kSelect);
}

void FixSightChain::Close() {
    if (m_saved90 > 0) {
        if (checkRun) {
            TSLINKStopDist();
            TSLINKPrismHold(0);
        }
        TSLINKSetCnfMode(90, m_saved90);
    }
    m_saved90 = -1;
    RestorePrism();
    TSLINKSetCnfMode(101, 0);
}

void FixSightChain::Step(int step) {
    // A step posted before a pause may arrive after it and must not act.
    if (!running)
        return;
    switch (step) {
    case kSelect:
        Select();
        break;
    case kTurn:
        Turn();
        break;
    case kMeasure:
        Measure();
        break;
    case kStore:
        Store();
        break;
    case kFail:
        Fail();
        break;
    case kAdvance:
        Advance();
        break;
    default:
        break;
    }
}

// In the order that takes all first faces before the second ones, the second pass runs backwards
// and ends below 0; every other pass ends past the last entry.
bool FixSightChain::PassEnd() const {
    if (FixAutoTejun() == 1 && m_face == 1)
        return m_current < 0;
    return m_current >= static_cast<int>(entries.size());
}

void FixSightChain::Select() {
    FixState& s = State();
    // Allows the next target its own second search, see code 32 in Event.
    m_saved90 = -1;
    // A check run needs no record looked up here: TurnToReference reads it itself.
    if (!PassEnd() && checkRun) {
        m_view.PostStep(kTurn);
        return;
    }
    if (!PassEnd()) {
        const FixSightEntry& e = Current();
        if (e.state == records::kFixStatusNone || e.state == records::kFixStatusFailed) {
            if (m_face == 0) {
                // A point that failed after its face left was stored is observed again into the
                // record it has, never into a second one.
                m_recordIndex = e.recordIndex >= 0 ? e.recordIndex : FixPointCount(s);
                FixReadPoint(s, m_recordIndex, &m_record);
                m_view.PostStep(kTurn);
            } else {
                // The first face was not stored, so the second has nothing to complete; it is
                // counted and passed over.
                ++progress;
                m_view.ProgressChanged();
                m_view.PostStep(kAdvance);
            }
        } else {
            // m_record may hold another point by now. The record written with the first face is
            // read back so that the second face is added to it.
            if (m_face == 1 && e.recordIndex >= 0) {
                m_recordIndex = e.recordIndex;
                FixReadPoint(s, m_recordIndex, &m_record);
            }
            m_view.PostStep(kTurn);
        }
        return;
    }
    // All first faces are done; the second faces follow from the last entry back. Three entries
    // are visited as 0, 1, 2 and then 2, 1, 0.
    if (s.cond.faceCount == 2 && FixAutoTejun() == 1 && m_face == 0) {
        m_face = 1;
        m_current = static_cast<int>(entries.size()) - 1;
        m_view.PostStep(kSelect);
        return;
    }
    // With two cycles the count drops to 1 here and the kind left out so far is run from the
    // start; the next time it drops to 0 and the run ends.
    if (--m_cycles > 0) {
        m_cycleKind = FixAutoJunban() == 1 ? 2 : 1;
        m_face = 0;
        m_current = m_start;
        m_view.PostStep(kSelect);
        return;
    }
    running = false;
    m_current = 0;
    m_face = 0;
    TSLINKPrismHold(0);
    RestorePrism();
    if (TSLINKGetAngleFace() == 1)
        TSLINKReverseAngle();
    m_view.Finished();
    SoundBeep(29, 0);
}

void FixSightChain::Turn() {
    FixSightEntry& e = Current();
    // The point belongs to the other cycle. It is passed over without counting, because its turn
    // there counts it.
    if ((m_cycleKind == 1 && e.semi) || (m_cycleKind == 2 && !e.semi)) {
        m_view.PostStep(kAdvance);
        return;
    }
    m_full = !e.semi;
    TSLINKSetFace2String(m_full ? u" 全自動観測中！" : u" 半自動観測中！");
    m_view.Handling(m_current, m_full ? u"全自動観測中" : u"半自動観測中");
    if (checkRun) {
        TurnToReference();
        return;
    }
    // This face was stored earlier and Start left it out of the plan, so progress does not move.
    if (e.state == records::kFixStatusComplete || (e.state == records::kFixStatusLeft && m_face == 0)) {
        m_view.PostStep(kAdvance);
        return;
    }
    ++progress;
    m_view.ProgressChanged();
    if (TSLINKGetStatus(1) == 0 && TSLINKGetStatus(7) == 0)
        TSLINKPrismHold(0);
    int ha = FixDmsToSec(e.horizontal);
    int va = TSLINKXchgV0Dir(FixDmsToSec(e.vertical));
    // An entry holds one pair of angles; for the second face they are converted before turning.
    if (m_face == 1)
        FixOtherFace(&ha, &va);
    TSLINKRotateAngle(ha, va);
    // Until code 12 reports the end of the turn, Event ignores code 32.
    m_turning = true;
}

// The turn of a check point: its record read afresh, the instrument turned to its reference
// coordinates; a point without them fails at once.
void FixSightChain::TurnToReference() {
    FixState& s = State();
    FixSightEntry& e = Current();
    // In a check run entry n stands for record n, and the entry's state is taken from the record.
    m_recordIndex = m_current;
    FixReadPoint(s, m_recordIndex, &m_record);
    e.state = m_record.status;
    e.recordIndex = m_current;
    if (e.state == records::kFixStatusComplete || (e.state == records::kFixStatusLeft && m_face == 0)) {
        m_view.PostStep(kAdvance);
        return;
    }
    ++progress;
    m_view.ProgressChanged();
    // A point that failed on the first face is counted but not tried on the second.
    if (e.state == records::kFixStatusFailed && m_face == 1) {
        m_view.PostStep(kAdvance);
        return;
    }
    int ha = 0, va = 0;
    double sd = 0;
    const records::FixCoordBlock ref = m_record.reference;
    if (ref.valid == 0 ||
        FixTurnAngles(s, m_face, ref.x, ref.y, ref.z, m_record.targetHeight, &ha, &va, &sd) != 0) {
        m_view.PostStep(kFail);
        return;
    }
    if (TSLINKGetStatus(1) == 0 && TSLINKGetStatus(7) == 0)
        TSLINKPrismHold(0);
    TSLINKRotateAngle(ha, va);
    m_turning = true;
    TSLINKAutoFocus(sd);
}

// The check run measures with the record's constant; the instrument's own is kept to be put back.
void FixSightChain::UseRecordConstant() {
    if (!checkRun)
        return;
    // Saved the first time only; a later call would otherwise keep the previous record's constant
    // as the instrument's own.
    if (!m_prismSaved)
        m_prism = TSLINKGetCnfFactor(20);
    m_prismSaved = true;
    // The record holds millimetres, the instrument takes metres: -30 becomes -0.03.
    TSLINKSetCnfFactor(20, m_record.reflectorMm / 1000.0);
}

void FixSightChain::Measure() {
    UseRecordConstant();
    TSLINKSetMsrMode(2, 0);
    // With an identification tracking the lock is not awaited: give the instrument a moment.
    if (TSLINKGetStatus(7) != 0)
        Sleep(500);
    TSLINKStartDist();
    // Tells Event that the next distance to arrive is the first one.
    m_distanceState = 1;
}

void FixSightChain::Store() {
    FixState& s = State();
    TSLINKStopDist();
    FixSightEntry& e = Current();
    m_record.kind = records::kFixKindPoint;
    m_record.pointNo = e.pointNo;
    m_record.targetHeight = e.targetHeight;
    records::FixFaceBlock& b = Block();
    b.observed = 1;
    b.distanceMeasured = 1;
    b.horizontal = FixToDms(TSLINKGetDistData(14));
    b.vertical = FixToDms(FixToZenith(TSLINKGetDistData(15)));
    // A face observed again in a run takes the time of this observation.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    b.hour = static_cast<uint8_t>(now.wHour);
    b.minute = static_cast<uint8_t>(now.wMinute);
    b.second = static_cast<uint8_t>(now.wSecond);
    // A check run forms the means and compares them with the reference already in the record; an
    // ordinary run makes its result the reference.
    if (checkRun) {
        FixStoreMeans(s, &m_record);
        if (FixCompareWithReference(s, &m_record) == 0)
            m_record.observed.valid = 1;
    } else {
        FixStoreReference(s, &m_record);
    }
    m_record.method = m_full ? 0 : 1;
    // With two faces the first one leaves the point half done and the second completes it; with
    // one face it is complete at once.
    const uint8_t status =
        m_face == 0 && s.cond.faceCount == 2 ? records::kFixStatusLeft : records::kFixStatusComplete;
    m_record.status = status;
    if (FixWritePoint(s, m_recordIndex, m_record, 1) != 0) {
        // Not stored: the point is failed, so the run observes it again rather than building on
        // a record that is not there.
        e.state = records::kFixStatusFailed;
    } else {
        // The index is noted only after the first face is written, so Select can tell an entry
        // with a record from one that still needs a new one.
        e.state = status;
        if (m_face == 0)
            e.recordIndex = m_recordIndex;
    }
    m_view.RowChanged(m_current);
    m_view.PostStep(kAdvance);
}

void FixSightChain::Fail() {
    Current().state = records::kFixStatusFailed;
    // An ordinary run keeps the failure in the entry alone. A check run must write it to the
    // record too, because TurnToReference takes the state from there.
    if (checkRun) {
        m_record.status = records::kFixStatusFailed;
        FixWritePoint(State(), m_recordIndex, m_record, 1);
    }
    m_view.RowChanged(m_current);
    m_view.PostStep(kAdvance);
}

void FixSightChain::Advance() {
    const FixState& s = State();
    // Either both faces of a point follow each other before the next point, or the index runs up
    // on the first face and down on the second. With one face it just runs up.
    if (s.cond.faceCount == 2 && FixAutoTejun() == 0) {
        if (m_face == 1) {
            m_face = 0;
            ++m_current;
        } else {
            m_face = 1;
        }
    } else if (s.cond.faceCount == 2) {
        m_current += m_face == 0 ? 1 : -1;
    } else {
        ++m_current;
    }
    m_view.PostStep(kSelect);
}

void FixSightChain::RecordKey() {
    UseRecordConstant(); // the surveyor's sighting skips the measure step too
    TSLINKStartDist();
    m_distanceState = 1;
}

void FixSightChain::Event(int code) {
    switch (code) {
    case 12:
        m_turning = false;
        if (!running)
            break;
        // A semi-automatic point is left to the surveyor: tracking is released, a tone sounds, and
        // the chain waits until RecordKey starts the distance.
        if (!m_full) {
            TSLINKPrismHold(0);
            SoundBeep(30, 0);
        } else if (TSLINKGetStatus(7) == 0) {
            TSLINKPrismHold(1);
        } else {
            // Here no lock is awaited, so the measure step is posted right away.
            TSLINKPrismHold(1);
            TSLINKSetMsrMode(1, 0);
            m_view.PostStep(kMeasure);
        }
        break;
    case 14:
        if (running && m_full)
            m_view.PostStep(kMeasure);
        break;
    case 20:
    case 21:
    case 22:
        if (!running)
            break;
        if (!checkRun) // the check run set the instrument from the record
            m_record.reflectorMm = FixReflectorMm();
        // With two distances the first goes to slope1 and the chain waits for another, which goes
        // to slope2 and leads to the store step. Otherwise the first one is enough.
        if (m_distanceState == 1) {
            Block().slope1 = TSLINKGetDistData(16);
            if (State().cond.distanceCount == 2)
                m_distanceState = 2;
            else
                m_view.PostStep(kStore);
        } else {
            Block().slope2 = TSLINKGetDistData(16);
            m_view.PostStep(kStore);
        }
        break;
    case 25:
        if (running) {
            TSLINKStopDist();
            m_view.PostStep(kFail);
        }
        break;
    case 30:
        if (!running)
            break;
        Sleep(200);
        // The lock came from the second search, so the saved mode is put back before measuring.
        // m_saved90 stays set, which makes a later code 32 fail the point instead of searching a
        // third time.
        if (m_saved90 > 0) {
            TSLINKStopDist();
            TSLINKPrismHold(0);
            TSLINKSetCnfMode(90, m_saved90);
            TSLINKPrismHold(1);
            TSLINKSetMsrMode(1, 0);
            // Locked on the second search: measured without the measure step, so the record's
            // constant is set here, or the point would be measured with the instrument's own.
            UseRecordConstant();
            TSLINKStartDist();
            m_distanceState = 1;
        } else {
            m_view.PostStep(kMeasure);
        }
        break;
    case 32:
        if (!running || m_turning)
            break;
        // If mode 90 is 2, the first code 32 saves the 2 and searches with 0, and a second one
        // puts the 2 back and fails the point. If it is 0 from the start, the first code 32
        // already fails it.
        if (m_full && TSLINKGetCnfMode(90) > 0 && m_saved90 < 0) {
            // One more search with the plain prism tracking; the setting is put back afterwards.
            TSLINKStopDist();
            TSLINKPrismHold(0);
            m_saved90 = TSLINKGetCnfMode(90);
            TSLINKSetCnfMode(90, 0);
            TSLINKPrismHold(1);
            break;
        }
        if (m_saved90 > 0) {
            // The check run stops the distance before the tracking is switched back.
            if (checkRun)
                TSLINKStopDist();
            TSLINKPrismHold(0);
            TSLINKSetCnfMode(90, m_saved90);
            m_saved90 = -1;
        }
        TSLINKStopDist();
        m_view.PostStep(kFail);
        break;
    default:
        break;
    }
}

} // namespace olza::fixobs
