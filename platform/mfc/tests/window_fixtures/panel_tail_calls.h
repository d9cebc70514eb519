#pragma once
// Resource loads by the panel library whose only call is in tail position. Built optimised with
// sibling calls on, so the library jumps into the class library and no return address of its
// own is left for anyone to look at; the lookup must still start in the library.

#include "platform/mfc/cstring.h"
#include "platform/mfc/gdi_objects.h"
#include "platform/mfc/image_list.h"

BOOL PanelTailLoadString(CString& text, UINT nID);
CString& PanelTailAssignId(CString& text, UINT nID);
void PanelTailFormat(CString& text, UINT nFormatID, int value);
BOOL PanelTailLoadBitmap(CBitmap& bitmap, UINT nID);
BOOL PanelTailImageList(CImageList& list, UINT nBitmapID, int cx);
