#pragma once
// Device contexts: memory DCs, saved states, selected objects and drawing attributes.
//
// A DC from CreateCompatibleDC starts with the stock black pen, white brush, system font and a
// 1 x 1 monochrome bitmap; select a bitmap to draw into it. Window DCs (GetDC, BeginPaint) are
// made by the window layer through surface_dc.h. Logical coordinates are pixels from the DC's
// origin; there are no mapping modes.

#include "platform/gdi/gdi_types.h"

HDC CreateCompatibleDC(HDC dc);
// Releases every DC: memory DCs and the window layer's surface DCs alike. Selected objects are
// released, not deleted.
BOOL DeleteDC(HDC dc);

// Returns the saved level (1, 2, ...), 0 on failure. RestoreDC takes a level, or -n for the
// n-th most recent; states above the restored one are discarded.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);

// The previous object of the same kind; NULL (ERROR_INVALID_HANDLE) for a bad handle, and NULL
// for a bitmap that is selected into another DC or for a bitmap on a window DC. Selecting a
// region sets the clip region (a copy) and returns its complexity cast to a handle.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
inline HPEN SelectObject(HDC dc, HPEN pen) {
    return static_cast<HPEN>(SelectObject(dc, static_cast<HGDIOBJ>(pen)));
}
inline HBRUSH SelectObject(HDC dc, HBRUSH brush) {
    return static_cast<HBRUSH>(SelectObject(dc, static_cast<HGDIOBJ>(brush)));
}
inline HFONT SelectObject(HDC dc, HFONT font) {
    return static_cast<HFONT>(SelectObject(dc, static_cast<HGDIOBJ>(font)));
}
inline HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
    return static_cast<HBITMAP>(SelectObject(dc, static_cast<HGDIOBJ>(bitmap)));
}
// OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP.
HGDIOBJ GetCurrentObject(HDC dc, UINT type);

// LOGPIXELSX/Y from the screen settings; HORZRES/VERTRES: a window DC's surface, else the
// screen; BITSPIXEL 32; PLANES 1; NUMCOLORS -1; TECHNOLOGY DT_RASDISPLAY; RASTERCAPS the blit
// capabilities; HORZSIZE/VERTSIZE in millimetres from the resolution.
int GetDeviceCaps(HDC dc, int index);

// Each setter returns the previous value (CLR_INVALID, or 0 for the modes, on a bad DC).
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
UINT SetTextAlign(HDC dc, UINT align); // GDI_ERROR on a bad DC
UINT GetTextAlign(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetCurrentPositionEx(HDC dc, LPPOINT position);
