#pragma once
// The program's settings: the registry profile's section "Settings", as REG_DWORD values.

namespace memotool {

int profile_get(const char16_t* name, int fallback);
void profile_put(const char16_t* name, int value);

} // namespace memotool
