// The getters of measured values and states. Each answers its fixed value while the library is
// closed.

#include "libs/tslinkT/core/cnf_record.h"
#include "libs/tslinkT/core/inst_info.h"
#include "libs/tslinkT/core/pass_kind.h"
#include "libs/tslinkT/core/ts_core.h"

#include <cstring>

namespace {

// Null while the library is closed, so every user tests it before reading and picks its own closed
// value.
const TsMeasure* values() {
    TsCore* core = TsCore::Current();
    return core ? &core->Measure() : nullptr;
}

// Without a positive target id the answer is 0. Otherwise it is 1, unless the target kind has a
// special form and the instrument reports the matching capability bit: kind 3 gives 3 with bit
// 0x800 set and 1 without it.
int id_tracking_kind(const TsMeasure& m, const TsCnfRecord& r) {
    if (r.target_id <= 0)
        return 0;
    switch (r.target_kind) {
    case 1:
    case 11:
        return m.capability1 & 0x400 ? 2 : 1;
    case 3:
    case 13:
    case 22:
        return m.capability1 & 0x800 ? 3 : 1;
    case 21:
        return m.capability1 & 0x8000 ? 4 : 1;
    default:
        return 1;
    }
}

// The chosen method counts only when the instrument has its bit: aim_method 2 gives 2 if
// capability2 has 0x2, else 0.
int narrow_grip_kind(const TsMeasure& m, const TsCnfRecord& r) {
    if (r.aim_method == 1)
        return m.capability2 & 0x1 ? 1 : 0;
    if (r.aim_method == 2)
        return m.capability2 & 0x2 ? 2 : 0;
    return 0;
}

} // namespace

extern "C" {

int TSLINKGetAngleData(int item) {
    const TsMeasure* m = values();
    return m ? m->AngleItem(item) : kNoAngle;
}

double TSLINKGetDistData(int item) {
    const TsMeasure* m = values();
    return m ? m->DistItem(item) : kNoDistance;
}

double TSLINKGetPercentData(int item) {
    const TsMeasure* m = values();
    return m ? m->PercentItem(item) : kNoDistance;
}

// Item 1 has no case and gives 0 like an unknown item, which is also the answer while closed.
int TSLINKGetStatus(int item) {
    const TsMeasure* m = values();
    if (!m)
        return 0;
    switch (item) {
    case 0:
        return m->link_kind;
    case 2:
        return m->capability1;
    case 3:
        return m->capability2;
    case 4:
        return ReportedPassKind();
    case 5:
        // 0 is not tracking, 1 tracking without lock, 2 locked. The lock flag is ignored when
        // tracking is 0.
        return m->tracking == 0 ? 0 : m->tracking_locked ? 2 : 1;
    case 6:
        return id_tracking_kind(*m, CnfSnapshot());
    case 7:
        return narrow_grip_kind(*m, CnfSnapshot());
    default:
        return 0;
    }
}

int TSLINKGetMsrMode(int item) {
    const TsMeasure* m = values();
    return m ? m->MsrModeItem(item) : 0;
}

int TSLINKGetDistStatus(int item) {
    const TsMeasure* m = values();
    return m ? m->DistStatusItem(item) : 0;
}

int TSLINKGetAngleFace(void) {
    const TsMeasure* m = values();
    return m ? m->Face() : 0;
}

// The buffer must hold a whole TsInstInfo. A null pointer is returned untouched, and the record
// can be read while the library is closed.
void* TSLINKGetInstInfo(void* out) {
    if (out) {
        const TsInstInfo info = InstInfo();
        std::memcpy(out, &info, sizeof info);
    }
    return out;
}

int TSLINKGetBattery(void) {
    const TsMeasure* m = values();
    // The closed value is -1 because 0 is a real battery level.
    return m ? m->battery.get() : -1;
}

int TSLINKGetCompensatorSw(void) {
    return CompensatorSwitch();
}

int TSLINKGetCompensatorCheck(void) {
    return CompensatorCheck();
}

} // extern "C"
