/*
 * Ties an image list handle to one owning wrapper and forwards picture operations to the ImageList
 * functions. The Create calls make a list and hand it to Attach, which records it in the
 * process-wide map that FromHandle searches before the thread's temporary map. Destruction goes
 * through Detach, so the map entry goes before the list does.
 */
#include "platform/mfc/image_list.h"

#include "platform/kernel/module.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/gdi_objects.h"
#include "platform/mfc/handle_map.h"
#include "platform/mfc/resource_chain.h"
#include "platform/user/bitmap_resource.h"
#include "platform/user/resource.h"

#include <algorithm>

using namespace olza::mfc_detail;

IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {

using ImageListPermanentMap = PermanentMap<HIMAGELIST, CImageList>;
using ImageListTempMap = TempMap<HIMAGELIST, CImageList, &CImageList::m_hImageList>;

// Built on first call, so a wrapper in static storage can attach whatever the order of
// initialization.
ImageListPermanentMap& image_list_map() {
    static NoDestroy<ImageListPermanentMap> map;
    return map.get();
}

thread_local ImageListTempMap t_image_list_temp_map;

HBITMAP handle_of(CBitmap* bitmap) {
    return bitmap ? static_cast<HBITMAP>(bitmap->GetSafeHandle()) : nullptr;
}

} // namespace

// Pointers this thread got for unattached handles dangle afterwards; the lists themselves remain.
void olza::mfc_detail::delete_temp_image_lists() {
    t_image_list_temp_map.clear();
}

// A temporary wrapper's handle is cleared beforehand, so this destroys nothing for it.
CImageList::~CImageList() {
    DeleteImageList();
}

CImageList* CImageList::FromHandle(HIMAGELIST hImageList) {
    return from_handle<CImageList>(hImageList, RUNTIME_CLASS(CImageList), image_list_map(),
                                   t_image_list_temp_map);
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
    if (m_hImageList != nullptr)
        return FALSE;
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::create_from(LPCTSTR name, int cx, int nGrow, COLORREF crMask, const void* module_anchor) {
    if (m_hImageList != nullptr || name == nullptr || cx <= 0)
        return FALSE;
    HMODULE module = find_resource_module(name, RT_BITMAP, {olza::module_from_address(module_anchor)});
    CBitmap bitmap;
    if (module == nullptr || !bitmap.Attach(LoadBitmap(module, name)))
        return FALSE;
    BITMAP info{};
    if (!bitmap.GetBitmap(&info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return FALSE;
    const bool masked = crMask != CLR_NONE;
    // Sets the initial size: a bitmap 64 wide with cx 16 gives 4, and one narrower than cx still
    // gives 1.
    const int count = std::max(1, static_cast<int>(info.bmWidth) / cx);
    HIMAGELIST list = ImageList_Create(cx, info.bmHeight, ILC_COLOR | (masked ? ILC_MASK : 0u), count, nGrow);
    if (list == nullptr)
        return FALSE;
    HBITMAP pictures = static_cast<HBITMAP>(bitmap.GetSafeHandle());
    const int first =
        masked ? ImageList_AddMasked(list, pictures, crMask) : ImageList_Add(list, pictures, nullptr);
    // The list is not attached yet, so no wrapper would destroy it on this path.
    if (first < 0) {
        ImageList_Destroy(list);
        return FALSE;
    }
    return Attach(list);
}

BOOL CImageList::Attach(HIMAGELIST hImageList) {
    // Refusing a second list keeps the first from losing its owner.
    if (hImageList == nullptr || m_hImageList != nullptr)
        return FALSE;
    m_hImageList = hImageList;
    image_list_map().add(hImageList, this);
    return TRUE;
}

HIMAGELIST CImageList::Detach() {
    HIMAGELIST h = m_hImageList;
    if (h != nullptr)
        image_list_map().remove(h, this);
    m_hImageList = nullptr;
    return h;
}

BOOL CImageList::DeleteImageList() {
    if (m_hImageList == nullptr)
        return FALSE;
    // Detaching first keeps FromHandle from finding this wrapper under a handle already destroyed.
    return ImageList_Destroy(Detach());
}

int CImageList::GetImageCount() const {
    return ImageList_GetImageCount(m_hImageList);
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
    return ImageList_Add(m_hImageList, handle_of(pbmImage), handle_of(pbmMask));
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
    return ImageList_AddMasked(m_hImageList, handle_of(pbmImage), crMask);
}

BOOL CImageList::Remove(int nImage) {
    return ImageList_Remove(m_hImageList, nImage);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
    // A null pDC is passed on as a null device context handle.
    return ImageList_Draw(m_hImageList, nImage, pDC ? pDC->GetSafeHdc() : nullptr, pt.x, pt.y, nStyle);
}
