// Calc_marrtn, Calc_marrtnS, Calc_marrtnA, Calc_angmar.

#include "outside/mathkit/angle_units.h"
#include "outside/mathkit/mathkit.h"
#include "outside/mathkit/round_core.h"

#include <cmath>

using namespace mathkit;

extern "C" {

void Calc_marrtn(int16_t digits, int32_t method, double* value) {
    if (value)
        *value = round_value(*value, digits, method);
}

double Calc_marrtnS(int16_t digits, int32_t method, double value) {
    // The trigonometric setting stores 0 for "浮動": keep every digit.
    if (digits == 0)
        return value;
    return round_value(value, digits, method);
}

void Calc_marrtnA(int32_t zhyCmp, int16_t digits, int32_t method, double* value) {
    if (zhyCmp == 0)
        Calc_marrtn(digits, method, value);
}

void Calc_angmar(int16_t digits, int32_t method, double* rad) {
    if (!rad || !std::isfinite(*rad))
        return;
    const double seconds = *rad * kSecPerRad;
    if (digits >= 0) {
        // Signed residuals are rounded too, so the sign stays and nothing wraps.
        *rad = round_value(seconds, digits, method) * kRadPerSec;
        return;
    }
    // A step of -digits seconds, wrapped in whole seconds so that 360° itself never comes back.
    const double step = -static_cast<double>(digits);
    const auto steps = round_units(seconds / step, 0, method);
    if (!steps) {
        *rad = wrap_turn(*rad);
        return;
    }
    double wrapped = std::fmod(units_value(*steps, 0) * step, kSecPerTurn);
    if (wrapped < 0)
        wrapped += kSecPerTurn;
    *rad = wrapped * kRadPerSec;
}

} // extern "C"
