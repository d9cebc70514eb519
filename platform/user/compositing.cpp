/*
 * Builds the stack of surfaces under the user lock. The desktop's children are walked in reverse
 * to come out bottom first, and those hidden or without a surface are left out.
 */
#include "platform/user/compositing.h"

#include "platform/user/geometry.h"
#include "platform/user/window.h"

namespace olza {

std::vector<WindowLayer> window_layers() {
    auto lk = user::lock();
    std::vector<WindowLayer> layers;
    user::Window& d = user::desktop();
    layers.push_back(WindowLayer{d.handle, user::desktop_surface(), d.rect});
    for (auto it = d.children.rbegin(); it != d.children.rend(); ++it) {
        user::Window* w = *it;
        if ((w->style & WS_VISIBLE) && w->surface)
            layers.push_back(WindowLayer{w->handle, w->surface, user::window_rect_screen(*w)});
    }
    return layers;
}

} // namespace olza
