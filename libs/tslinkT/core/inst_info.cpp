/*
 * Holds the instrument record behind a mutex, because it must be read as a whole, and the two
 * compensator values as separate atomics. They are process globals that need no open core.
 */
#include "libs/tslinkT/core/inst_info.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

struct Globals {
    std::mutex lock;
    TsInstInfo info{};
    std::atomic<int> compensator{0};
    std::atomic<int> check{0};
};

Globals& globals() {
    static Globals g;
    return g;
}

// The text's bytes widened (the identity texts are ASCII), at most max characters.
template <size_t N>
void widen(WCHAR (&out)[N], const char* text, size_t max) {
    // Stops at the terminator, at max or one short of the array, then fills the rest with zeros,
    // so the result is always terminated. A null text gives an empty one.
    size_t i = 0;
    for (; text && text[i] && i < max && i + 1 < N; ++i)
        out[i] = static_cast<unsigned char>(text[i]);
    for (; i < N; ++i)
        out[i] = 0;
}

} // namespace

void SetInstInfo(const char* model, const char* firmware, long serial, int model_code) {
    TsInstInfo info{};
    widen(info.model, model, 16);
    widen(info.firmware, firmware, 16);
    char digits[24];
    std::snprintf(digits, sizeof digits, "%ld", serial);
    widen(info.serial, digits, 17);
    info.modelCode = model_code;
    // The record is complete before the lock is taken, so a reader gets the old or the new one but
    // no mixture.
    Globals& g = globals();
    std::lock_guard guard(g.lock);
    g.info = info;
}

TsInstInfo InstInfo() {
    Globals& g = globals();
    std::lock_guard guard(g.lock);
    return g.info;
}

void ResetInstInfo() {
    Globals& g = globals();
    std::lock_guard guard(g.lock);
    g.info = TsInstInfo{};
}

void SetCompensatorSwitch(int on) {
    // The switch and the check are stored independently; a reader cannot assume both come from the
    // same report.
    globals().compensator = on;
}

int CompensatorSwitch() {
    return globals().compensator;
}

void SetCompensatorCheck(int in_range) {
    globals().check = in_range;
}

int CompensatorCheck() {
    return globals().check;
}
