/*
 * Turns a window message or command into a typed call on a handler method, with the unpacking
 * chosen at compile time. OLZA_MSG_ENTRY puts the address of one msg_thunk instantiation into a
 * map entry; MemberTraits recovers the handler's class and signature from the member pointer, and
 * check_signature compares that signature with the one the kind demands. At run time the thunk
 * casts the target to the handler's class, unpacks the MsgCall and makes the call. Two outputs
 * leave it, the returned BOOL and c.result, and the kinds differ in which of them the handler's
 * value feeds.
 */
#pragma once
// The thunks behind message-map entries: one function per signature kind and handler, made from
// the handler's member pointer. Each checks the handler's exact signature when the map is
// compiled and cracks the message for it. Used by the ON_* macros (message_map_macros.h).

#include "platform/mfc/geometry.h"
#include "platform/mfc/message_map.h"

#include <type_traits>

class CWnd;
class CDC;
class CScrollBar;

namespace olza::mfc_detail {

// Wrappers for the handles a message carries: the attached object, else a temporary one.
CWnd* wnd_from_handle(HWND hwnd);
CDC* dc_from_handle(HDC hdc);
CScrollBar* scroll_bar_from_handle(HWND hwnd);

// Declared without a body, so a pointer the specialisation below does not match, such as one to a
// const method, stops the compile.
template <typename F>
struct MemberTraits;
template <typename C, typename R, typename... A>
struct MemberTraits<R (C::*)(A...)> {
    using Class = C;
    using Signature = R(A...);
};

// The comparison is exact and allows no conversions: a handler taking int where the kind names
// UINT could be called, yet it fails here.
template <auto F, typename Expected>
constexpr void check_signature() {
    static_assert(std::is_same_v<typename MemberTraits<decltype(F)>::Signature, Expected>,
                  "message handler has the wrong signature for its map entry");
}

// Only the branch for S is compiled in each instantiation, so the other branches may hold calls
// this handler could not accept. A branch without its own return ends at the TRUE at the bottom.
template <AfxSig S, auto F>
BOOL msg_thunk(CCmdTarget* target, MsgCall& c) {
    using C = typename MemberTraits<decltype(F)>::Class;
    // C is the class in the member pointer's type; for an inherited method that is the base which
    // declares it. The cast is not checked at run time, so target must really be a C.
    C* self = static_cast<C*>(target);
    const WPARAM wp = c.wParam;
    const LPARAM lp = c.lParam;
    if constexpr (S == AfxSig_v) {
        check_signature<F, void()>();
        (self->*F)();
    } else if constexpr (S == AfxSig_b) {
        check_signature<F, BOOL()>();
        // The handler's BOOL becomes the thunk's own return value, so a FALSE reaches whoever
        // called the thunk. c.result stays untouched.
        return (self->*F)();
    } else if constexpr (S == AfxSig_v_u) {
        check_signature<F, void(UINT)>();
        (self->*F)(c.nID);
    } else if constexpr (S == AfxSig_b_u) {
        check_signature<F, BOOL(UINT)>();
        return (self->*F)(c.nID);
    } else if constexpr (S == AfxSig_notify) {
        check_signature<F, void(NMHDR*, LRESULT*)>();
        // For the notify kinds pExtra must point to an AFX_NOTIFY, since it is dereferenced
        // without a test. The handler writes its answer through pResult, not through c.result.
        auto* n = static_cast<AFX_NOTIFY*>(c.pExtra);
        (self->*F)(n->pNMHDR, n->pResult);
    } else if constexpr (S == AfxSig_b_notify) {
        check_signature<F, BOOL(NMHDR*, LRESULT*)>();
        auto* n = static_cast<AFX_NOTIFY*>(c.pExtra);
        return (self->*F)(n->pNMHDR, n->pResult);
    } else if constexpr (S == AfxSig_notify_range) {
        check_signature<F, void(UINT, NMHDR*, LRESULT*)>();
        // The range kinds also pass nID, because one handler serves several control ids and has to
        // tell them apart.
        auto* n = static_cast<AFX_NOTIFY*>(c.pExtra);
        (self->*F)(c.nID, n->pNMHDR, n->pResult);
    } else if constexpr (S == AfxSig_b_notify_range) {
        check_signature<F, BOOL(UINT, NMHDR*, LRESULT*)>();
        auto* n = static_cast<AFX_NOTIFY*>(c.pExtra);
        return (self->*F)(c.nID, n->pNMHDR, n->pResult);
    } else if constexpr (S == AfxSig_l_w_l) {
        check_signature<F, LRESULT(WPARAM, LPARAM)>();
        c.result = (self->*F)(wp, lp);
    } else if constexpr (S == AfxSig_i_create) {
        check_signature<F, int(LPCREATESTRUCT)>();
        // The int is the message's answer: for WM_CREATE, -1 makes the window's creation fail.
        c.result = (self->*F)(reinterpret_cast<LPCREATESTRUCT>(lp));
    } else if constexpr (S == AfxSig_b_create) {
        check_signature<F, BOOL(LPCREATESTRUCT)>();
        // Here the BOOL answers the message and goes to c.result, while the thunk still returns
        // TRUE. In AfxSig_b the BOOL is the return value instead.
        c.result = (self->*F)(reinterpret_cast<LPCREATESTRUCT>(lp));
    } else if constexpr (S == AfxSig_v_timer) {
        check_signature<F, void(UINT_PTR)>();
        (self->*F)(static_cast<UINT_PTR>(wp));
    } else if constexpr (S == AfxSig_b_dc) {
        check_signature<F, BOOL(CDC*)>();
        c.result = (self->*F)(dc_from_handle(reinterpret_cast<HDC>(wp)));
    } else if constexpr (S == AfxSig_hbr_ctlcolor) {
        check_signature<F, HBRUSH(CDC*, CWnd*, UINT)>();
        // The WM_CTLCOLOR messages are numbered in a row, so the distance from the first is the
        // CTLCOLOR_ code: WM_CTLCOLORSTATIC (0x0138) minus WM_CTLCOLORMSGBOX (0x0132) gives 6,
        // CTLCOLOR_STATIC.
        HBRUSH brush = (self->*F)(dc_from_handle(reinterpret_cast<HDC>(wp)),
                                  wnd_from_handle(reinterpret_cast<HWND>(lp)), c.message - WM_CTLCOLORMSGBOX);
        c.result = reinterpret_cast<LRESULT>(brush);
    } else if constexpr (S == AfxSig_hbr_ctlcolor_refl) {
        check_signature<F, HBRUSH(CDC*, UINT)>();
        HBRUSH brush = (self->*F)(dc_from_handle(reinterpret_cast<HDC>(wp)), c.message - WM_CTLCOLORMSGBOX);
        c.result = reinterpret_cast<LRESULT>(brush);
        // A null brush returns FALSE, so a control can decline its reflected colour message. The
        // unreflected kind above returns TRUE even for a null brush.
        return brush != nullptr;
    } else if constexpr (S == AfxSig_v_drawitem) {
        check_signature<F, void(int, LPDRAWITEMSTRUCT)>();
        (self->*F)(static_cast<int>(wp), reinterpret_cast<LPDRAWITEMSTRUCT>(lp));
        // The handler returns nothing, so the thunk supplies the TRUE that tells the sender the
        // message was processed.
        c.result = TRUE;
    } else if constexpr (S == AfxSig_v_measureitem) {
        check_signature<F, void(int, LPMEASUREITEMSTRUCT)>();
        (self->*F)(static_cast<int>(wp), reinterpret_cast<LPMEASUREITEMSTRUCT>(lp));
        c.result = TRUE;
    } else if constexpr (S == AfxSig_v_activate) {
        // The low word of wParam is the activation state; the high word is nonzero when the window
        // is minimised.
        check_signature<F, void(UINT, CWnd*, BOOL)>();
        (self->*F)(LOWORD(wp), wnd_from_handle(reinterpret_cast<HWND>(lp)), HIWORD(wp) != 0);
    } else if constexpr (S == AfxSig_b_b) {
        check_signature<F, BOOL(BOOL)>();
        c.result = (self->*F)(static_cast<BOOL>(wp));
    } else if constexpr (S == AfxSig_v_scroll) {
        // The position has only the 16 bits of the high word: 70000 arrives as 4464. lParam is
        // null for a window's own scroll bar, and the handler then gets a null pointer.
        check_signature<F, void(UINT, UINT, CScrollBar*)>();
        (self->*F)(LOWORD(wp), HIWORD(wp), scroll_bar_from_handle(reinterpret_cast<HWND>(lp)));
    } else if constexpr (S == AfxSig_v_mouse) {
        // Coordinates are signed, as the mouse can be left of or above the client area while
        // captured: a low word of 0xFFF6 gives x = -10.
        check_signature<F, void(UINT, CPoint)>();
        (self->*F)(static_cast<UINT>(wp), CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
    } else if constexpr (S == AfxSig_v_key) {
        // lParam splits into the repeat count and the scan code with its flags: 0x001E0001 gives 1
        // and 0x001E.
        check_signature<F, void(UINT, UINT, UINT)>();
        (self->*F)(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
    } else if constexpr (S == AfxSig_v_wnd) {
        check_signature<F, void(CWnd*)>();
        (self->*F)(wnd_from_handle(reinterpret_cast<HWND>(wp)));
    } else if constexpr (S == AfxSig_v_size) {
        check_signature<F, void(UINT, int, int)>();
        (self->*F)(static_cast<UINT>(wp), static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp)));
    } else if constexpr (S == AfxSig_v_move) {
        // The SHORT cast comes before the widening to int, so 0xFFF6 becomes -10 and not 65526 for
        // a window left of the origin.
        check_signature<F, void(int, int)>();
        (self->*F)(static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp)));
    } else if constexpr (S == AfxSig_v_show) {
        // The second argument is 0 when the message comes from a ShowWindow call, else the reason
        // for the change.
        check_signature<F, void(BOOL, UINT)>();
        (self->*F)(static_cast<BOOL>(wp), static_cast<UINT>(lp));
    } else if constexpr (S == AfxSig_v_enable) {
        check_signature<F, void(BOOL)>();
        (self->*F)(static_cast<BOOL>(wp));
    } else if constexpr (S == AfxSig_u_v) {
        check_signature<F, UINT()>();
        c.result = (self->*F)();
    } else if constexpr (S == AfxSig_v_hotkey) {
        // Unpacked like a key message, but for WM_HOTKEY the low word holds the modifier keys and
        // the high word the virtual key.
        check_signature<F, void(UINT, UINT, UINT)>();
        (self->*F)(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
    } else if constexpr (S == AfxSig_v_windowpos) {
        // The handler gets the sender's own structure, so what it changes during
        // WM_WINDOWPOSCHANGING takes effect.
        check_signature<F, void(WINDOWPOS*)>();
        (self->*F)(reinterpret_cast<WINDOWPOS*>(lp));
    } else if constexpr (S == AfxSig_v_syscommand) {
        check_signature<F, void(UINT, LPARAM)>();
        (self->*F)(static_cast<UINT>(wp), lp);
    } else if constexpr (S == AfxSig_v_parentnotify) {
        check_signature<F, void(UINT, LPARAM)>();
        (self->*F)(static_cast<UINT>(wp), lp);
    } else {
        // The condition depends on S, so it is tested only for a kind that gets this far. The
        // first branch has already taken AfxSig_v, so it fails for whatever arrives here: a new
        // kind needs a branch above.
        static_assert(S == AfxSig_v, "unknown signature kind");
    }
    // Kinds that do not write c.result leave in it what the caller put there.
    return TRUE;
}

} // namespace olza::mfc_detail

// An entry of a map (for the ON_* macros).
#define OLZA_MSG_ENTRY(message, code, id, last_id, sig, handler)                                             \
    {static_cast<UINT>(message),                                                                             \
     static_cast<UINT>(code),                                                                                \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(last_id),                                                                             \
     sig,                                                                                                    \
     &::olza::mfc_detail::msg_thunk<sig, handler>},
