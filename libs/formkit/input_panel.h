#pragma once
// The input panel as the fields' hold menus and double taps use it: query or toggle it, list
// the input methods, choose one. The list of input methods is one per process, refilled each
// time a hold menu is built; menu commands pick methods by their index in it.

#include "platform/core/types.h"
#include "platform/device/sip.h"

#include <vector>

namespace olza::formkit {

// Whether the panel is shown. A panel that cannot be read or is locked answers false.
bool input_panel_shown();
// Flips the panel's shown state (not when it cannot be read or is locked) and answers whether
// it is shown now (false in those cases).
bool toggle_input_panel();

// Refills the process's list from SipEnumIM and returns it.
const std::vector<IMENUMINFO>& enumerate_input_methods();
const std::vector<IMENUMINFO>& input_methods();
// The index of the current input method in the list; 0 when none matches.
size_t current_input_method_index();
// Makes method i of the list current and shows the panel; false when there is no such method
// or the platform refused.
bool choose_input_method(size_t index);
// Enumerates and makes current the method after the current one: the first after the last, and
// the first when the current one is not listed or cannot be read; then shows the panel. -1 when
// no method is installed, else 0.
int next_input_method();

} // namespace olza::formkit
