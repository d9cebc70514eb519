#pragma once
// The suite's own message box, used everywhere in place of the platform's: the same box-type
// flags (button set, icon, default button; platform/user/beep.h) and the same button results
// (IDOK ... IDNO), with Japanese buttons, line breaking for Japanese text, a box fitted to its
// text, the icon's beep, the arrow cursor while it is shown and the instrument keypad held while
// it is open.
//
// Esc answers by the button set: OK alone → IDOK; sets with Cancel → IDCANCEL; Yes/No → IDNO;
// Abort/Retry/Ignore (and the unknown sets 6 to 15) stay open.

#include "platform/core/constants.h"
#include "platform/core/types.h"
#include "platform/user/beep.h"

// A modal box showing `text` with `caption` as its title (null texts show as empty), owned by
// `owner`'s top-level window; without an owner, like every dialog without a parent, by the main
// window or its active pop-up. Returns the id of the button pressed, -1 when the box could not
// be made.
extern "C" __attribute__((visibility("default"))) int TMessageBox(HWND owner, const WCHAR* text,
                                                                  const WCHAR* caption, UINT type);

// The same box owned by the safe owner window (the main window or its active pop-up), with the
// current module's application title as caption. A box without an icon gets the exclamation
// icon, except for the Abort/Retry/Ignore and Retry/Cancel sets. help_id is not used.
extern "C" __attribute__((visibility("default"))) int TfxMessageBox(const WCHAR* text, UINT type,
                                                                    UINT help_id);
