#pragma once
// CBitmapButton: an owner-drawn button (BS_OWNERDRAW) that shows one of up to four bitmaps: up,
// down (while pressed, or pushed with SetState), focus (while it has the focus) and disabled.
// A face that was not loaded falls back to the up bitmap. The bitmap is copied to the button's
// top-left corner unscaled; SizeToContent makes the button the up bitmap's size.
//
// LoadBitmaps looks each resource up along the resource chain (resource_chain.h), starting with
// the module of the code that asked; an id of 0 (a null name) leaves that face out. It answers
// FALSE when the up bitmap or any face asked for is missing; the faces found stay loaded.
// AutoLoad subclasses dialog item nID and loads the faces named after its window text with
// "U", "D", "F" and "X" appended (up, down, focus, disabled; only up is required), then sizes the
// button to them.

#include "platform/kernel/module_anchor.h"
#include "platform/mfc/button.h"
#include "platform/mfc/gdi_objects.h"

class CBitmapButton : public CButton {
    DECLARE_DYNAMIC(CBitmapButton)
public:
    CBitmapButton() = default;

    OLZA_MODULE_LOCAL BOOL LoadBitmaps(LPCTSTR lpszBitmapResource, LPCTSTR lpszBitmapResourceSel = nullptr,
                                       LPCTSTR lpszBitmapResourceFocus = nullptr,
                                       LPCTSTR lpszBitmapResourceDisabled = nullptr) {
        const LPCTSTR names[4] = {lpszBitmapResource, lpszBitmapResourceSel, lpszBitmapResourceFocus,
                                  lpszBitmapResourceDisabled};
        return load_faces(names, &olza::module_anchor);
    }
    OLZA_MODULE_LOCAL BOOL LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel = 0,
                                       UINT nIDBitmapResourceFocus = 0, UINT nIDBitmapResourceDisabled = 0) {
        const UINT ids[4] = {nIDBitmapResource, nIDBitmapResourceSel, nIDBitmapResourceFocus,
                             nIDBitmapResourceDisabled};
        return load_faces(ids, &olza::module_anchor);
    }
    OLZA_MODULE_LOCAL BOOL AutoLoad(UINT nID, CWnd* pParent) {
        return auto_load(nID, pParent, &olza::module_anchor);
    }
    // Needs the up bitmap; does nothing without it.
    void SizeToContent();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;

private:
    // module_anchor: an address in the calling module (module_anchor.h).
    BOOL load_faces(const LPCTSTR (&names)[4], const void* module_anchor);
    BOOL load_faces(const UINT (&ids)[4], const void* module_anchor);
    BOOL auto_load(UINT nID, CWnd* pParent, const void* module_anchor);
};
