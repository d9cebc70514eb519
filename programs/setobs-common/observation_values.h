#pragma once
// What the two observation screens (350's and 351/352's) share: the four value fields with where
// each value came from, the distance readings and the instrument's automatic-set events.

#include "common/records/setobs_records.h"
#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"

#include <cstdint>
#include <memory>

namespace olza::setobs {

class AutoProgressScreen;

class ObservationValues {
protected:
    ObservationValues();
    ~ObservationValues();

    // The value of field i (horizontal, vertical, distance 1, 2); the no-value marker when empty.
    double Value(int i);
    // A value changed since the field took focus (or since it was loaded) is marked keyed.
    void ValueLeft(int i);
    // Focus changes of the value fields `ids`: the value on entry, the source on leaving.
    void TrackValueFocus(const int (&ids)[4], int id, int code);
    // A distance reading (events 20-22) into distance 1, or distance 2 of `count` 2; gives the
    // record step to post, or -1.
    int TakeDistance(int count);
    // A one-key measurement (event 70): angles, and `distances` (0-2) distance fields.
    void TakeMeasurement(int distances);
    // The automatic set's events 12, 14, 15 and 30; `distanceOf` is the point's face-left
    // distance. Gives the record step to post, or -1.
    int AutomaticEvent(unsigned code, double (*distanceOf)(int point));
    // The target height, classes and remark of a record, each from its field when it is shown.
    void TakeEntryFields(records::ObservationRecord& r, bool height, bool sign, bool material, bool remark);
    // The class lists, given the fields' codes; on OK both fields take the picked ones.
    void PickClasses();
    void StopDistance();
    bool FullAutomatic() const { return m_automatic && m_semiAutomatic == 0; }

    records::ObservationRecord m_record{};
    int m_source[4] = {9, 9, 9, 9};
    double m_focusValue[4] = {};
    int m_phase = 1;
    bool m_pending = false;
    bool m_automatic = false;
    uint8_t m_semiAutomatic = 0;
    std::unique_ptr<AutoProgressScreen> m_progress;

    TEditDms m_ha, m_va;
    TEditDbl m_sd1, m_sd2;
    TComboDbl m_height;
    TEditInt m_sign, m_material;
    TEditStr m_remark;
};

} // namespace olza::setobs
