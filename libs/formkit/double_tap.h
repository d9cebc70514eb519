#pragma once
// The shared setting "DblTapFlg" (program 99999): whether a double tap on an input field
// toggles the input panel. Missing counts as on.

namespace olza::formkit {

bool double_tap_enabled();
void set_double_tap_enabled(bool on);

} // namespace olza::formkit
