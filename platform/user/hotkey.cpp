// Hot keys: registered keys become WM_HOTKEY for their window, whoever has the focus.

#include "platform/user/hotkey.h"

#include "platform/core/constants.h"
#include "platform/core/errors.h"
#include "platform/user/input_internal.h"
#include "platform/user/user_state.h"
#include "platform/user/window.h"

#include <algorithm>

namespace olza::user {
namespace {

// Keeps the registered hot keys in the shared state and turns matching key events into posted
// WM_HOTKEY messages. RegisterHotKey and UnregisterHotKey edit the list under the lock; inject
// calls hot_key_event with the lock held, before a key enters the input stream, and drops the key
// when the answer is true.
constexpr UINT kModifierMask = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

UINT modifiers_down(const BYTE* keys) {
    UINT m = 0;
    if (keys[VK_MENU] & 0x80)
        m |= MOD_ALT;
    if (keys[VK_CONTROL] & 0x80)
        m |= MOD_CONTROL;
    if (keys[VK_SHIFT] & 0x80)
        m |= MOD_SHIFT;
    if ((keys[VK_LWIN] & 0x80) || (keys[VK_RWIN] & 0x80))
        m |= MOD_WIN;
    return m;
}

} // namespace

bool hot_key_event(BYTE vk, bool down) {
    State& s = state();
    // inject has already applied this event to async_keys. A release therefore matches only while
    // the registered modifiers are still down.
    UINT mods = modifiers_down(s.async_keys);
    for (const HotKey& k : s.hotkeys) {
        if (k.vk != vk || k.modifiers != mods)
            continue;
        // False lets the release go on into the input stream. No other entry can match, since
        // RegisterHotKey keeps each key and modifier pair unique.
        if (!down && !k.on_release)
            return false;
        // Releasing a key held with MOD_CONTROL gives 0x0002 | 0x1000 = 0x1002 in the low word.
        UINT flags = mods | (down ? 0u : MOD_KEYUP);
        MSG m{k.hwnd,         WM_HOTKEY,   static_cast<WPARAM>(k.id), MAKELPARAM(flags, vk),
              message_time(), s.cursor_pos};
        std::shared_ptr<Queue> q;
        if (k.hwnd) {
            if (Window* w = find(k.hwnd))
                q = w->queue;
        } else {
            auto it = s.queues.find(k.thread_id);
            if (it != s.queues.end())
                q = it->second;
        }
        // With no live queue to post to, the key is treated as an ordinary one.
        if (!q || !q->alive)
            return false;
        q->posted.push_back(m);
        wake(*q);
        return true;
    }
    return false;
}

} // namespace olza::user

using namespace olza::user;

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) {
    auto lk = lock();
    DWORD thread = current_queue().thread_id;
    if (hwnd) {
        Window* w = find_or_error(hwnd);
        if (!w)
            return FALSE;
        if (w->queue.get() != current_queue_if_any()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    UINT mods = modifiers & kModifierMask;
    State& s = state();
    // The search covers all windows and threads and ignores MOD_KEYUP, so the same key with and
    // without it counts as a duplicate.
    for (const HotKey& k : s.hotkeys) {
        if (k.vk == vk && k.modifiers == mods) {
            SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
            return FALSE;
        }
    }
    s.hotkeys.push_back(HotKey{hwnd, thread, id, mods, (modifiers & MOD_KEYUP) != 0, vk});
    return TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id) {
    auto lk = lock();
    State& s = state();
    DWORD thread = current_queue().thread_id;
    auto n = std::erase_if(s.hotkeys, [&](const HotKey& k) {
        // For NULL the thread has to match too, so threads can use the same id without removing
        // each other's keys. All entries under the id go at once.
        return k.hwnd == hwnd && k.id == id && (hwnd || k.thread_id == thread);
    });
    if (n == 0) {
        SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
        return FALSE;
    }
    return TRUE;
}
