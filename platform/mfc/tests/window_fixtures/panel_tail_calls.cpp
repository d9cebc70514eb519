/*
 * Forwards each panel resource request straight to the class library, leaving the callee's result
 * untouched.
 */
#include "platform/mfc/tests/window_fixtures/panel_tail_calls.h"

#include "platform/user/commctrl/imagelist.h"
#include "platform/user/resource.h"

BOOL PanelTailLoadString(CString& text, UINT nID) {
    return text.LoadString(nID);
}

CString& PanelTailAssignId(CString& text, UINT nID) {
    // The id is passed as a pointer value, so no text exists at that address to read.
    return text = MAKEINTRESOURCE(nID);
}

void PanelTailFormat(CString& text, UINT nFormatID, int value) {
    text.Format(nFormatID, value);
}

BOOL PanelTailLoadBitmap(CBitmap& bitmap, UINT nID) {
    return bitmap.LoadBitmap(nID);
}

BOOL PanelTailImageList(CImageList& list, UINT nBitmapID, int cx) {
    return list.Create(nBitmapID, cx, 0, CLR_NONE);
}
