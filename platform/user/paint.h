#pragma once
// Painting: update regions, WM_PAINT, and device contexts of windows.
//
// Each top-level window (with its children) paints into a surface of its own, and the screen
// puts those together in z-order (compositing.h), so moving a top-level window or covering it
// needs no repaint. Within that surface a window draws only where it is visible: inside every
// ancestor's client area, outside the siblings above it and outside its own visible children.
//
// A window's update region is kept as the bounding box of what was invalidated (so a paint may
// redraw a little more than was asked). Invalidating a window does not invalidate its children
// (a parent never draws over them); RDW_ALLCHILDREN does. Showing a window, and resizing a
// top-level window, invalidates it whole with its frame and children; moving, hiding or
// re-stacking a child invalidates the area it covered and now covers in its parent.
//
// BeginPaint sends WM_NCPAINT first when the frame is dirty (only windows that have a frame),
// then WM_ERASEBKGND when the update region was invalidated with erase (DefWindowProc fills it
// with the class brush and answers 1; an answer of 0 leaves PAINTSTRUCT::fErase TRUE), validates
// the update region, and returns a DC clipped to it. DefWindowProc's WM_PAINT does just
// BeginPaint and EndPaint.

#include "platform/user/messages.h"

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

#define RDW_INVALIDATE 0x0001u
#define RDW_INTERNALPAINT 0x0002u
#define RDW_ERASE 0x0004u
#define RDW_VALIDATE 0x0008u
#define RDW_NOINTERNALPAINT 0x0010u
#define RDW_NOERASE 0x0020u
#define RDW_NOCHILDREN 0x0040u
#define RDW_ALLCHILDREN 0x0080u
#define RDW_UPDATENOW 0x0100u
#define RDW_ERASENOW 0x0200u
#define RDW_FRAME 0x0400u
#define RDW_NOFRAME 0x0800u

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// The client area's DC (GetDC) or the whole window's (GetWindowDC), clipped to what is visible;
// NULL means the desktop (the whole screen, under every window). Release with ReleaseDC.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

// rect in client coordinates, NULL for the whole client area. hwnd NULL invalidates every window.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
// The bounding box of the update region (empty when there is none); with erase TRUE a pending
// erase is done now. Returns whether the region is not empty.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
// Sends WM_PAINT now when the window has something to paint.
BOOL UpdateWindow(HWND hwnd);
// RDW_INVALIDATE (with RDW_ERASE, RDW_FRAME), RDW_VALIDATE (with RDW_NOFRAME), RDW_ALLCHILDREN
// or RDW_NOCHILDREN, and RDW_UPDATENOW or RDW_ERASENOW (paint the window and its children now).
// `region` counts by its bounding box. RDW_INTERNALPAINT is not supported (ignored).
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
