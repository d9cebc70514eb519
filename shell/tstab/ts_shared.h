#pragma once
// Program-wide records through which the total-station tab, its function pages and the
// external-device link hand data to each other: the kept stakeout target, the stakeout
// guidance, the offset observation state, the display mode of the function pages and the
// target height of the pages opened from the instrument's functions menu. They live for the
// whole run; nothing of them is saved. GUI thread only.

#include "shell/tstab/ext_fields.h"

#include "libs/cogokit/cogo_records.h"

#include <cstddef>
#include <cstdint>

namespace olza::tstab {

// The kept stakeout target: by angle and distance (mode 1) or by coordinates (mode 0).
struct StakeTarget {
    int32_t mode;
    int32_t heights; // 1: heights used, 0: plan only
    double angle;    // direction from the station, ddd.mmss
    double distance; // horizontal, metres
    double height;   // height difference, metres
    double x;
    double y;
    double z;
};
static_assert(sizeof(StakeTarget) == 56);
static_assert(offsetof(StakeTarget, mode) == 0);
static_assert(offsetof(StakeTarget, heights) == 4);
static_assert(offsetof(StakeTarget, angle) == 8);
static_assert(offsetof(StakeTarget, distance) == 16);
static_assert(offsetof(StakeTarget, height) == 24);
static_assert(offsetof(StakeTarget, x) == 32);
static_assert(offsetof(StakeTarget, y) == 40);
static_assert(offsetof(StakeTarget, z) == 48);

inline constexpr double kNoTargetValue = 999999999.0;

void SetStakeTarget(const StakeTarget& target);
void GetStakeTarget(StakeTarget* target);
void SetStakeTargetMode(int mode);

void PublishStakeGuide(const double values[7]);
void WithdrawStakeGuide();
// Copies the values; the valid flag.
int GetStakeGuide(double values[7]);

// One set of the offset observation's base plane, references and offsets.
struct OfsPlaneSet {
    int32_t plane = -1; // non-zero while no plane is set
    NCogoPoint reference[2]{};
    double offset_distance = 0.0; // one point: along the face from the first reference
    double height_difference = 0.0;
    int32_t base = 1; // two points: 0 from the first, 1 from the second point
    double two_point_distance = 0.0;
};

struct OfsState {
    int32_t kind = 0;
    int32_t from_menu = 0;
    int32_t two_point = 0;
    OfsPlaneSet active;
    OfsPlaneSet kept;
    int32_t centre_angle = 0;
    int32_t centre_hl = 0;
    double centre_distance = 0.0;
    double radius = 0.0;
    double centre_x = 0.0;
    double centre_y = 0.0;
};

// The offset observation's result record (999999999 where there is no value).
struct OfsResult {
    int32_t status;
    int32_t ha;
    int32_t hl;
    int32_t va;
    double sd;
    double hd;
    double vd;
    double grade;
    double x;
    double y;
    double z;
    double radius;
};
static_assert(sizeof(OfsResult) == 80);
static_assert(offsetof(OfsResult, ha) == 4);
static_assert(offsetof(OfsResult, va) == 12);
static_assert(offsetof(OfsResult, sd) == 16);
static_assert(offsetof(OfsResult, hd) == 24);
static_assert(offsetof(OfsResult, radius) == 72);

// The program-wide state itself (the offset functions read and set its active set).
OfsState& OfsStateRecord();
// Exchanges the active and the kept set whole.
void SwapBasePlane();
void SetOfsObsFromMenu(int fromMenu);
int GetOfsObsFromMenu();
void SetOfsObsKind(int kind);
int GetOfsObsKind();

// Display mode of the function pages: 1113 AVD, 1114 AEh, 1115 LE% (others may be stored).
void SetTsDispMode(int mode);
int GetTsDispMode();

// Target height of the pages opened from the functions menu, 0.0 at start.
double GetMenuTgtHeight();
void SetMenuTgtHeight(double metres);

// The saved output shot count of the external-device output, kept across tab lives.
int GetSavedShotCount();
void SetSavedShotCount(int count);

// The display name of the external device (up to 10 characters).
const char16_t* GetExtDeviceName();
void SetExtDeviceNameText(const char16_t* name);

// The external device's item list and its focus row.
ExtItemList& ExtItemsRecord();

// Back to the values at program start (tests and a new run).
void ResetSharedState();

} // namespace olza::tstab
