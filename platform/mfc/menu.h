#pragma once
// CMenu: a wrapper of a HMENU.
//
// A CMenu owns the menu it holds: DestroyMenu or the destructor destroys it (with its submenus),
// unless it was detached first. Attach and the Create and Load calls enter the handle in the
// process's map, so FromHandle of that handle gives the same object back. FromHandle of a handle
// nobody attached, and GetSubMenu, give a temporary CMenu that does not own the menu and lives
// until the thread's next idle time (olza::mfc_delete_temp_maps).
//
// LoadMenu looks the MENU resource up along the resource chain (resource_chain.h), starting with
// the module of the code that asked.

#include "platform/kernel/module_anchor.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/object.h"
#include "platform/user/menu.h"
#include "platform/user/resource.h"

class CWnd;

class CMenu : public CObject {
    DECLARE_DYNCREATE(CMenu)
public:
    CMenu() = default;
    ~CMenu() override;

    static CMenu* FromHandle(HMENU hMenu);

    // Takes ownership of hMenu; FALSE for NULL or when the wrapper holds a menu already.
    BOOL Attach(HMENU hMenu);
    // Gives the handle up without destroying the menu.
    HMENU Detach();
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    OLZA_MODULE_LOCAL BOOL LoadMenu(LPCTSTR lpszResourceName) {
        return load_menu(lpszResourceName, &olza::module_anchor);
    }
    OLZA_MODULE_LOCAL BOOL LoadMenu(UINT nIDResource) {
        return load_menu(MAKEINTRESOURCE(nIDResource), &olza::module_anchor);
    }
    // Destroys the menu held (and its submenus); FALSE when there is none.
    BOOL DestroyMenu();

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    // The previous state, or (UINT)-1 when there is no such item.
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);

    // (UINT)-1 for a wrapper without a menu.
    UINT GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    // A temporary wrapper of the submenu; nullptr when the item has none.
    CMenu* GetSubMenu(int nPos) const;

    // pWnd owns the menu and gets its messages (the command as WM_COMMAND after it closed).
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
    BOOL TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm);

    BOOL operator==(const CMenu& menu) const { return m_hMenu == menu.m_hMenu; }
    BOOL operator!=(const CMenu& menu) const { return m_hMenu != menu.m_hMenu; }

    HMENU m_hMenu = nullptr;

private:
    // module_anchor: an address in the calling module (module_anchor.h).
    BOOL load_menu(LPCTSTR name, const void* module_anchor);
};
