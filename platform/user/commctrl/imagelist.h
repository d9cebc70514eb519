#pragma once
// Image lists: pictures of one size kept side by side, each with an optional mask, drawn by
// index. A HIMAGELIST is checked on every call: a destroyed or made-up handle fails (FALSE,
// -1 or NULL) with ERROR_INVALID_HANDLE instead of touching memory.
//
// Masks: a list made with ILC_MASK keeps a mask per picture. ImageList_Add takes it from a
// monochrome bitmap (white is transparent); ImageList_AddMasked makes it from the pixels of a
// key colour, which are also turned black in the stored picture. Without ILC_MASK every pixel
// is opaque. ImageList_Draw with ILD_NORMAL or ILD_TRANSPARENT leaves the transparent pixels
// of the destination alone (the list has no background colour of its own).

#include "platform/gdi/gdi_types.h"

#define ILC_MASK 0x0001u
#define ILC_COLOR 0x0000u
#define ILC_COLORDDB 0x00FEu
#define ILC_COLOR4 0x0004u
#define ILC_COLOR8 0x0008u
#define ILC_COLOR16 0x0010u
#define ILC_COLOR24 0x0018u
#define ILC_COLOR32 0x0020u

#define ILD_NORMAL 0x0000u
#define ILD_TRANSPARENT 0x0001u

#ifndef CLR_NONE
#define CLR_NONE 0xFFFFFFFFu
#endif
#ifndef CLR_DEFAULT
#define CLR_DEFAULT 0xFF000000u
#endif

// cx, cy: the size of each picture (both above 0); initial and grow only size the storage.
// NULL with ERROR_INVALID_PARAMETER for a bad size.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Adds as many pictures as the bitmap's width holds (width / cx, at least one; a narrower
// bitmap leaves the rest of its picture black). mask: a monochrome bitmap of the same size, or
// NULL for opaque pictures. Returns the index of the first new picture, -1 on failure.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask_colour);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
BOOL ImageList_Remove(HIMAGELIST list, int index); // -1 removes every picture
// Draws picture `index` with its top left corner at x, y.
extern "C" BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
