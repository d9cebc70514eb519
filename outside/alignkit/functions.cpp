// The plain functions: rounding shares mathkit's code, so a value rounds the same on every
// screen of the suite.

#include "outside/alignkit/alignkit.h"
#include "outside/alignkit/name_dialog.h"

#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"

#include <cmath>

extern "C" {

double Marrtn(int16_t digits, int16_t method, double v) {
    Calc_marrtn(digits, method, &v);
    return v;
}

double Angle_Marrtn(int16_t digits, int16_t method, double rad) {
    Calc_angmar(digits, method, &rad);
    return rad;
}

double Angle_Normal(int16_t digits, int16_t method, double rad) {
    Calc_angmar(digits, method, &rad);
    Calc_radnorm(&rad);
    return rad;
}

double Dms_To_Rad(double dms) {
    Calc_dmsrad(&dms);
    return dms;
}

double Length_Cal(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

int SenkeiJoken(HWND screen) {
    alignkit::NameConditionsDialog dialog(screen);
    return dialog.DoModal() == IDOK ? 0 : 1;
}

} // extern "C"
