#pragma once
// TsReport: the instrument report the link layer hands to the controller with every angle
// report (link event 3) and that the status bar reads while the message is being handled; it
// lives only for that call.

#include "protocols/tswire/link_notices.h"

#include <cstddef>
#include <cstdint>

struct TsTracking {
    int32_t status;   // the instrument's tracking state: 0 off, 1 searching, 2 on, 3 locked
    int32_t id_state; // the target identity the instrument sees
};

struct TsReport {
    int32_t state;      // 2 idle, 3 busy; both carry angles
    int32_t tilt_state; // below 2 in range, above 3 no tilt values
    int32_t result;     // 0x10000018 while an operation runs
    uint8_t laser;
    uint8_t external_power;
    uint8_t charge;
    uint8_t distance_taken;
    uint8_t first_pair;  // horizontal and vertical angle valid
    uint8_t second_pair; // idle angles valid
    uint8_t distance_new;
    uint8_t tilt_pair1;
    uint8_t tilt_pair2;
    double first[2];  // HA, VA (radians)
    double second[2]; // idle HA, VA
    double tilt1[2];
    double tilt2[2];
    double slope_distance; // metres
    double deviation;
    double sensor[2];
    TsTracking tracking;
    uint8_t locked_now;
    uint8_t lost; // the beam lost its target and the measurement ended
};
static_assert(offsetof(TsReport, laser) == 12);
static_assert(offsetof(TsReport, tilt_pair2) == 20);
static_assert(offsetof(TsReport, first) == 24);
static_assert(offsetof(TsReport, second) == 40);
static_assert(offsetof(TsReport, tilt1) == 56);
static_assert(offsetof(TsReport, slope_distance) == 88);
static_assert(offsetof(TsReport, sensor) == 104);
static_assert(offsetof(TsReport, tracking) == 120);
static_assert(offsetof(TsReport, locked_now) == 128);
static_assert(sizeof(TsReport) == 136);

TsReport MakeTsReport(const AngleReport& r);
