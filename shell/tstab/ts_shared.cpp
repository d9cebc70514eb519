/*
 * Keeps one record for the whole program, which the tab's pages and the device link reach through
 * small functions. The target and the guidance are copied in and out, while the offset state and
 * the item list are handed out by reference, so a change made through such a reference takes
 * effect at once without a setter. A reset assigns a fresh record over the old one, so those
 * references stay usable.
 */
#include "shell/tstab/ts_shared.h"

#include <algorithm>
#include <string>
#include <utility>

namespace olza::tstab {
namespace {

constexpr StakeTarget kInitialTarget{
    1, 1, kNoTargetValue, kNoTargetValue, kNoTargetValue, kNoTargetValue, kNoTargetValue, kNoTargetValue};
constexpr int kFirstDispMode = 1113;
constexpr size_t kDeviceNameLength = 10;

struct Shared {
    StakeTarget target = kInitialTarget;
    double guide[7]{};
    int guide_valid = 0;
    OfsState ofs;
    int disp_mode = kFirstDispMode;
    double menu_target_height = 0.0;
    int shot_count = 0;
    std::u16string device_name;
    ExtItemList items;
};

// Built on the first call, so its readiness does not depend on the order in which other files'
// statics start.
Shared& shared() {
    static Shared state;
    return state;
}

} // namespace

void SetStakeTarget(const StakeTarget& target) {
    shared().target = target;
}
void GetStakeTarget(StakeTarget* target) {
    *target = shared().target;
}
void SetStakeTargetMode(int mode) {
    shared().target.mode = mode;
}

void PublishStakeGuide(const double values[7]) {
    std::copy_n(values, 7, shared().guide);
    shared().guide_valid = 1;
}
void WithdrawStakeGuide() {
    shared().guide_valid = 0;
}
// The seven values are copied even after WithdrawStakeGuide, which clears just the flag; use them
// only when the result is non-zero.
int GetStakeGuide(double values[7]) {
    std::copy_n(shared().guide, 7, values);
    return shared().guide_valid;
}

OfsState& OfsStateRecord() {
    return shared().ofs;
}
void SwapBasePlane() {
    std::swap(shared().ofs.active, shared().ofs.kept);
}
void SetOfsObsFromMenu(int fromMenu) {
    shared().ofs.from_menu = fromMenu;
}
int GetOfsObsFromMenu() {
    return shared().ofs.from_menu;
}
void SetOfsObsKind(int kind) {
    shared().ofs.kind = kind;
}
int GetOfsObsKind() {
    return shared().ofs.kind;
}

void SetTsDispMode(int mode) {
    shared().disp_mode = mode;
}
int GetTsDispMode() {
    return shared().disp_mode;
}

double GetMenuTgtHeight() {
    return shared().menu_target_height;
}
void SetMenuTgtHeight(double metres) {
    shared().menu_target_height = metres;
}

int GetSavedShotCount() {
    return shared().shot_count;
}
void SetSavedShotCount(int count) {
    shared().shot_count = count;
}

// The pointer leads into the stored string and holds until the name is set again or the state is
// reset.
const char16_t* GetExtDeviceName() {
    return shared().device_name.c_str();
}
void SetExtDeviceNameText(const char16_t* name) {
    std::u16string text(name);
    if (text.size() > kDeviceNameLength)
        text.resize(kDeviceNameLength);
    shared().device_name = text;
}

ExtItemList& ExtItemsRecord() {
    return shared().items;
}

void ResetSharedState() {
    shared() = Shared{};
}

} // namespace olza::tstab
