/*
 * Ties GDI handles to C++ objects that own them. The Create methods pass a new handle to Attach,
 * which stores it and records the pair in a permanent map; Detach undoes both, and DeleteObject
 * and the destructor go through Detach before freeing the handle. The FromHandle methods look a
 * handle up with that map and a per-thread map of temporary objects, which delete_temp_gdi_objects
 * empties.
 */
#include "platform/mfc/gdi_objects.h"

#include "platform/mfc/dc.h"
#include "platform/mfc/handle_map.h"
#include "platform/mfc/hooks.h"

using namespace olza::mfc_detail;

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNCREATE(CPen, CGdiObject)
IMPLEMENT_DYNCREATE(CBrush, CGdiObject)
IMPLEMENT_DYNCREATE(CFont, CGdiObject)
IMPLEMENT_DYNCREATE(CBitmap, CGdiObject)
IMPLEMENT_DYNCREATE(CRgn, CGdiObject)

namespace {

using GdiPermanentMap = PermanentMap<HGDIOBJ, CGdiObject>;
using GdiTempMap = TempMap<HGDIOBJ, CGdiObject, &CGdiObject::m_hObject>;

// Made at the first call, so a global GDI object constructed before this file's own statics can
// already register. This map is shared by all threads, unlike the temporary one.
GdiPermanentMap& gdi_map() {
    static NoDestroy<GdiPermanentMap> map;
    return map.get();
}

thread_local GdiTempMap t_gdi_temp_map;

// Adds the two maps to the shared lookup, so that the FromHandle methods supply just the handle
// and the class. The call inside is fully qualified to reach the shared template rather than this
// one.
template <typename T>
T* from_handle(HGDIOBJ h, const CRuntimeClass* cls) {
    return olza::mfc_detail::from_handle<T>(h, cls, gdi_map(), t_gdi_temp_map);
}

} // namespace

// Clears the calling thread's map only. A temporary object got from FromHandle must not be kept
// past this call.
void olza::mfc_detail::delete_temp_gdi_objects() {
    t_gdi_temp_map.clear();
}

// Frees the handle as well; code that wants the handle to outlive the object must call Detach
// first.
CGdiObject::~CGdiObject() {
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
    return from_handle<CGdiObject>(hObject, RUNTIME_CLASS(CGdiObject));
}

// A null handle is refused before anything changes. If a pen is created again and ::CreatePen
// fails, the method returns FALSE and the object still holds its earlier pen.
BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    if (hObject == nullptr)
        return FALSE;
    // The old handle is freed only when it differs; attaching the same handle again must not
    // delete it.
    if (m_hObject != nullptr && m_hObject != hObject)
        DeleteObject();
    m_hObject = hObject;
    gdi_map().add(hObject, this);
    return TRUE;
}

// Ownership passes to the caller. With m_hObject null, the destructor has nothing left to free.
HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    if (h != nullptr)
        gdi_map().remove(h, this);
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (m_hObject == nullptr)
        return FALSE;
    // Detach runs first, so the map entry is gone before the handle is freed; GDI may give the
    // same value to a new object. The leading :: picks the GDI function instead of this method.
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int nIndex) {
    // Stock handles take the same path as created ones; the later ::DeleteObject does no harm to a
    // stock object.
    return Attach(::GetStockObject(nIndex));
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const {
    return ::GetObject(m_hObject, nCount, lpObject);
}

// A constructor has no result to return, so a failed creation shows only as a null m_hObject.
CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
    CreatePen(nPenStyle, nWidth, crColor);
}

CPen* CPen::FromHandle(HPEN hPen) {
    return from_handle<CPen>(hPen, RUNTIME_CLASS(CPen));
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* lpLogPen) {
    return Attach(::CreatePenIndirect(lpLogPen));
}

// Gives the number of bytes stored, or 0 on failure, as the other typed getters do.
int CPen::GetLogPen(LOGPEN* pLogPen) const {
    return GetObject(sizeof(LOGPEN), pLogPen);
}

CBrush::CBrush(COLORREF crColor) {
    CreateSolidBrush(crColor);
}

