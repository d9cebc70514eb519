/*
 * Passes menu work on to the system's menu calls through the one handle a wrapper holds, and
 * remembers which wrapper belongs to which handle. Creating and loading both end in Attach, which
 * sets m_hMenu and the map entry together; DestroyMenu goes through Detach, which undoes both.
 * Attached wrappers sit in a map shared by the process, temporary ones in a map of each thread,
 * and FromHandle hands both maps to the lookup.
 */
#include "platform/mfc/menu.h"

#include "platform/kernel/module.h"
#include "platform/mfc/handle_map.h"
#include "platform/mfc/resource_chain.h"
#include "platform/mfc/wnd.h"
#include "platform/user/resource.h"

#include <vector>

using namespace olza::mfc_detail;

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

using MenuPermanentMap = PermanentMap<HMENU, CMenu>;
using MenuTempMap = TempMap<HMENU, CMenu, &CMenu::m_hMenu>;

// Built on first use, so a CMenu attached during another file's static initialisation already
// finds the map.
MenuPermanentMap& menu_map() {
    static NoDestroy<MenuPermanentMap> map;
    return map.get();
}

thread_local MenuTempMap t_menu_temp_map;

HWND hwnd_of(const CWnd* pWnd) {
    return pWnd ? pWnd->GetSafeHwnd() : nullptr;
}

} // namespace

void olza::mfc_detail::delete_temp_menus() {
    t_menu_temp_map.clear();
}

// Destroys whatever m_hMenu holds without asking who owns it, so a wrapper that only borrows a
// menu must have its handle cleared first.
CMenu::~CMenu() {
    DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
    return olza::mfc_detail::from_handle<CMenu>(hMenu, RUNTIME_CLASS(CMenu), menu_map(), t_menu_temp_map);
}

BOOL CMenu::Attach(HMENU hMenu) {
    if (hMenu == nullptr || m_hMenu != nullptr)
        return FALSE;
    m_hMenu = hMenu;
    menu_map().add(hMenu, this);
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    if (h != nullptr)
        menu_map().remove(h, this);
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::CreateMenu() {
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu() {
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::load_menu(LPCTSTR name, const void* module_anchor) {
    // Attach refuses a second menu too, but by then the menu would be loaded with no owner.
    if (name == nullptr || m_hMenu != nullptr)
        return FALSE;
    HMODULE module = find_resource_module(name, RT_MENU, {olza::module_from_address(module_anchor)});
    if (module == nullptr)
        return FALSE;
    return Attach(::LoadMenuW(module, name));
}

BOOL CMenu::DestroyMenu() {
    if (m_hMenu == nullptr)
        return FALSE;
    // Detach runs first, so the map has let go of the handle before the system can give the same
    // value to a new menu.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::InsertMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::ModifyMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) {
    return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) {
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    return static_cast<UINT>(::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck));
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}

// The system's -1 becomes 4294967295 here, so test for it before using the count as a loop limit.
UINT CMenu::GetMenuItemCount() const {
    return static_cast<UINT>(::GetMenuItemCount(m_hMenu));
}

UINT CMenu::GetMenuItemID(int nPos) const {
    return ::GetMenuItemID(m_hMenu, nPos);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
    return ::GetMenuState(m_hMenu, nID, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const {
    return ::GetMenuStringW(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    int length = ::GetMenuStringW(m_hMenu, nIDItem, nullptr, 0, nFlags);
    // The length leaves out the terminator: "One" gives 3 and a buffer of 4. A length of 0 still
    // gives one zero character, so rString becomes empty.
    std::vector<WCHAR> text(static_cast<size_t>(length) + 1, 0);
    int copied = ::GetMenuStringW(m_hMenu, nIDItem, text.data(), length + 1, nFlags);
    rString = text.data();
    return copied;
}

CMenu* CMenu::GetSubMenu(int nPos) const {
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    // With TPM_RETURNCMD the BOOL carries the chosen command's id, not just TRUE.
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, hwnd_of(pWnd), lpRect);
}

BOOL CMenu::TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm) {
    return ::TrackPopupMenuEx(m_hMenu, fuFlags, x, y, hwnd_of(pWnd), lptpm);
}
