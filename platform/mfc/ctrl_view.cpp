#include "platform/mfc/ctrl_view.h"

#include "platform/core/errors.h"
#include "platform/mfc/message_map_macros.h"

#include <mutex>
#include <set>
#include <string>

IMPLEMENT_DYNAMIC(CCtrlView, CView)

BEGIN_MESSAGE_MAP(CCtrlView, CView)
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// The class a control view of `base` is made of, registered once; its name stays valid for the
// process (the set's nodes never move). nullptr when the base class does not exist.
LPCTSTR view_class_of(const CString& base, WNDPROC* base_proc) {
    static std::mutex mutex;
    static std::set<std::u16string> names;
    WNDCLASS wc{};
    if (!::GetClassInfo(nullptr, base, &wc))
        return nullptr;
    *base_proc = wc.lpfnWndProc;
    std::u16string name = u"OlzaView:" + std::u16string(static_cast<LPCTSTR>(base));
    std::lock_guard lock(mutex);
    auto [it, added] = names.insert(name);
    if (added) {
        wc.lpfnWndProc = &AfxWndProc;
        wc.hInstance = nullptr;
        wc.lpszClassName = it->c_str();
        if (!::RegisterClass(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
            names.erase(it);
            return nullptr;
        }
    }
    return it->c_str();
}

} // namespace

CCtrlView::CCtrlView(LPCTSTR lpszClass, DWORD dwStyle)
    : m_strClass(lpszClass ? lpszClass : u""), m_dwDefaultStyle(dwStyle) {}

BOOL CCtrlView::PreCreateWindow(CREATESTRUCT& cs) {
    WNDPROC base = nullptr;
    LPCTSTR cls = view_class_of(m_strClass, &base);
    if (cls == nullptr)
        return FALSE;
    cs.lpszClass = cls;
    cs.style |= m_dwDefaultStyle | WS_CHILD;
    // What the map leaves goes to the control.
    m_pfnSuper = base;
    return CView::PreCreateWindow(cs);
}

void CCtrlView::OnDraw(CDC*) {}

void CCtrlView::OnPaint() {
    Default();
}
