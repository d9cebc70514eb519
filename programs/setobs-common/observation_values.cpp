/*
 * Moves values between the entry fields, the instrument and the observation record, and remembers
 * for each of the four values whether it was measured (source 9) or keyed (source 1). Focus events
 * catch keyed changes, while distance and one-key readings fill the fields and set the source back
 * to 9. The phase and the pending flag carry a distance sequence from one event to the next. Event
 * handlers answer with a record step for the caller to post, or -1 for nothing to do.
 */
#include "programs/setobs-common/observation_values.h"

#include "programs/setobs-common/auto_progress_screen.h"
#include "programs/setobs-common/class_list_screen.h"
#include "programs/setobs-common/context.h"
#include "programs/setobs-common/setobs_constants.h"
#include "programs/setobs-common/settings.h"

#include "libs/tslink/tslink.h"
#include "outside/beeper/beeper.h"
#include "platform/core/constants.h"
#include "platform/kernel/clock.h"
#include "platform/user/messages.h"

#include <algorithm>
#include <string>

namespace olza::setobs {

ObservationValues::ObservationValues() = default;
ObservationValues::~ObservationValues() = default;

// An empty field gives the marker and not 0, so ValueLeft can tell clearing a field from keying a
// zero. An index above 2 means the second distance.
double ObservationValues::Value(int i) {
    switch (i) {
    case 0:
        return m_ha.IsNull() ? kNoDouble : m_ha.GetVal();
    case 1:
        return m_va.IsNull() ? kNoDouble : m_va.GetVal();
    case 2:
        return m_sd1.IsNull() ? kNoDouble : m_sd1.GetVal();
    default:
        return m_sd2.IsNull() ? kNoDouble : m_sd2.GetVal();
    }
}

// Compares with the loaded record or with the value noted on focus, as EnterFocus tells. A
// distance of 12.345 left as 12.350 becomes keyed; left unchanged, it keeps its source.
void ObservationValues::ValueLeft(int i) {
    const double records[4] = {m_record.ha, m_record.va, m_record.sd1, m_record.sd2};
    const TEdit* fields[4] = {&m_ha, &m_va, &m_sd1, &m_sd2};
    const double before = fields[i]->EnterFocus() != 0 ? records[i] : m_focusValue[i];
    if (Value(i) != before)
        m_source[i] = 1;
}

// `ids` must be in the order of Value: horizontal, vertical, distance 1, distance 2.
void ObservationValues::TrackValueFocus(const int (&ids)[4], int id, int code) {
    for (int i = 0; i < 4; ++i) {
        if (id != ids[i])
            continue;
        if (code == EN_SETFOCUS)
            m_focusValue[i] = Value(i);
        else if (code == EN_KILLFOCUS)
            ValueLeft(i);
    }
}

void ObservationValues::TakeEntryFields(records::ObservationRecord& r, bool height, bool sign, bool material,
                                        bool remark) {
    r.targetHeight = height && !m_height.IsNull() ? m_height.GetVal() : 0;
    r.signClass = static_cast<uint8_t>(sign && !m_sign.IsNull() ? m_sign.GetVal() : 0);
    r.materialClass = static_cast<uint8_t>(material && !m_material.IsNull() ? m_material.GetVal() : 0);
    // Cleared first, so that a shorter remark leaves nothing of the old one behind; at most 13
    // UTF-16 units are copied.
    std::fill(std::begin(r.remark), std::end(r.remark), u'\0');
    if (remark) {
        const CString text = m_remark.GetVal();
        std::u16string s(text.GetString());
        std::copy_n(s.begin(), std::min<size_t>(s.size(), 13), r.remark);
    }
}

void ObservationValues::PickClasses() {
    int sign = m_sign.IsNull() ? 0 : m_sign.GetVal();
    int material = m_material.IsNull() ? 0 : m_material.GetVal();
    ClassListScreen list(&sign, &material);
    if (list.DoModal() != IDOK)
        return;
    m_sign.SetVal(sign);
    m_material.SetVal(material);
}

void ObservationValues::StopDistance() {
    TSLINKStopDist();
    m_pending = false;
}

// With `count` 2, the first reading fills distance 1, moves to phase 2 and gives -1; the second
// fills distance 2 and gives 1 if a record is pending, otherwise phase 1 returns. With `count` 1,
// a pending record gives 0 at once.
int ObservationValues::TakeDistance(int count) {
    if (m_phase == 1) {
        m_sd1.SetVal(TSLINKGetDistData(4));
        m_source[2] = 9;
        if (count == 2)
            m_phase = 2;
        else if (m_pending)
            return 0;
        return -1;
    }
    m_sd2.SetVal(TSLINKGetDistData(4));
    m_source[3] = 9;
    if (m_pending)
        return 1;
    m_phase = 1;
    return -1;
}

void ObservationValues::TakeMeasurement(int distances) {
    if (distances > 0) {
        m_sd1.SetVal(TSLINKGetDistData(21));
        m_source[2] = 9;
    }
    if (distances > 1) {
        m_sd2.SetVal(TSLINKGetDistData(21));
        m_source[3] = 9;
    }
    // Drops a half-finished distance sequence, so the next TakeDistance starts again with distance
    // 1.
    m_phase = 1;
    m_pending = false;
    m_source[0] = m_source[1] = 9;
    m_ha.SetSec(TSLINKGetAngleData(19));
    m_va.SetSec(TSLINKXchgV0Dir(TSLINKGetAngleData(20)));
}

int ObservationValues::AutomaticEvent(unsigned code, double (*distanceOf)(int point)) {
    switch (code) {
    case 12:
        if (m_automatic && m_semiAutomatic != 0)
            SoundBeep(30, 0);
        else if (m_automatic)
            TSLINKPrismHold(1);
        return -1;
    case 14:
        return FullAutomatic() ? 3 : -1;
    case 15:
        if (m_automatic && m_semiAutomatic != 0)
            SoundBeep(56, 0);
        else if (m_automatic)
            return 3;
        return -1;
    case 30:
        if (!m_automatic)
            return -1;
        // The hold is released, with a half-second wait, only in the full automatic mode and when
        // the setting asks for it.
        if (m_semiAutomatic == 0 && Ctx().settings.lockOff) {
            TSLINKPrismHold(0);
            Sleep(500);
        }
        // On face right with a known face-left distance the instrument is adjusted and no step is
        // posted yet. Otherwise full automatic goes on with step 3, and semi-automatic leaves it
        // to the user.
        if (TSLINKGetAngleFace() != 0 && distanceOf(m_record.pointNo) > 0)
            TSLINKAdjustFace2();
        else if (m_semiAutomatic == 0)
            return 3;
        return -1;
    default:
        return -1;
    }
}

} // namespace olza::setobs
