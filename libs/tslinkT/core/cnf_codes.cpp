/*
 * Translates numeric codes into fields of the shared settings record. Reads pick a field from a
 * snapshot, while writes change it inside CnfUpdate and tell the host, where one is open, only
 * after that call has returned. The search window is stored as start and end in arcseconds, but
 * callers see and set only its width, as a ddd.mmss number. An unknown code reads as 0 and is
 * refused with -1 when set; some codes can be read but not set here.
 */
#include "libs/tslinkT/core/cnf_codes.h"

#include "libs/tslinkT/core/cnf_record.h"
#include "libs/tslinkT/core/core_host.h"
#include "libs/tslinkT/core/model_table.h"
#include "libs/tslinkT/core/ts_core.h"
#include "libs/tslinkT/core/ts_texts.h"

#include <atomic>
#include <cmath>
#include <cstdio>

namespace {

// Lives outside the record, so the record's lock does not cover it; being atomic, it can be read
// and set without one.
std::atomic<int> g_app_flag{0};

TsCoreHost* open_host() {
    TsCore* core = TsCore::Current();
    return core ? core->Host() : nullptr;
}

bool instrument_connected() {
    TsCore* core = TsCore::Current();
    return core && core->Measure().link_kind != 0;
}

int span_width_dms_to_arcsec(double value) {
    // The width is read back from its "%.4f" text, as a ddd.mmss number.
    char text[400];
    std::snprintf(text, sizeof text, "%.4f", value);
    double rounded = 0.0;
    std::sscanf(text, "%lf", &rounded);
    return DmsToArcsec(rounded);
}

// Converting an out-of-range double to int is undefined, so large values stop at the int limits;
// NaN fails every comparison and gives 0.
int truncate_to_int(double v) {
    if (!(v > -2147483648.0 && v < 2147483648.0))
        return v > 0 ? 2147483647 : v < 0 ? -2147483647 - 1 : 0;
    return static_cast<int>(v);
}

} // namespace

void ResetAppFlag() {
    g_app_flag = 0;
}

// Normalizing each step lets the span cross zero. For 1290000 to 6000 the old width is 12000 and
// the centre 0; a new width of 7200 gives 1292400 to 3600. The sums are done in 64 bits so that
// they cannot overflow before being normalized.
SearchSpan ResizeSpan(SearchSpan s, int width) {
    const int old_width = NormalizeAngle(int64_t{s.end} - s.start);
    const int centre = NormalizeAngle(int64_t{s.start} + old_width / 2);
    const int start = NormalizeAngle(int64_t{centre} - width / 2);
    return {start, NormalizeAngle(int64_t{start} + width)};
}

// The width is kept even across zero: 0 to 108000 moved to angle 0 becomes 1242000 to 54000.
SearchSpan RecenterSpan(SearchSpan s, int a) {
    const int width = NormalizeAngle(int64_t{s.end} - s.start);
    const int start = NormalizeAngle(int64_t{a} - width / 2);
    return {start, NormalizeAngle(int64_t{width} + start)};
}

int GetCnfMode(int code) {
    const TsCnfRecord r = CnfSnapshot();
    switch (code) {
    case 0:
        return r.atmospheric_on;
    case 1:
        return r.scale_on;
    case 2:
        return r.projection_on;
    case 3:
        return r.curvature;
    case 10:
        return r.horizon_zero;
    case 11:
        return r.least_step;
    case 20:
        return r.guide_blink;
    case 90:
        return r.aim_method;
    case 91:
        return r.adopt_outside_grip;
    case 92:
        return r.tracking_time;
    case 93:
        return r.target_kind;
    case 94:
        return r.target_id;
    case 95:
        return r.tracking_method;
    case 96:
        return r.target_option;
    case 101:
        return g_app_flag;
    default:
        return 0;
    }
}

