#pragma once
// A test library with windows of its own: a window class with its own message map derived from
// the class library's, its own strings, picture and dialog template (ids that the test program
// uses too), and the extension-chain calls a library makes.

#include "platform/mfc/combo_box.h"
#include "platform/mfc/data_exchange.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/edit.h"
#include "platform/mfc/gdi_objects.h"
#include "platform/mfc/resource_chain.h"
#include "platform/mfc/wnd.h"

#include <functional>
#include <string>
#include <vector>

#define WM_PANEL_PING (WM_USER + 120)

class CPanelWnd : public CWnd {
    DECLARE_DYNCREATE(CPanelWnd)
public:
    CPanelWnd() = default;

    std::vector<std::string> m_log;

protected:
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnPanelPing(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

// An edit field that answers its own colours and sees its EN_CHANGE before its parent.
class CPanelEdit : public CEdit {
    DECLARE_DYNAMIC(CPanelEdit)
public:
    CPanelEdit();

    std::vector<std::string>* m_log = nullptr;
    CBrush m_brush;

protected:
    BOOL OnChange();
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()
};

#define PANEL_EDIT_COLOUR RGB(255, 255, 160)

// The library's settings screen, template IDD_PANEL of the library: a name, a count from 1 to
// 99, a kind from a list and a lock flag, exchanged with the members.
//
// For tests it runs a script: each time its modal loop goes idle it calls the next step (which
// queues input or looks at the dialog); when the script is used up while the dialog is still
// open it ends with -99, so a test that goes wrong fails instead of hanging. With
// m_enter_as_tab, Enter in the name field moves on like Tab (in PreTranslateMessage, as the
// suite's screens do); with m_watch_name the name field is a CPanelEdit.
class CPanelDialog : public CDialog {
    DECLARE_DYNAMIC(CPanelDialog)
public:
    explicit CPanelDialog(CWnd* pParent = nullptr);

    CString m_name;
    int m_count = 0;
    int m_kind = 0;
    int m_lock = 0;
    CComboBox m_kindBox;
    CPanelEdit m_nameEdit;

    int m_init_calls = 0;
    std::vector<std::function<void(CPanelDialog&)>> m_script;
    std::vector<std::string>* m_log = nullptr;
    bool m_enter_as_tab = false;
    bool m_watch_name = false;
    bool m_ran_out = false;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
    void OnNameChange();
    DECLARE_MESSAGE_MAP()

private:
    size_t m_next = 0;
};

// Loaded by the library's own code, so the library's module is asked first.
CString PanelLoadString(UINT nID);
BOOL PanelLoadBitmap(CBitmap& bitmap, UINT nID);

// The library joins and leaves the extension chain as an extension library does when it is
// loaded and unloaded.
void PanelJoinChain();
void PanelLeaveChain();
HMODULE PanelModule();
