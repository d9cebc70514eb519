#include "platform/screen/wait_cursor.h"

#include <cstdlib>

namespace olza {

void draw_wait_cursor(Surface& picture) {
    constexpr uint32_t kBlack = 0x000000;
    constexpr uint32_t kWhite = 0xFFFFFF;
    const int w = kWaitCursorWidth;
    const int h = kWaitCursorHeight;
    const int left = (picture.width() - w) / 2;
    const int top = (picture.height() - h) / 2;
    const int mid = h / 2;
    for (int y = 0; y < h; ++y) {
        // The glass narrows towards the middle row; a bar closes it at the top and the bottom.
        int inset = (y == 0 || y == h - 1) ? 0 : 1 + (w / 2 - 1) * (mid - std::abs(y - mid)) / mid;
        for (int x = inset; x < w - inset; ++x) {
            bool edge = y == 0 || y == h - 1 || x == inset || x == w - inset - 1;
            // Sand in the lower half.
            bool sand = y > mid + 2 && y < h - 1;
            picture.set_pixel(left + x, top + y, edge || sand ? kBlack : kWhite);
        }
    }
}

} // namespace olza
