#pragma once
// CImageList: a wrapper of a HIMAGELIST (platform/user/commctrl/imagelist.h).
//
// A CImageList owns the list it holds: DeleteImageList or the destructor destroys it, unless it
// was detached first. Attach and the Create calls enter the handle in the process's map, so
// FromHandle of that handle gives the same object back; FromHandle of a handle nobody attached
// gives a temporary CImageList that does not own the list and lives until the thread's next
// idle time (olza::mfc_delete_temp_maps).
//
// Create from a bitmap resource looks it up along the resource chain (resource_chain.h),
// starting with the module of the code that asked; the pictures are cx wide and as high as the
// bitmap, and with a mask colour other than CLR_NONE the pixels of that colour are transparent.

#include "platform/kernel/module_anchor.h"
#include "platform/mfc/object.h"
#include "platform/user/commctrl/imagelist.h"
#include "platform/user/resource.h"

class CBitmap;
class CDC;

class CImageList : public CObject {
    DECLARE_DYNCREATE(CImageList)
public:
    CImageList() = default;
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    static CImageList* FromHandle(HIMAGELIST hImageList);

    // FALSE when the wrapper holds a list already or the list could not be made.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    OLZA_MODULE_LOCAL BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
        return create_from(MAKEINTRESOURCE(nBitmapID), cx, nGrow, crMask, &olza::module_anchor);
    }
    OLZA_MODULE_LOCAL BOOL Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask) {
        return create_from(lpszBitmapID, cx, nGrow, crMask, &olza::module_anchor);
    }

    // Takes ownership of hImageList; FALSE for NULL or when the wrapper holds a list already.
    BOOL Attach(HIMAGELIST hImageList);
    // Gives the handle up without destroying the list.
    HIMAGELIST Detach();
    // Destroys the list held; FALSE when there is none.
    BOOL DeleteImageList();
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }

    int GetImageCount() const;
    // The index of the first picture added, -1 on failure. pMask: a monochrome bitmap (white is
    // transparent) or nullptr.
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    int Add(CBitmap* pbmImage, COLORREF crMask);
    // -1 removes every picture.
    BOOL Remove(int nImage);
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);

    HIMAGELIST m_hImageList = nullptr;

private:
    // module_anchor: an address in the calling module (module_anchor.h).
    BOOL create_from(LPCTSTR name, int cx, int nGrow, COLORREF crMask, const void* module_anchor);
};
