#pragma once
// The seam between the window layer and the screen: what the screen puts together. Each
// top-level window paints into a surface of its own (paint.h); the desktop's surface is the
// background under all of them.

#include "platform/gdi/surface.h"

#include <memory>
#include <vector>

namespace olza {

struct WindowLayer {
    HWND hwnd = nullptr;
    std::shared_ptr<Surface> surface; // the whole window, frame included
    RECT rect{};                      // where it lies on the screen
};

// The desktop first, then every visible top-level window from the bottom of the z-order to the
// top. Call it on the GUI thread (or while that thread is idle): the surfaces are drawn there.
std::vector<WindowLayer> window_layers();

} // namespace olza