// Plain codes only select a field, which is written once after the switch; codes with a condition
// or a notice do their own update and return. Codes 1 and 2, though readable, are refused here.
int SetCnfMode(int code, int value) {
    int32_t TsCnfRecord::*field = nullptr;
    switch (code) {
    case 0:
        field = &TsCnfRecord::atmospheric_on;
        break;
    case 3:
        field = &TsCnfRecord::curvature;
        break;
    case 10:
        field = &TsCnfRecord::horizon_zero;
        break;
    case 11:
        // Only the three steps exist; anything else would reach the rounding.
        if (value < 0 || value > 2)
            return -1;
        field = &TsCnfRecord::least_step;
        break;
    case 20: {
        bool changed = false;
        CnfUpdate([&](TsCnfRecord& r) {
            changed = r.guide_blink != value;
            r.guide_blink = value;
        });
        // Called after the update because the record's mutex is not recursive: a host reading the
        // settings from inside it would lock up. Setting the same value again sends no notice.
        if (changed)
            if (TsCoreHost* host = open_host())
                host->GuideBlinkChanged();
        return 0;
    }
    case 90:
        field = &TsCnfRecord::aim_method;
        break;
    case 91:
        field = &TsCnfRecord::adopt_outside_grip;
        break;
    case 92:
        if (value <= 0)
            return -1;
        CnfUpdate([&](TsCnfRecord& r) { r.tracking_time = value; });
        if (instrument_connected())
            open_host()->QueueCommand(37);
        return 0;
    case 93:
        field = &TsCnfRecord::target_kind;
        break;
    case 94: {
        bool refused = false;
        CnfUpdate([&](TsCnfRecord& r) {
            // Tested inside the update, so the target kind cannot change between the check and the
            // write.
            refused = value == 0 && r.target_kind >= 20 && r.target_kind <= 22;
            if (!refused)
                r.target_id = value;
        });
        return refused ? -1 : 0;
    }
    case 95:
        field = &TsCnfRecord::tracking_method;
        break;
    case 96:
        field = &TsCnfRecord::target_option;
        break;
    case 101:
        g_app_flag = value;
        return 0;
    default:
        return -1;
    }
    CnfUpdate([&](TsCnfRecord& r) { r.*field = value; });
    return 0;
}

double GetCnfFactor(int code) {
    const TsCnfRecord r = CnfSnapshot();
    switch (code) {
    case 0:
        return r.temperature;
    case 1:
        return r.pressure;
    case 2:
        return r.humidity;
    case 3:
        return r.ppm;
    case 4:
        return r.scale_factor;
    case 5:
        return r.elevation;
    case 20:
        return r.prism_constant;
    case 21:
        return r.np_constant;
    case 110:
        // The width is computed, not stored: the default horizontal span of 0 to 108000 reads as
        // 30.0, and a span whose end equals its start reads as 0.
        return ArcsecToDms(NormalizeAngle(int64_t{r.search_h_end} - r.search_h_start));
    case 111:
        return ArcsecToDms(NormalizeAngle(int64_t{r.search_v_end} - r.search_v_start));
    case 120:
        return r.np_shortest;
    case 121:
        return r.np_longest;
    default:
        return 0.0;
    }
}

int SetCnfFactor(int code, double value) {
    switch (code) {
    case 0:
    case 1:
        CnfUpdate([&](TsCnfRecord& r) {
            (code == 0 ? r.temperature : r.pressure) = value;
            // Recomputed in the same update, so no reader sees a new temperature or pressure with
            // the old ppm. This replaces a ppm set through code 3; humidity does not touch it.
            r.ppm = CalcPPM(r.temperature, r.pressure);
        });
        return 0;
    case 2:
        CnfUpdate([&](TsCnfRecord& r) { r.humidity = value; });
        return 0;
    case 3:
        CnfUpdate([&](TsCnfRecord& r) { r.ppm = value; });
        return 0;
    case 20:
    case 21:
        CnfUpdate([&](TsCnfRecord& r) { (code == 20 ? r.prism_constant : r.np_constant) = value; });
        // Unlike the guide light, this notice goes out even when the value is unchanged.
        if (TsCoreHost* host = open_host())
            host->ReflectorConstantChanged();
        return 0;
    case 110:
    case 111: {
        const int width = span_width_dms_to_arcsec(value);
        CnfUpdate([&](TsCnfRecord& r) {
            // References into the record, so the assignments below store the resized span in the
            // same update that read it.
            int32_t& start = code == 110 ? r.search_h_start : r.search_v_start;
            int32_t& end = code == 110 ? r.search_h_end : r.search_v_end;
            const SearchSpan s = ResizeSpan({start, end}, width);
            start = s.start;
            end = s.end;
        });
        return 0;
    }
    case 120:
    case 121:
        CnfUpdate(
            [&](TsCnfRecord& r) { (code == 120 ? r.np_shortest : r.np_longest) = truncate_to_int(value); });
        return 0;
    default:
        return -1;
    }
}
