/*
 * Turns each macro into one table entry: message, notification code, first and last control id,
 * signature kind and handler. The handler is named through ThisClass, an alias that
 * BEGIN_MESSAGE_MAP sets up, so the macros work only inside a map. No commas are written between
 * entries, since the entry macro brings its own. A lookup takes the first entry that fits, so
 * where two entries overlap, as a range and a single id may, the earlier one gets the message.
 */
#pragma once
// The entries between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP. Window-message entries name the
// handler that CWnd declares (OnTimer, OnPaint, ...), so a class overrides a handler by declaring
// a member of the same name and signature and listing the entry in its own map.

#include "platform/mfc/message_thunks.h"

// Commands (menus, accelerators, button clicks: BN_CLICKED is code 0 too).
#define ON_COMMAND(id, memberFxn)                                                                            \
    OLZA_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, id, AfxSig_v, &ThisClass::memberFxn)
// The handler's FALSE lets the command go on to other handlers.
#define ON_COMMAND_EX(id, memberFxn)                                                                         \
    OLZA_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, id, AfxSig_b_u, &ThisClass::memberFxn)
// Both ends belong to the range: 32772 to 32776 covers five commands. The handler gets the id so
// that it can tell them apart.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                              \
    OLZA_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, AfxSig_v_u, &ThisClass::memberFxn)

// Control notifications in WM_COMMAND.
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                               \
    OLZA_MSG_ENTRY(WM_COMMAND, wNotifyCode, id, id, AfxSig_v, &ThisClass::memberFxn)
// A range spans controls, not codes: the handler gets the control's id, and another code needs an
// entry of its own.
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                                 \
    OLZA_MSG_ENTRY(WM_COMMAND, wNotifyCode, id, idLast, AfxSig_v_u, &ThisClass::memberFxn)
// BN_CLICKED is 0, so this makes the same entry as ON_COMMAND, and a menu command with the same id
// reaches the handler too.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
// Buttons send the focus codes only when they have the BS_NOTIFY style.
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
// Comes after the edit control has redrawn the new text, EN_UPDATE before it does.
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
// Comes for the user's choice, not for one made with CB_SETCURSEL. The edit part may still show
// the old text, so read the selection from the list.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
// List boxes send their codes only with the LBS_NOTIFY style.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
// A static control reports clicks only with the SS_NOTIFY style.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)

// WM_NOTIFY: void memberFxn(NMHDR*, LRESULT*).
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                                \
    OLZA_MSG_ENTRY(WM_NOTIFY, wNotifyCode, id, id, AfxSig_notify, &ThisClass::memberFxn)
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                                  \
    OLZA_MSG_ENTRY(WM_NOTIFY, wNotifyCode, id, idLast, AfxSig_notify_range, &ThisClass::memberFxn)
// Covers one id, yet uses the range signature: BOOL (UINT, NMHDR*, LRESULT*). FALSE passes the
// notification on to other handlers.
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                                             \
    OLZA_MSG_ENTRY(WM_NOTIFY, wNotifyCode, id, id, AfxSig_b_notify_range, &ThisClass::memberFxn)

// Notifications a control gets back from its parent. The plain forms keep the parent from seeing
// the notification; with the _EX forms the handler's FALSE passes it on to the parent.
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                                           \
    OLZA_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, wNotifyCode, 0, 0, AfxSig_v, &ThisClass::memberFxn)
// The handler takes no arguments and returns BOOL. The reflected entries give no id, because the
// control is itself the receiver.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                                                        \
    OLZA_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, wNotifyCode, 0, 0, AfxSig_b, &ThisClass::memberFxn)
// WM_REFLECT_BASE keeps these apart from notifications of the control's own children: WM_NOTIFY is
// 0x004E, so the reflected one is 0xBC4E.
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                                            \
    OLZA_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, wNotifyCode, 0, 0, AfxSig_notify, &ThisClass::memberFxn)
// Unlike ON_NOTIFY_EX, the handler gets no id: BOOL (NMHDR*, LRESULT*).
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                                                         \
    OLZA_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, wNotifyCode, 0, 0, AfxSig_b_notify, &ThisClass::memberFxn)
// HBRUSH CtlColor(CDC*, UINT nCtlColor); a null brush leaves the colours to the parent.
#define ON_WM_CTLCOLOR_REFLECT()                                                                             \
    OLZA_MSG_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, AfxSig_hbr_ctlcolor_refl, &ThisClass::CtlColor)
