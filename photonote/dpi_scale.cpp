/*
 * Reads the screen's DPI from a borrowed device context and scales signed sizes by a given DPI.
 */
#include "photonote/dpi_scale.h"

#include "platform/gdi/dc.h"
#include "platform/user/paint.h"

namespace memotool {

Dpi Dpi::of_screen() {
    HDC dc = GetDC(nullptr);
    Dpi d{GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY)};
    ReleaseDC(nullptr, dc);
    return d;
}

int scale_by(int value, int dpi) {
    // 64 bits keep the product from overflowing; -3 at 144 DPI gives -432, then -480 / 96 = -5.
    const long long p = static_cast<long long>(value) * dpi;
    const long long r = (p >= 0 ? p + 48 : p - 48) / 96;
    return static_cast<int>(r);
}

} // namespace memotool
