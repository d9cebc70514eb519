#pragma once
// Test hooks of the input panel: install input methods, lock the panel, read its state.

#include "platform/core/types.h"

#include <string>
#include <vector>

namespace olza {

struct SipMethod {
    std::u16string name;
    CLSID clsid{};
    // "InProcServer32": the device path of the method's library; empty writes none (the method
    // is listed and can be chosen, but a running host cannot load it).
    std::u16string server = {};
};

// A stand-in for the device's own keyboard entry: a name and a class id, no server.
inline constexpr CLSID kKeyboardMethodClsid = {
    0x4C1E3B70, 0x8E21, 0x4F5D, {0x9A, 0x30, 0x51, 0x7B, 0x2C, 0x64, 0xD0, 0x18}};
inline constexpr char16_t kKeyboardMethodName[] = u"Keyboard";

// The input methods as SipEnumIM lists them.
std::vector<SipMethod> sip_input_methods();

// Replaces the installed methods: removes every input method registered under HKEY_CLASSES_ROOT
// and registers these, in order, as an installer does (the class key's name,
// "IsSIPInputMethod" = "1" and, when named, "InProcServer32"). `keyboard`: register the
// "Keyboard" stand-in first. False when a registry write failed.
bool sip_install_input_methods(const std::vector<SipMethod>& methods, bool keyboard = true);

// Locks or unlocks the panel as the user's setting would; the shown state stays.
void sip_set_locked(bool locked);
bool sip_is_locked();
// SipGetCurrentIM fails with ERROR_GEN_FAILURE while set, as when the device cannot say which
// method is current; choosing and showing still work.
void sip_set_current_unreadable(bool unreadable);
bool sip_is_shown();

// Hidden, unlocked, no method chosen, the current one readable (what a new device starts with);
// the registry stays.
void sip_reset_for_tests();

} // namespace olza
