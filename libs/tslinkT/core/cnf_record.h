#pragma once
// TsCnfRecord: the library's 256-byte settings record, saved raw as "\Disk\olzadata\tslink.cfg"
// (little-endian, no header). The record is one process-wide instance that keeps its values
// across closing and opening the library; the file is read over the defaults at every open.
//
// The window thread changes it; the link thread reads settings while it sends them to the
// instrument. Both go through Snapshot and Update, which copy under the record's own small lock
// (never the link lock), so a reader never sees a half-written double.

#include "libs/tslinkT/core/ts_arith.h"

#include <cstddef>
#include <cstdint>
#include <functional>

struct TsCnfRecord {
    double temperature;                 // 0   CF 0
    double pressure;                    // 8   CF 1
    double humidity;                    // 16  CF 2
    double ppm;                         // 24  CF 3, zero at every load
    double scale_factor;                // 32  CF 4
    double elevation;                   // 40  CF 5
    int32_t atmospheric_on;             // 48  CM 0
    int32_t scale_on;                   // 52  CM 1
    int32_t projection_on;              // 56  CM 2
    int32_t curvature;                  // 60  CM 3
    int32_t correction_screen_at_start; // 64
    uint8_t reserved68[4];              // 68
    int32_t horizon_zero;               // 72  CM 10
    int32_t least_step;                 // 76  CM 11
    double ha_offset;                   // 80  radians
    double prism_constant;              // 88  CF 20
    double np_constant;                 // 96  CF 21
    int32_t target_id;                  // 104 CM 94
    uint8_t reserved108[4];             // 108
    int32_t np_weak_signals;            // 112
    uint8_t reserved116[4];             // 116
    double np_deviation_limit;          // 120
    int32_t np_shortest;                // 128 CF 120
    int32_t np_longest;                 // 132 CF 121
    int32_t guide_blink;                // 136 CM 20
    int32_t search_follow;              // 140
    int32_t search_on_lost;             // 144
    int32_t search_h_start;             // 148
    int32_t search_h_end;               // 152
    int32_t search_v_start;             // 156
    int32_t search_v_end;               // 160
    int32_t reticle_level;              // 164
    int32_t face2_light;                // 168, zero at every load
    int32_t long_range;                 // 172
    int32_t joystick_speed;             // 176
    int32_t turn_ha;                    // 180
    int32_t turn_va;                    // 184
    int32_t target_kind;                // 188 CM 93
    int32_t tracking_method;            // 192 CM 95
    int32_t aim_method;                 // 196 CM 90
    int32_t adopt_outside_grip;         // 200 CM 91
    int32_t focus_linked;               // 204
    int32_t focus_on_lock;              // 208
    int32_t trigger_focus;              // 212
    int32_t video[4];                   // 216..228
    int32_t video5;                     // 232
    int32_t tracking_time;              // 236 CM 92
    int32_t picture_size;               // 240
    int32_t picture_quality;            // 244
    int32_t video6;                     // 248
    int32_t target_option;              // 252 CM 96
};
static_assert(sizeof(TsCnfRecord) == 256);
static_assert(offsetof(TsCnfRecord, ppm) == 24);
static_assert(offsetof(TsCnfRecord, atmospheric_on) == 48);
static_assert(offsetof(TsCnfRecord, correction_screen_at_start) == 64);
static_assert(offsetof(TsCnfRecord, horizon_zero) == 72);
static_assert(offsetof(TsCnfRecord, ha_offset) == 80);
static_assert(offsetof(TsCnfRecord, target_id) == 104);
static_assert(offsetof(TsCnfRecord, np_weak_signals) == 112);
static_assert(offsetof(TsCnfRecord, np_deviation_limit) == 120);
static_assert(offsetof(TsCnfRecord, guide_blink) == 136);
static_assert(offsetof(TsCnfRecord, search_v_end) == 160);
static_assert(offsetof(TsCnfRecord, face2_light) == 168);
static_assert(offsetof(TsCnfRecord, turn_ha) == 180);
static_assert(offsetof(TsCnfRecord, target_kind) == 188);
static_assert(offsetof(TsCnfRecord, video) == 216);
static_assert(offsetof(TsCnfRecord, video5) == 232);
static_assert(offsetof(TsCnfRecord, tracking_time) == 236);
static_assert(offsetof(TsCnfRecord, video6) == 248);
static_assert(offsetof(TsCnfRecord, target_option) == 252);

// The blocks the settings screens load and store, by byte offset.
inline constexpr size_t kReflectorBlock = 88, kReflectorBlockSize = 24;
inline constexpr size_t kTargetBlock = 188, kTargetBlockSize = 68;

TsCnfRecord DefaultCnfRecord();
// The switches of the distance arithmetic (an unknown least step counts as the 1" step).
TsCorrections CorrectionsOf(const TsCnfRecord& r);

// The process-wide record.
TsCnfRecord CnfSnapshot();
void CnfUpdate(const std::function<void(TsCnfRecord&)>& change);
// Back to the defaults (library load; tests).
void CnfResetToDefaults();
// Reads up to 256 bytes of the file over the record (missing or short file: the defaults stay
// for the rest), then zeroes the ppm and the face-2 light and puts back the default of a
// deviation limit outside 1 to 999 mm.
void CnfLoad();
// Writes the 256 bytes; false when the file could not be written whole.
bool CnfSave();
// Writes the given record in place of the process-wide one.
bool CnfSaveRecord(const TsCnfRecord& r);