// Built on the plain form, so the parent does not see this EN_CHANGE.
#define ON_EN_CHANGE_REFLECT(memberFxn) ON_CONTROL_REFLECT(EN_CHANGE, memberFxn)

// Any message: LRESULT memberFxn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) OLZA_MSG_ENTRY(message, 0, 0, 0, AfxSig_l_w_l, &ThisClass::memberFxn)

// Window messages, each to the CWnd handler of the same name.
#define ON_WM_CREATE() OLZA_MSG_ENTRY(WM_CREATE, 0, 0, 0, AfxSig_i_create, &ThisClass::OnCreate)
// Refusal differs from OnCreate: here FALSE stops the creation, there -1 does.
#define ON_WM_NCCREATE() OLZA_MSG_ENTRY(WM_NCCREATE, 0, 0, 0, AfxSig_b_create, &ThisClass::OnNcCreate)
#define ON_WM_DESTROY() OLZA_MSG_ENTRY(WM_DESTROY, 0, 0, 0, AfxSig_v, &ThisClass::OnDestroy)
// The last message a window gets; at OnDestroy its child windows still exist.
#define ON_WM_NCDESTROY() OLZA_MSG_ENTRY(WM_NCDESTROY, 0, 0, 0, AfxSig_v, &ThisClass::OnNcDestroy)
// Default handling is what destroys the window, so a handler that does not pass the message on
// keeps it open.
#define ON_WM_CLOSE() OLZA_MSG_ENTRY(WM_CLOSE, 0, 0, 0, AfxSig_v, &ThisClass::OnClose)
// The handler has to validate the window, as BeginPaint does, or WM_PAINT keeps coming.
#define ON_WM_PAINT() OLZA_MSG_ENTRY(WM_PAINT, 0, 0, 0, AfxSig_v, &ThisClass::OnPaint)
#define ON_WM_ERASEBKGND() OLZA_MSG_ENTRY(WM_ERASEBKGND, 0, 0, 0, AfxSig_b_dc, &ThisClass::OnEraseBkgnd)
#define ON_WM_TIMER() OLZA_MSG_ENTRY(WM_TIMER, 0, 0, 0, AfxSig_v_timer, &ThisClass::OnTimer)
#define ON_WM_CTLCOLOR() OLZA_MSG_ENTRY(WM_CTLCOLOR, 0, 0, 0, AfxSig_hbr_ctlcolor, &ThisClass::OnCtlColor)
#define ON_WM_DRAWITEM() OLZA_MSG_ENTRY(WM_DRAWITEM, 0, 0, 0, AfxSig_v_drawitem, &ThisClass::OnDrawItem)
#define ON_WM_MEASUREITEM()                                                                                  \
    OLZA_MSG_ENTRY(WM_MEASUREITEM, 0, 0, 0, AfxSig_v_measureitem, &ThisClass::OnMeasureItem)
#define ON_WM_ACTIVATE() OLZA_MSG_ENTRY(WM_ACTIVATE, 0, 0, 0, AfxSig_v_activate, &ThisClass::OnActivate)
#define ON_WM_NCACTIVATE() OLZA_MSG_ENTRY(WM_NCACTIVATE, 0, 0, 0, AfxSig_b_b, &ThisClass::OnNcActivate)
#define ON_WM_HSCROLL() OLZA_MSG_ENTRY(WM_HSCROLL, 0, 0, 0, AfxSig_v_scroll, &ThisClass::OnHScroll)
#define ON_WM_VSCROLL() OLZA_MSG_ENTRY(WM_VSCROLL, 0, 0, 0, AfxSig_v_scroll, &ThisClass::OnVScroll)
#define ON_WM_LBUTTONDOWN() OLZA_MSG_ENTRY(WM_LBUTTONDOWN, 0, 0, 0, AfxSig_v_mouse, &ThisClass::OnLButtonDown)
#define ON_WM_LBUTTONUP() OLZA_MSG_ENTRY(WM_LBUTTONUP, 0, 0, 0, AfxSig_v_mouse, &ThisClass::OnLButtonUp)
// Needs the CS_DBLCLKS class style; without it the second press comes as another WM_LBUTTONDOWN.
#define ON_WM_LBUTTONDBLCLK()                                                                                \
    OLZA_MSG_ENTRY(WM_LBUTTONDBLCLK, 0, 0, 0, AfxSig_v_mouse, &ThisClass::OnLButtonDblClk)
