/*
 * Applies an instrument event to the distance and angle fields and tells the screen whether to
 * record, move the focus or do nothing. The caller keeps the trigger between calls, because event
 * 41 without a distance can only restart the measurement and leave the recording to the next event
 * 22. After event 40, event 22 just refreshes the distance.
 */
#include "programs/xsecobs/measure_events.h"

#include "programs/xsecobs/screen_base.h"

#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"

#include <cmath>

namespace olza::xsecobs {

namespace {

void ReadAngles(const XsecTsFields& f, int h, int v) {
    if (f.ha != nullptr)
        f.ha->SetSec(TSLINKGetAngleData(h));
    // Only the vertical angle goes through the conversion for the zero direction; the horizontal
    // one is taken as read.
    f.va.SetSec(TSLINKXchgV0Dir(TSLINKGetAngleData(v)));
}

} // namespace

int XsecArcSeconds(double dms) {
    Calc_dmssec(&dms);
    // Rounded, not cut: a conversion result of 3599.9999 has to give 3600 seconds.
    return static_cast<int>(std::lround(dms));
}

double XsecDms(int seconds) {
    double v = seconds;
    Calc_secdms(&v);
    return v;
}

XsecMeasure XsecTsEvent(const XsecTsFields& f, int code, int* trigger) {
    switch (code) {
    case 22:
        f.sd.SetVal(TSLINKGetDistData(4));
        if (*trigger != 41)
            return XsecMeasure::None;
        TSLINKStopDist();
        // The record takes the distance and angles of the one measurement.
        f.sd.SetVal(TSLINKGetDistData(29));
        ReadAngles(f, 1, 28);
        *trigger = 0;
        return XsecMeasure::Record;
    case 40:
        *trigger = 40;
        TSLINKStartDist();
        return XsecMeasure::None;
    case 41: {
        *trigger = 41;
        TSLINKStopDist();
        const double sd = f.sd.GetVal();
        // With a distance already in the field the record is made at once from it and the present
        // angles.
        if (f.sd.IsNull() || !XsecHas(sd)) {
            TSLINKStartDist(); // the record follows the next distance
            return XsecMeasure::None;
        }
        ReadAngles(f, 1, 3);
        return XsecMeasure::Record;
    }
    case 42:
        TSLINKStopDist();
        ReadAngles(f, 1, 3);
        return XsecMeasure::None;
    case 70:
        // A finished measurement fills all the fields from its own data numbers, without starting
        // or stopping the distance meter and without touching the trigger.
        f.sd.SetVal(TSLINKGetDistData(21));
        ReadAngles(f, 19, 20);
        return XsecMeasure::FocusNext;
    default:
        return XsecMeasure::None;
    }
}

} // namespace olza::xsecobs
