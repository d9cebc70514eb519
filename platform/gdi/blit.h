#pragma once
// Block transfers with raster operations.
//
// Any of the 256 ternary raster operations works (SRCCOPY, SRCAND, SRCINVERT, SRCPAINT,
// DSTINVERT, NOTSRCCOPY, MERGECOPY, PATCOPY, PATINVERT, BLACKNESS, WHITENESS, ...), on the pixels
// bit by bit; the pattern is the DC's brush (nothing where a null brush would be needed).
// Colour conversions of the device:
// - colour to monochrome: source pixels equal to the source DC's background colour become 1
//   (white), all others 0 (black);
// - monochrome to colour: 0 becomes the destination DC's text colour, 1 its background colour.
// Stretching picks the nearest source pixel (destination pixel i takes source pixel
// i * source size / destination size) in every stretch mode. A negative width or height on one
// side only mirrors; the rectangle spans from x to x + width. Source pixels outside the source
// leave their destination pixels alone. A blit within one surface reads the source as it was
// before the call (overlapping moves are safe).

#include "platform/gdi/gdi_types.h"

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y, int src_width,
                int src_height, DWORD rop);
// Copies (stretching as StretchBlt) every source pixel except those of the key colour.
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                    int src_width, int src_height, UINT transparent);
// Copies the source rectangle onto the parallelogram whose upper-left, upper-right and lower-left
// corners are points[0..2] (turned, sheared, stretched or mirrored), with SRCCOPY and the blits'
// colour conversions. Each destination pixel takes the source pixel under its centre; source
// pixels off their surface leave theirs alone. A mask is not supported (ERROR_INVALID_PARAMETER).
BOOL PlgBlt(HDC dest, const POINT* points, HDC src, int x, int y, int width, int height, HBITMAP mask,
            int mask_x, int mask_y);
// Where the monochrome mask is 1 the foreground operation (low 24 bits of rop4) applies,
// where it is 0 the background one (MAKEROP4). The mask must be a monochrome bitmap covering
// the area from (mask_x, mask_y); a NULL mask makes it a BitBlt with the foreground operation.
BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y, HBITMAP mask,
             int mask_x, int mask_y, DWORD rop4);

// DIB bits straight to a DC (DIB_RGB_COLORS only). Source coordinates count from the DIB's
// first row in memory order for a top-down DIB and from its bottom row for a bottom-up one.
// Returns the number of source scan lines used, 0 on failure.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int src_x, int src_y, int src_width,
                  int src_height, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
// `bits` holds `lines` scan lines of the DIB starting at scan line `start_scan` (scan 0 being
// the bottom row of a bottom-up DIB). Returns the number of scan lines set, 0 on failure.
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int src_x, int src_y, UINT start_scan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
