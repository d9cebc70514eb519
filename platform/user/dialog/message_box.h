#pragma once
// The platform's message box: a modal dialog with an icon, the text (wrapped to the screen) and
// a row of buttons, sized to its text and centred over its owner. It is drawn at the screen's
// dialog font (screen_font.h), its buttons at least as large as the screens' buttons.
//
// The box-type flags (beep.h): the button set MB_OK, MB_OKCANCEL, MB_ABORTRETRYIGNORE,
// MB_YESNOCANCEL, MB_YESNO, MB_RETRYCANCEL (any other value: OK alone); the icon MB_ICONHAND,
// MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONASTERISK; the default button MB_DEFBUTTON1..3
// (one past the last button means the first). The box beeps as it opens: MessageBeep with its
// icon value, MB_OK without an icon. It returns the id of the button pressed: IDOK, IDCANCEL,
// IDABORT, IDRETRY, IDIGNORE, IDYES or IDNO. Esc and the close button answer IDCANCEL when the
// box has a Cancel button and IDOK for a box with OK alone; a box with Yes and No but no Cancel,
// or with Abort, Retry and Ignore, has no close button and stays open on Esc. Enter presses the
// focused button, which is the default one when the box opens.
//
// Like every modal loop it keeps serving timers, painting and messages sent from other threads
// while it is open, and disables its owner (the owner's top-level window) meanwhile. A NULL
// caption shows "エラー".

#include "platform/user/beep.h"
#include "platform/user/messages.h"

#include <functional>
#include <string>

#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONMASK 0x000000F0u
#define MB_DEFMASK 0x00000F00u
#define MB_DEFBUTTON4 0x00000300u
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u

// 0 when the box could not be made.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
inline int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    return MessageBoxW(owner, text, caption, type);
}

namespace olza {

struct MessageBoxRequest {
    HWND owner = nullptr;
    std::u16string text;
    std::u16string caption;
    UINT type = 0;
};

// For tests: a hook that answers boxes instead of showing them. It sees each box as it would
// open (after its beep); a non-zero answer is returned at once, 0 shows the box as usual. An
// empty hook removes it.
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;
void message_box_set_hook(MessageBoxHook hook);

} // namespace olza
