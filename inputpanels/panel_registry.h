#pragma once
// What the panels keep in the registry: their class registration under HKEY_CLASSES_ROOT with
// the current page ("KBMode") beside it, and the numeric panel's registered strings, which the
// settings utility edits.

#include "inputpanels/panel_kind.h"

#include <string>

namespace olza::panels {

// Registered strings are used up to this many characters.
inline constexpr size_t kRegisteredStringMax = 19;

// "CLSID\{...}" of the panel.
std::u16string class_key(const PanelKind& kind);

// The class key's name, "\IsSIPInputMethod" = "1", "\InProcServer32" = server and
// "\DefaultIcon" = server + ",0", in that order; S_OK, or E_FAIL at the first failed write.
HRESULT register_panel(const PanelKind& kind, const std::u16string& server);
// Deletes the class key with everything under it; E_FAIL when that fails.
HRESULT unregister_panel(const PanelKind& kind);

// The current page from "KBMode", which is created as 0 when missing; a value naming no page of
// the panel reads as 0.
int read_page(const PanelKind& kind);
void write_page(const PanelKind& kind, int page);

// "Toroku<number>" under HKEY_LOCAL_MACHINE "Software\Morvane\olza\Data\Joken\Common", at most
// kRegisteredStringMax characters; empty when the key or value is missing or not a string.
std::u16string registered_string(int number);

} // namespace olza::panels