#define ON_WM_MOUSEMOVE() OLZA_MSG_ENTRY(WM_MOUSEMOVE, 0, 0, 0, AfxSig_v_mouse, &ThisClass::OnMouseMove)
#define ON_WM_KEYDOWN() OLZA_MSG_ENTRY(WM_KEYDOWN, 0, 0, 0, AfxSig_v_key, &ThisClass::OnKeyDown)
#define ON_WM_KEYUP() OLZA_MSG_ENTRY(WM_KEYUP, 0, 0, 0, AfxSig_v_key, &ThisClass::OnKeyUp)
#define ON_WM_CHAR() OLZA_MSG_ENTRY(WM_CHAR, 0, 0, 0, AfxSig_v_key, &ThisClass::OnChar)
// Keys pressed with Alt come here. Default handling makes Alt+F4 and the menu keys work, so pass
// on the keys the handler does not use.
#define ON_WM_SYSKEYDOWN() OLZA_MSG_ENTRY(WM_SYSKEYDOWN, 0, 0, 0, AfxSig_v_key, &ThisClass::OnSysKeyDown)
#define ON_WM_SYSKEYUP() OLZA_MSG_ENTRY(WM_SYSKEYUP, 0, 0, 0, AfxSig_v_key, &ThisClass::OnSysKeyUp)
#define ON_WM_SYSCHAR() OLZA_MSG_ENTRY(WM_SYSCHAR, 0, 0, 0, AfxSig_v_key, &ThisClass::OnSysChar)
#define ON_WM_SETFOCUS() OLZA_MSG_ENTRY(WM_SETFOCUS, 0, 0, 0, AfxSig_v_wnd, &ThisClass::OnSetFocus)
#define ON_WM_KILLFOCUS() OLZA_MSG_ENTRY(WM_KILLFOCUS, 0, 0, 0, AfxSig_v_wnd, &ThisClass::OnKillFocus)
#define ON_WM_SIZE() OLZA_MSG_ENTRY(WM_SIZE, 0, 0, 0, AfxSig_v_size, &ThisClass::OnSize)
#define ON_WM_MOVE() OLZA_MSG_ENTRY(WM_MOVE, 0, 0, 0, AfxSig_v_move, &ThisClass::OnMove)
#define ON_WM_SHOWWINDOW() OLZA_MSG_ENTRY(WM_SHOWWINDOW, 0, 0, 0, AfxSig_v_show, &ThisClass::OnShowWindow)
#define ON_WM_ENABLE() OLZA_MSG_ENTRY(WM_ENABLE, 0, 0, 0, AfxSig_v_enable, &ThisClass::OnEnable)
#define ON_WM_GETDLGCODE() OLZA_MSG_ENTRY(WM_GETDLGCODE, 0, 0, 0, AfxSig_u_v, &ThisClass::OnGetDlgCode)
#define ON_WM_HOTKEY() OLZA_MSG_ENTRY(WM_HOTKEY, 0, 0, 0, AfxSig_v_hotkey, &ThisClass::OnHotKey)
#define ON_WM_WINDOWPOSCHANGING()                                                                            \
    OLZA_MSG_ENTRY(WM_WINDOWPOSCHANGING, 0, 0, 0, AfxSig_v_windowpos, &ThisClass::OnWindowPosChanging)
// Default handling of this message sends WM_SIZE and WM_MOVE, so a handler that keeps it to itself
// silences OnSize and OnMove.
#define ON_WM_WINDOWPOSCHANGED()                                                                             \
    OLZA_MSG_ENTRY(WM_WINDOWPOSCHANGED, 0, 0, 0, AfxSig_v_windowpos, &ThisClass::OnWindowPosChanged)
// The system uses the low four bits of the command itself, so mask with 0xFFF0 before comparing:
// 0xF012 becomes 0xF010, SC_MOVE.
#define ON_WM_SYSCOMMAND()                                                                                   \
    OLZA_MSG_ENTRY(WM_SYSCOMMAND, 0, 0, 0, AfxSig_v_syscommand, &ThisClass::OnSysCommand)
#define ON_WM_PARENTNOTIFY()                                                                                 \
    OLZA_MSG_ENTRY(WM_PARENTNOTIFY, 0, 0, 0, AfxSig_v_parentnotify, &ThisClass::OnParentNotify)
#define ON_WM_CANCELMODE() OLZA_MSG_ENTRY(WM_CANCELMODE, 0, 0, 0, AfxSig_v, &ThisClass::OnCancelMode)