CBrush* CBrush::FromHandle(HBRUSH hBrush) {
    return from_handle<CBrush>(hBrush, RUNTIME_CLASS(CBrush));
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor) {
    return Attach(::CreateSolidBrush(crColor));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) {
    return Attach(::CreateBrushIndirect(lpLogBrush));
}

int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) const {
    return GetObject(sizeof(LOGBRUSH), pLogBrush);
}

CFont* CFont::FromHandle(HFONT hFont) {
    return from_handle<CFont>(hFont, RUNTIME_CLASS(CFont));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) {
    return Attach(::CreateFontIndirect(lpLogFont));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision,
                       BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename) {
    return Attach(::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
                               cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily,
                               lpszFacename));
}

int CFont::GetLogFont(LOGFONT* pLogFont) const {
    return GetObject(sizeof(LOGFONT), pLogFont);
}

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) {
    return from_handle<CBitmap>(hBitmap, RUNTIME_CLASS(CBitmap));
}

// The loading itself is done by a function installed from outside; until one is set, this returns
// FALSE. A null result from the hook is turned into FALSE by Attach.
BOOL CBitmap::load_bitmap(LPCTSTR lpszResourceName, const void* module_anchor) {
    auto hook = olza::mfc_load_bitmap_hook;
    if (hook == nullptr || lpszResourceName == nullptr)
        return FALSE;
    return Attach(hook(lpszResourceName, module_anchor));
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    // The bitmap takes its colour format from the DC. A new memory DC holds a monochrome bitmap,
    // so pass the DC of the screen or window to get a colour one.
    return Attach(::CreateCompatibleBitmap(pDC ? pDC->m_hDC : nullptr, nWidth, nHeight));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const {
    return GetObject(sizeof(BITMAP), pBitMap);
}

CRgn* CRgn::FromHandle(HRGN hRgn) {
    return from_handle<CRgn>(hRgn, RUNTIME_CLASS(CRgn));
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) {
    // The right and bottom edges are excluded: (0, 0, 10, 10) covers the pixels 0 to 9 in both
    // directions.
    return Attach(::CreateRectRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) {
    return Attach(::CreateRectRgnIndirect(lpRect));
}

// Reshapes the existing region in place, so the handle and its map entry stay valid. The region
// must have been created before.
void CRgn::SetRectRgn(int x1, int y1, int x2, int y2) {
    ::SetRectRgn(static_cast<HRGN>(m_hObject), x1, y1, x2, y2);
}

void CRgn::SetRectRgn(LPCRECT lpRect) {
    SetRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

// The result is written into this object's region, which must already exist; no region is created
// here. The return value is the kind of region that results, or ERROR.
int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode) {
    return ::CombineRgn(static_cast<HRGN>(m_hObject), pRgn1 ? static_cast<HRGN>(pRgn1->m_hObject) : nullptr,
                        pRgn2 ? static_cast<HRGN>(pRgn2->m_hObject) : nullptr, nCombineMode);
}

int CRgn::CopyRgn(const CRgn* pRgnSrc) {
    // RGN_COPY reads the first source only, so the second may be null.
    return CombineRgn(pRgnSrc, nullptr, RGN_COPY);
}

// The shift is relative to the present position: calling it twice with (5, 0) moves the region by
// 10.
int CRgn::OffsetRgn(int x, int y) {
    return ::OffsetRgn(static_cast<HRGN>(m_hObject), x, y);
}

int CRgn::OffsetRgn(POINT point) {
    return OffsetRgn(point.x, point.y);
}

int CRgn::GetRgnBox(LPRECT lpRect) const {
    return ::GetRgnBox(static_cast<HRGN>(m_hObject), lpRect);
}

BOOL CRgn::PtInRegion(int x, int y) const {
    return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y);
}

BOOL CRgn::PtInRegion(POINT point) const {
    return PtInRegion(point.x, point.y);
}

// True as soon as part of the rectangle lies in the region; it need not be wholly inside.
BOOL CRgn::RectInRegion(LPCRECT lpRect) const {
    return ::RectInRegion(static_cast<HRGN>(m_hObject), lpRect);
}
