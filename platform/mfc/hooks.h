#pragma once
// What the window and resource layers fill in later. The window-free half of the class library
// calls these; until they are set, loading answers "not found" and there are no temporary
// objects to delete before idle time anyway.

#include "platform/core/types.h"

class CString;

namespace olza {

// Loads string resource nID into text; FALSE when there is none. caller is an address in the
// module of the code that asked (its anchor, module_anchor.h), so that the lookup can start in
// that module. Null until the resource layer sets it; CString::LoadString then fails.
using MfcLoadStringHook = BOOL (*)(UINT nID, CString& text, const void* caller);
extern MfcLoadStringHook mfc_load_string_hook;

// Loads a bitmap resource by name or MAKEINTRESOURCE id; NULL when there is none. caller as
// above. Null until the resource layer sets it; CBitmap::LoadBitmap then fails.
using MfcLoadBitmapHook = HBITMAP (*)(LPCTSTR name, const void* caller);
extern MfcLoadBitmapHook mfc_load_bitmap_hook;

// Deletes this thread's temporary wrappers made by FromHandle (CDC, CGdiObject and kin). The
// message loop calls it when the thread goes idle; pointers from FromHandle are good until then.
void mfc_delete_temp_maps();

} // namespace olza
