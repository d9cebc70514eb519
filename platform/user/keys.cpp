// Key states and TranslateMessage.

#include "platform/core/constants.h"
#include "platform/user/input.h"
#include "platform/user/input_internal.h"
#include "platform/user/queue.h"
#include "platform/user/user_state.h"

namespace olza::user {
namespace {

// Keeps the up/down and toggle bits of keys in byte tables indexed by virtual key, and turns
// key-down messages into typed characters. GetAsyncKeyState reads one table, while GetKeyState and
// TranslateMessage read the other, each under the shared lock. TranslateMessage picks a character
// from that second table and posts it as WM_CHAR.
bool down(const BYTE* keys, int vk) {
    return (keys[vk] & 0x80) != 0;
}

// The character a key types on the device's keyboard (US layout); 0 for none.
WCHAR character(BYTE vk, const BYTE* keys) {
    bool shift = down(keys, VK_SHIFT);
    bool ctrl = down(keys, VK_CONTROL);
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl wins over shift and caps lock: Ctrl+C gives 'C' - 'A' + 1 = 3 in every case.
        if (ctrl)
            return static_cast<WCHAR>(vk - 'A' + 1);
        // Shift and caps lock cancel out, so both together type a lower-case letter.
        bool upper = shift != ((keys[VK_CAPITAL] & 0x01) != 0);
        return static_cast<WCHAR>(upper ? vk : vk - 'A' + 'a');
    }
    // With Ctrl held, keys other than letters type nothing, Enter and Tab included.
    if (ctrl)
        return 0;
    // The string is indexed by digit, starting at 0: Shift+2 picks '@', Shift+0 picks ')'.
    if (vk >= '0' && vk <= '9')
        return shift ? static_cast<WCHAR>(u")!@#$%^&*("[vk - '0']) : static_cast<WCHAR>(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return static_cast<WCHAR>('0' + (vk - VK_NUMPAD0));
    struct Pair {
        BYTE vk;
        char16_t plain;
        char16_t shifted;
    };
    static constexpr Pair kKeys[] = {
        {VK_SPACE, u' ', u' '},   {VK_RETURN, u'\r', u'\r'}, {VK_BACK, 8, 8},      {VK_TAB, u'\t', u'\t'},
        {VK_ESCAPE, 27, 27},      {VK_MULTIPLY, u'*', u'*'}, {VK_ADD, u'+', u'+'}, {VK_SUBTRACT, u'-', u'-'},
        {VK_DECIMAL, u'.', u'.'}, {VK_DIVIDE, u'/', u'/'},   {0xBA, u';', u':'},   {0xBB, u'=', u'+'},
        {0xBC, u',', u'<'},       {0xBD, u'-', u'_'},        {0xBE, u'.', u'>'},   {0xBF, u'/', u'?'},
        {0xC0, u'`', u'~'},       {0xDB, u'[', u'{'},        {0xDC, u'\\', u'|'},  {0xDD, u']', u'}'},
        {0xDE, u'\'', u'"'},
    };
    for (const Pair& p : kKeys)
        if (p.vk == vk)
            return shift ? p.shifted : p.plain;
    return 0;
}

} // namespace

BYTE generic_key(BYTE vk) {
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return vk;
    }
}

void apply_key(BYTE* keys, BYTE vk, bool is_down) {
    for (BYTE k : {vk, generic_key(vk)}) {
        if (is_down) {
            // Only a change from up to down flips the toggle, so repeated presses without a
            // release leave caps lock alone.
            if (!(keys[k] & 0x80))
                keys[k] ^= 0x01;
            keys[k] |= 0x80;
        } else {
            keys[k] &= static_cast<BYTE>(~0x80);
        }
        // A key that is its own generic key needs one pass; VK_LSHIFT goes on to update VK_SHIFT
        // as well.
        if (k == generic_key(vk))
            break;
    }
}

} // namespace olza::user

using namespace olza::user;

SHORT GetAsyncKeyState(int vk) {
    if (vk < 0 || vk > 255)
        return 0;
    auto lk = lock();
    return (state().async_keys[vk] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetKeyState(int vk) {
    if (vk < 0 || vk > 255)
        return 0;
    auto lk = lock();
    BYTE k = state().sync_keys[vk];
    // A key that is down and toggled on reads 0x8001, which is negative as a SHORT.
    return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP && msg->message != WM_SYSKEYDOWN &&
                 msg->message != WM_SYSKEYUP))
        return FALSE;
    // Releases and system keys count as handled but post no character.
    if (msg->message != WM_KEYDOWN)
        return TRUE;
    WCHAR ch = 0;
    {
        // The lock covers just the table lookup and is released before PostMessage.
        auto lk = lock();
        ch = character(static_cast<BYTE>(msg->wParam), state().sync_keys);
    }
    if (ch)
        PostMessage(msg->hwnd, WM_CHAR, ch, msg->lParam);
    return TRUE;
}
