#pragma once
// Message maps: each class that declares one has a constant table of entries and a pointer to
// its base class's map, so a lookup walks from the most derived class to CCmdTarget and the first
// entry that fits wins. The base map is reached through a function, not an address, so that a
// class in one shared library can derive from a class in another.
//
// An entry holds the message, the notification code and the control id range it answers, and a
// thunk: a small function made from the handler's member pointer for one signature kind, which
// cracks wParam and lParam into the handler's arguments (OnTimer(UINT_PTR), OnCtlColor(CDC*,
// CWnd*, UINT), OnLButtonDown(UINT, CPoint), ...). The thunk checks the handler's signature when
// the map is compiled, so a handler of the wrong shape is a compile error, not a crash.

#include "platform/core/types.h"
#include "platform/user/messages.h"

class CCmdTarget;

// The message number that stands for every WM_CTLCOLOR* message in maps; nCtlColor tells which.
#define WM_CTLCOLOR 0x0019
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

// A notification a control's parent reflects back to the control comes to the control's map as
// WM_REFLECT_BASE + the message.
#define WM_REFLECT_BASE 0xBC00

// Sent to a window running a modal loop (a modal dialog) each time its thread goes idle; wParam
// MSGF_DIALOGBOX, lParam the idle count. A non-zero answer asks for more idle calls.
#define WM_KICKIDLE 0x036A
#define MSGF_DIALOGBOX 0

// The notification code of menu and accelerator commands (and of BN_CLICKED, which is 0 too).
#define CN_COMMAND 0

// What a WM_NOTIFY handler gets through OnCmdMsg's pExtra.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
};

// Signature kinds: how an entry's thunk cracks the message for its handler.
enum AfxSig : UINT_PTR {
    AfxSig_end = 0,
    AfxSig_v,                 // void ()
    AfxSig_b,                 // BOOL ()
    AfxSig_v_u,               // void (UINT): command and control ranges
    AfxSig_b_u,               // BOOL (UINT): ON_COMMAND_EX
    AfxSig_notify,            // void (NMHDR*, LRESULT*)
    AfxSig_b_notify,          // BOOL (NMHDR*, LRESULT*)
    AfxSig_notify_range,      // void (UINT, NMHDR*, LRESULT*)
    AfxSig_b_notify_range,    // BOOL (UINT, NMHDR*, LRESULT*)
    AfxSig_l_w_l,             // LRESULT (WPARAM, LPARAM): ON_MESSAGE
    AfxSig_i_create,          // int (LPCREATESTRUCT): -1 fails the creation
    AfxSig_b_create,          // BOOL (LPCREATESTRUCT)
    AfxSig_v_timer,           // void (UINT_PTR)
    AfxSig_b_dc,              // BOOL (CDC*)
    AfxSig_hbr_ctlcolor,      // HBRUSH (CDC*, CWnd*, UINT)
    AfxSig_hbr_ctlcolor_refl, // HBRUSH (CDC*, UINT); a null brush leaves it to the parent
    AfxSig_v_drawitem,        // void (int, LPDRAWITEMSTRUCT)
    AfxSig_v_measureitem,     // void (int, LPMEASUREITEMSTRUCT)
    AfxSig_v_activate,        // void (UINT, CWnd*, BOOL)
    AfxSig_b_b,               // BOOL (BOOL)
    AfxSig_v_scroll,          // void (UINT, UINT, CScrollBar*)
    AfxSig_v_mouse,           // void (UINT, CPoint)
    AfxSig_v_key,             // void (UINT, UINT, UINT)
    AfxSig_v_wnd,             // void (CWnd*)
    AfxSig_v_size,            // void (UINT, int, int)
    AfxSig_v_move,            // void (int, int)
    AfxSig_v_show,            // void (BOOL, UINT)
    AfxSig_v_enable,          // void (BOOL)
    AfxSig_u_v,               // UINT ()
    AfxSig_v_hotkey,          // void (UINT, UINT, UINT)
    AfxSig_v_windowpos,       // void (WINDOWPOS*)
    AfxSig_v_syscommand,      // void (UINT, LPARAM)
    AfxSig_v_parentnotify,    // void (UINT, LPARAM)
};

namespace olza::mfc_detail {

// One dispatch: the message as it came, the command or notification being routed, and the
// answer the handler gives.
struct MsgCall {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT nID = 0;
    UINT nCode = 0;
    void* pExtra = nullptr;
    LRESULT result = 0;
};

// Calls the handler; FALSE when the handler declined (the _EX forms, a null reflected brush).
using MsgThunk = BOOL (*)(CCmdTarget* target, MsgCall& call);

} // namespace olza::mfc_detail

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    UINT_PTR nSig;
    olza::mfc_detail::MsgThunk pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();                                                            \
    const AFX_MSGMAP* GetMessageMap() const override;                                                        \
                                                                                                             \
private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                                      \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                                        \
        using ThisClass = theClass;                                                                          \
        using TheBaseClass = baseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                                    \
    { 0, 0, 0, 0, AfxSig_end, nullptr }                                                                      \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};            \
    return &messageMap;                                                                                      \
    }
