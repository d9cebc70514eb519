/*
 * Copies an angle report field by field into a value-initialised TsReport, so nothing in the
 * result is left unset. Only laser, locked_now and lost are worked out, each to 0 or 1.
 */
#include "libs/tslinkT/driver/ts_report.h"

TsReport MakeTsReport(const AngleReport& r) {
    TsReport t{};
    t.state = r.instrument_state;
    t.tilt_state = r.compensator_state;
    t.result = r.status;
    t.laser = r.switch_flag ? 1 : 0;
    t.external_power = r.bytes[4];
    t.charge = r.bytes[5];
    t.distance_taken = r.flags[0];
    // The flags don't follow the order of the struct: flags[1] covers the idle angles and flags[2]
    // the main pair, so this line and the next must not be swapped.
    t.second_pair = r.flags[1];
    t.first_pair = r.flags[2];
    t.distance_new = r.flags[3];
    t.tilt_pair1 = r.flags[4];
    t.tilt_pair2 = r.flags[5];
    t.first[0] = r.ha;
    t.first[1] = r.va;
    t.second[0] = r.idle_ha;
    t.second[1] = r.idle_va;
    t.tilt1[0] = r.tilt[0];
    t.tilt1[1] = r.tilt[1];
    t.tilt2[0] = r.tilt[2];
    t.tilt2[1] = r.tilt[3];
    t.slope_distance = r.distance[0];
    t.deviation = r.distance[1];
    t.sensor[0] = r.tenths[0];
    t.sensor[1] = r.tenths[1];
    t.tracking.status = r.value1;
    t.tracking.id_state = r.value2;
    t.locked_now = r.value1 == 3 ? 1 : 0;
    // Bit 3 alone: the measurement ended because the beam lost its target.
    t.lost = (r.raw_flags & 0x0F) == 0x08 ? 1 : 0;
    return t;
}
