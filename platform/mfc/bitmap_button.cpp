/*
 * Loads up to four face bitmaps by resource name and paints the one that fits the button's state.
 * Ids, given names and names built from the window text all end in the load_faces overload that
 * takes names, which fills the four CBitmap members. DrawItem and SizeToContent only read those
 * members and do nothing while the up bitmap is absent and no other face applies.
 */
#include "platform/mfc/bitmap_button.h"

#include "platform/kernel/module.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/resource_chain.h"
#include "platform/user/bitmap_resource.h"
#include "platform/user/resource.h"

IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

namespace {

LPCTSTR id_name(UINT id) {
    return id == 0 ? nullptr : MAKEINTRESOURCE(id);
}

} // namespace

BOOL CBitmapButton::load_faces(const UINT (&ids)[4], const void* module_anchor) {
    const LPCTSTR names[4] = {id_name(ids[0]), id_name(ids[1]), id_name(ids[2]), id_name(ids[3])};
    return load_faces(names, module_anchor);
}

BOOL CBitmapButton::load_faces(const LPCTSTR (&names)[4], const void* module_anchor) {
    CBitmap* faces[4] = {&m_bitmap, &m_bitmapSel, &m_bitmapFocus, &m_bitmapDisabled};
    const HMODULE first = olza::module_from_address(module_anchor);
    BOOL all = TRUE;
    for (size_t i = 0; i < 4; ++i) {
        // Emptying the face before the name check keeps a reload that leaves it out from showing
        // the old bitmap.
        faces[i]->DeleteObject();
        if (names[i] == nullptr) {
            // Only the up face is required.
            if (i == 0)
                all = FALSE;
            continue;
        }
        HMODULE module = olza::mfc_detail::find_resource_module(names[i], RT_BITMAP, {first});
        // A miss only clears the result; the loop goes on, so later faces still load.
        if (module == nullptr || !faces[i]->Attach(LoadBitmap(module, names[i])))
            all = FALSE;
    }
    return all && m_bitmap.GetSafeHandle() != nullptr;
}

BOOL CBitmapButton::auto_load(UINT nID, CWnd* pParent, const void* module_anchor) {
    if (!SubclassDlgItem(nID, pParent))
        return FALSE;
    CString base;
    GetWindowText(base);
    // The subclassing above stays in place when this check or the one for the up bitmap fails.
    if (base.IsEmpty())
        return FALSE;
    // A button with the text "OK" asks for "OKU", "OKD", "OKF" and "OKX". The names array points
    // into these strings, so they must outlive the load_faces call.
    const CString up = base + u"U", down = base + u"D", focus = base + u"F", disabled = base + u"X";
    const LPCTSTR names[4] = {up, down, focus, disabled};
    // The faces live in the module of the code that made the dialog; missing optional faces
    // are fine.
    load_faces(names, module_anchor);
    if (m_bitmap.GetSafeHandle() == nullptr)
        return FALSE;
    SizeToContent();
    return TRUE;
}

void CBitmapButton::SizeToContent() {
    BITMAP info{};
    if (m_bitmap.GetSafeHandle() == nullptr || !m_bitmap.GetBitmap(&info))
        return;
    SetWindowPos(nullptr, 0, 0, info.bmWidth, info.bmHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (lpDrawItemStruct == nullptr)
        return;
    const UINT state = lpDrawItemStruct->itemState;
    CBitmap* face = &m_bitmap;
    // Pressed wins over focus and focus over disabled, but only among loaded faces: a pressed,
    // focused button without a down bitmap shows the focus face.
    if ((state & ODS_SELECTED) && m_bitmapSel.GetSafeHandle() != nullptr)
        face = &m_bitmapSel;
    else if ((state & ODS_FOCUS) && m_bitmapFocus.GetSafeHandle() != nullptr)
        face = &m_bitmapFocus;
    else if ((state & ODS_DISABLED) && m_bitmapDisabled.GetSafeHandle() != nullptr)
        face = &m_bitmapDisabled;
    if (face->GetSafeHandle() == nullptr)
        return;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    CDC memory;
    if (dc == nullptr || !memory.CreateCompatibleDC(dc))
        return;
    CBitmap* old = memory.SelectObject(face);
    const RECT& r = lpDrawItemStruct->rcItem;
    dc->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, &memory, 0, 0, SRCCOPY);
    // The face must leave the memory DC before that DC goes away, as GDI lets a bitmap be selected
    // into only one DC at a time.
    memory.SelectObject(old);
}
