/*
 * Carries instrument events into the measuring fields of a screen and converts added distances for
 * display. ProfMeasureEvent starts or stops the distance measurement, fills distance and angles
 * and, once a set is complete, posts WM_PROFRECORD to the screen. The caller owns trigger, which
 * is only read here and decides whether an arriving distance is recorded at once.
 */
#include "programs/profobs/measure_fields.h"

#include "programs/profobs/context.h"
#include "programs/profobs/profobs_resource.h"
#include "programs/profobs/settings.h"

#include "libs/tslink/tslink.h"
#include "platform/mfc/dialog.h"
#include "platform/user/queue.h"

namespace olza::profobs {

namespace {

void ReadAngles(const ProfMeasureFields& f) {
    f.ha.SetSec(TSLINKGetAngleData(1));
    f.va.SetSec(TSLINKXchgV0Dir(TSLINKGetAngleData(3)));
}

} // namespace

bool ProfMeasureEvent(CDialog& screen, const ProfMeasureFields& f, int code, int* trigger) {
    // Posted, not sent, so the screen records only after this handler has returned, with the
    // fields already filled.
    auto record = [&] { ::PostMessage(screen.GetSafeHwnd(), WM_PROFRECORD, 0, 0); };
    switch (code) {
    case 40:
        TSLINKStartDist();
        return false;
    case 41:
        TSLINKStopDist();
        if (f.sd.GetVal(), f.sd.IsNull()) {
            TSLINKStartDist(); // the record follows the next distance
        } else {
            ReadAngles(f);
            record();
        }
        return false;
    case 22:
        f.sd.SetVal(TSLINKGetDistData(4));
        // Completes a code 41 that found no distance: if the caller still holds 41 in trigger,
        // this distance ends the measurement and is recorded. Otherwise it is just shown and
        // measuring goes on.
        if (*trigger == 41) {
            TSLINKStopDist();
            ReadAngles(f);
            record();
        }
        return false;
    case 42:
        TSLINKStopDist();
        ReadAngles(f);
        return false;
    // Distance and angles come together here, and this is the one code that returns true; no
    // record is posted.
    case 70:
        f.sd.SetVal(TSLINKGetDistData(21));
        f.ha.SetSec(TSLINKGetAngleData(19));
        f.va.SetSec(TSLINKXchgV0Dir(TSLINKGetAngleData(20)));
        return true;
    default:
        return false;
    }
}

void ProfShowStation(TEditDbl& added, TEditInt& station, TEditDbl& plus, double value) {
    added.SetVal(value);
    if (records::ProfHasValue(value)) {
        const ProfStationPos p = ProfSplitStation(Context().pitches, value);
        station.SetVal(p.station);
        plus.SetVal(p.plus);
    } else {
        // Both fields get their empty values, so no station from an earlier value stays on show.
        station.SetVal(999999999);
        plus.SetVal(records::kProfNoValue);
    }
}

// Keeps the first five entries at most: of seven in the list, the last two are not written.
void ProfKeepHeights(TComboDbl& list) {
    std::vector<std::u16string> items;
    for (int i = 0; i < list.GetCount() && i < 5; ++i) {
        CString text;
        list.GetLBText(i, text);
        items.emplace_back(text.GetString());
    }
    ProfWriteHeightHistory(items);
}

} // namespace olza::profobs
