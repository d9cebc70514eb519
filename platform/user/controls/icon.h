#pragma once
// Icons: the system's message-box icons (our own plain artwork, 32 x 32) and icons from a
// module's resources (.ico files: 1, 4, 8, 24 and 32 bits per pixel with their masks). Static
// controls and the message box show them.

#include "platform/gdi/gdi_types.h"
#include "platform/user/resource.h"

#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

// With instance NULL one of the IDI_ icons (shared, never destroyed); otherwise the icon of
// that name in the module, the image nearest to 32 x 32. NULL with the resource lookup's last
// error, or ERROR_INVALID_DATA for a damaged icon file.
HICON LoadIcon(HINSTANCE instance, LPCWSTR name);
// Draws the icon at its size with its mask. FALSE with ERROR_INVALID_HANDLE for a bad icon.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// Destroys a loaded icon; the system icons stay (TRUE).
BOOL DestroyIcon(HICON icon);

namespace olza {
// The icon's size in pixels; 0 x 0 for a bad handle.
SIZE icon_size(HICON icon);
} // namespace olza
