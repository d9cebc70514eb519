#pragma once
// The state object behind a control's HWND, kept in its first window-extra slot from
// WM_NCCREATE to WM_NCDESTROY. A handler holds a shared reference while it runs, so a parent
// that destroys the control from a notification does not pull the state away under the handler.

#include "platform/user/window.h"

#include <memory>

namespace olza {

// Every control class that keeps a state object reserves this many window-extra bytes.
inline constexpr int kStateSlotOffset = 0;
inline constexpr int kStateSlotExtra = 4;

template <typename State>
class StateSlot {
public:
    static std::shared_ptr<State> get(HWND hwnd) {
        auto* holder = reinterpret_cast<std::shared_ptr<State>*>(GetWindowLong(hwnd, kStateSlotOffset));
        return holder ? *holder : nullptr;
    }
    static std::shared_ptr<State> create(HWND hwnd) {
        auto holder = std::make_unique<std::shared_ptr<State>>(std::make_shared<State>());
        std::shared_ptr<State> state = *holder;
        SetWindowLong(hwnd, kStateSlotOffset, reinterpret_cast<LONG_PTR>(holder.release()));
        return state;
    }
    // The state a window procedure works on for a message: made first at WM_NCCREATE; null
    // before that, or where the window has no slot.
    static std::shared_ptr<State> for_message(HWND hwnd, UINT message) {
        if (message == WM_NCCREATE)
            create(hwnd);
        return get(hwnd);
    }
    static void destroy(HWND hwnd) {
        std::unique_ptr<std::shared_ptr<State>> holder(
            reinterpret_cast<std::shared_ptr<State>*>(SetWindowLong(hwnd, kStateSlotOffset, 0)));
    }
};

} // namespace olza
