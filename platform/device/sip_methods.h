#pragma once
// The input methods registered under HKEY_CLASSES_ROOT "CLSID": a class key whose subkey
// "IsSIPInputMethod" has the default value "1" is one; the class key's default value is its name.

#include "platform/device/sip_testing.h"

#include <vector>

namespace olza {

// In registry order; a key whose name is not a class id is skipped, a missing name is the
// class id's text. `server` is left empty (the COM layer reads it itself).
std::vector<SipMethod> registered_input_methods();

// Deletes the class keys of every registered input method; false when a deletion failed.
bool unregister_input_methods();

// Writes the class key's name, "IsSIPInputMethod" = "1" and the server when there is one; false
// when a write failed.
bool register_input_method(const SipMethod& method);

} // namespace olza
