#pragma once
// Pens, brushes, fonts, bitmaps and DIB sections, and the stock objects.
//
// Objects live in GDI's own handle table. Stock objects are never deleted (DeleteObject on one
// succeeds and does nothing). DeleteObject of an object selected into a DC fails, as on the
// device; select it out first (RAII: GdiObject and DcSelect in gdi_raii.h).

#include "platform/gdi/gdi_types.h"

HGDIOBJ GetStockObject(int index);

// Widths below 1 draw one pixel; PS_DASH and the other styles apply to one-pixel pens only.
HPEN CreatePen(int style, int width, COLORREF colour);
HPEN CreatePenIndirect(const LOGPEN* log);
HBRUSH CreateSolidBrush(COLORREF colour);
HBRUSH CreateBrushIndirect(const LOGBRUSH* log); // BS_SOLID and BS_NULL

// Face names map to the installed Japanese Gothic faces (see text.h).
HFONT CreateFontIndirectW(const LOGFONTW* log);
inline HFONT CreateFontIndirect(const LOGFONTW* log) {
    return CreateFontIndirectW(log);
}
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision,
                  DWORD quality, DWORD pitch_and_family, LPCWSTR face);
inline HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                        DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision,
                        DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCWSTR face) {
    return CreateFontW(height, width, escapement, orientation, weight, italic, underline, strike_out, charset,
                       out_precision, clip_precision, quality, pitch_and_family, face);
}

// A device bitmap: 1 bit per pixel makes a monochrome bitmap, anything else a colour one.
// `bits` (optional) holds the rows top-down, each padded to 16 bits, in the given depth
// (1, 16, 24 or 32 bits).
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bit_count, const void* bits);
// Colour for a window DC; monochrome when the DC is a memory DC holding a monochrome bitmap
// (a new memory DC does). A zero size gives the 1 x 1 monochrome stock bitmap.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// DIB_RGB_COLORS only; `section` must be NULL. The bits are zeroed, rows padded to 4 bytes,
// bottom-up for a positive height; GDI drawing and the bits are shared (GDI writes back every
// change before the drawing call returns).
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);

// BITMAP for a bitmap, LOGPEN for a pen, LOGBRUSH for a brush, LOGFONTW for a font. Returns the
// bytes written; with a NULL buffer, the bytes needed; 0 on failure.
int GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
inline int GetObject(HGDIOBJ object, int size, LPVOID buffer) {
    return GetObjectW(object, size, buffer);
}
// FALSE for a bad handle (ERROR_INVALID_HANDLE) and for an object selected into a DC.
BOOL DeleteObject(HGDIOBJ object);

namespace olza {
// Drawing objects and DCs alive, stock objects aside, for leak checks in tests.
size_t gdi_object_count();
// A font made for the rest of the process, as a stock object is: never removed (DeleteObject on
// it does nothing) and not counted by gdi_object_count. For fonts the platform shares between
// all its windows (the screen's dialog font of menus and boxes).
HFONT create_process_font(const LOGFONTW& log);
} // namespace olza
