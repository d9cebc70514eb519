/*
 * Flattens the window layers into one shared pixel buffer, which callers can read, save as PNG or
 * hand to a front end. Reading a pixel, saving and presenting each compose afresh. A mutex guards
 * the buffer and the front end, but the returned picture is read after the lock is released. Size
 * and work area are kept by the display metrics, not here.
 */
#include "platform/screen/screen.h"

#include "platform/gdi/gdi_settings.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/png.h"
#include "platform/screen/front_end.h"
#include "platform/screen/wait_cursor.h"
#include "platform/user/compositing.h"
#include "platform/user/cursor.h"
#include "platform/user/metrics.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace olza {
namespace {

struct ScreenState {
    std::mutex lock;
    std::shared_ptr<Surface> picture = Surface::create(480, 640);
    std::unique_ptr<FrontEnd> front_end;
};

ScreenState& screen_state() {
    static ScreenState s;
    return s;
}

// Clips to the layer's rectangle, its surface and the target. A 100-pixel-wide layer at left -10
// copies 90 pixels, from source column 10 to target column 0.
void copy_layer(Surface& to, const WindowLayer& layer) {
    const Surface& from = *layer.surface;
    int left = std::max<int>(layer.rect.left, 0);
    int top = std::max<int>(layer.rect.top, 0);
    int right =
        std::min<int>({static_cast<int>(layer.rect.right), to.width(), layer.rect.left + from.width()});
    int bottom =
        std::min<int>({static_cast<int>(layer.rect.bottom), to.height(), layer.rect.top + from.height()});
    // A negative width would turn into a huge size_t in the memcpy; a negative height merely skips
    // the loop.
    if (right <= left)
        return;
    for (int y = top; y < bottom; ++y)
        std::memcpy(to.row(y) + left, from.row(y - layer.rect.top) + (left - layer.rect.left),
                    static_cast<size_t>(right - left) * sizeof(uint32_t));
}

} // namespace

void screen_set_size(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    display_set_size(width, height);
    ScreenCaps caps = screen_caps();
    caps.width = width;
    caps.height = height;
    set_screen_caps(caps);
}

SIZE screen_size() {
    return display_size();
}

void screen_set_work_area(const RECT& area) {
    display_set_work_area(area);
}

RECT screen_work_area() {
    return display_work_area();
}

std::shared_ptr<const Surface> screen_compose() {
    auto& s = screen_state();
    std::lock_guard g(s.lock);
    SIZE size = display_size();
    // A size change takes effect here, at the next compose; holders of the old picture keep it
    // unchanged.
    if (s.picture->width() != size.cx || s.picture->height() != size.cy)
        s.picture = Surface::create(size.cx, size.cy);
    // Later layers overwrite earlier ones, so their order decides what is on top.
    for (const WindowLayer& layer : window_layers())
        if (layer.surface)
            copy_layer(*s.picture, layer);
    if (cursor_is_wait())
        draw_wait_cursor(*s.picture);
    return s.picture;
}

COLORREF screen_pixel(int x, int y) {
    auto picture = screen_compose();
    if (!picture->contains(x, y))
        return CLR_INVALID;
    return colorref_from_pixel(picture->pixel(x, y));
}

bool screen_save_png(const std::string& host_path) {
    return write_png(*screen_compose(), host_path);
}

void screen_set_front_end(std::unique_ptr<FrontEnd> front_end) {
    auto& s = screen_state();
    std::lock_guard g(s.lock);
    s.front_end = std::move(front_end);
}

void screen_present() {
    // Composed before locking, because screen_compose takes the same non-recursive mutex. For that
    // reason present() must not call back into it.
    auto picture = screen_compose();
    auto& s = screen_state();
    std::lock_guard g(s.lock);
    if (s.front_end)
        s.front_end->present(*picture);
}

void screen_reset_for_tests() {
    screen_set_front_end(nullptr);
    screen_set_size(480, 640);
}

} // namespace olza
