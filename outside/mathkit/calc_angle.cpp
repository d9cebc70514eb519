// Sexagesimal, degree and radian conversions, Calc_radnorm and Calc_atan2.

#include "outside/mathkit/angle_units.h"
#include "outside/mathkit/mathkit.h"
#include "outside/mathkit/sexagesimal.h"

#include <cmath>

using namespace mathkit;

namespace {

double micro_to_seconds(int64_t micro) {
    return static_cast<double>(micro) / 1e6;
}

double dms_to_seconds(double dms) {
    const auto micro = dms_to_micro(dms);
    return micro ? micro_to_seconds(*micro) : dms_to_seconds_plain(dms);
}

// Rounding to microseconds happens before the split into degrees and minutes, so a carry comes out
// right: 59.9999999 seconds rounds to 60000000 microseconds and gives 0.01, one full minute.
double seconds_to_dms(double seconds) {
    const auto micro = seconds_to_micro(seconds);
    return micro ? micro_to_dms(*micro) : seconds_to_dms_plain(seconds);
}

template <typename F>
void in_place(double* value, F convert) {
    // NaN and infinity stay as they are, so the conversions only ever receive finite numbers.
    if (value && std::isfinite(*value))
        *value = convert(*value);
}

} // namespace

extern "C" {

void Calc_dmsrad(double* value) {
    in_place(value, [](double v) { return dms_to_seconds(v) * kRadPerSec; });
}

void Calc_raddms(double* value) {
    in_place(value, [](double v) { return seconds_to_dms(v * kSecPerRad); });
}

void Calc_dmssec(double* value) {
    in_place(value, dms_to_seconds);
}

void Calc_secdms(double* value) {
    in_place(value, seconds_to_dms);
}

void Calc_raddeg(double* value) {
    in_place(value, [](double v) { return v * (180.0 / kPi); });
}

void Calc_degrad(double* value) {
    in_place(value, [](double v) { return v * (kPi / 180.0); });
}

void Calc_radnorm(double* value) {
    in_place(value, wrap_turn);
}

double Calc_atan2(double x, double y) {
    return std::atan2(y, x);
}

} // extern "C"
