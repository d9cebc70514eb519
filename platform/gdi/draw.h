#pragma once
// Lines, shapes, rectangles and single pixels.
//
// Pixel rules, as on the device (callers that erase by drawing again rely on them):
// - a one-pixel line covers its start point and not its end point; Polyline and Polygon draw
//   each shared vertex once; wider pens have round ends and joins;
// - Rectangle, Ellipse and RoundRect cover [left, right) x [top, bottom): the pen outline runs on
//   the outermost pixels inside that box and the brush fills [left, right - 1) x [top, bottom - 1)
//   under it, so with a null pen the filled area ends one pixel short of the box;
// - FillRect covers [left, right) x [top, bottom) and ignores the mix mode, FrameRect draws a
//   one-pixel border inside the rectangle;
// - pens and brushes of shapes and lines use the mix mode (SetROP2), so an R2_XORPEN or R2_NOT
//   shape drawn twice gives back every pixel;
// - dashed pens fill their gaps with the background colour when the background mode is OPAQUE;
//   the dash pattern runs on along a polyline and starts again at MoveToEx.
// Shapes are not antialiased.
//
// Brush arguments of FillRect and FrameRect may also be "(HBRUSH)(COLOR_x + 1)", a system colour.

#include "platform/gdi/gdi_types.h"

BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
// Separate polylines one after another, `counts[i]` points each (at least 2, else nothing is
// drawn): the pixels of a Polyline call for each in turn.
BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines);
// Filled with the polygon fill mode (ALTERNATE or WINDING); closed automatically.
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipse_width, int ellipse_height);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
// Parts of the ellipse Ellipse draws in the same box, from where the radial through the start
// point meets it, counter-clockwise, to where the radial through the end point does (the same
// radial twice: the whole ellipse). Arc draws the curve with the pen and leaves the current
// position alone; Pie adds the two radials and Chord the line between the curve's ends, and
// both fill the inside with the brush.
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int x_start, int y_start, int x_end, int y_end);
BOOL Pie(HDC dc, int left, int top, int right, int bottom, int x_start, int y_start, int x_end, int y_end);
BOOL Chord(HDC dc, int left, int top, int right, int bottom, int x_start, int y_start, int x_end, int y_end);

int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
// Inverts every colour bit (as DSTINVERT).
BOOL InvertRect(HDC dc, const RECT* rect);
// A dotted frame drawn by inverting every other pixel of the border; a second call with the
// same rectangle removes it exactly.
BOOL DrawFocusRect(HDC dc, const RECT* rect);
// 3-D edges in the system colours: outer and inner borders (EDGE_RAISED, EDGE_SUNKEN,
// EDGE_ETCHED, EDGE_BUMP or BDR_x), on the BF_x sides; BF_MIDDLE fills the inside with the button
// face colour, BF_ADJUST shrinks `rect` to the inside.
BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags);
// DFC_BUTTON with DFCS_BUTTONPUSH: a raised push-button face (sunken with DFCS_PUSHED).
BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state);

// The colour stored (black or white on a monochrome bitmap); CLR_INVALID outside the clip.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
// CLR_INVALID outside the clip or the bitmap.
COLORREF GetPixel(HDC dc, int x, int y);
