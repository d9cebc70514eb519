#include "libs/formkit/column_width.h"

#include "platform/gdi/dc.h"
#include "platform/user/paint.h"

namespace olza::formkit {

int ColumnWidth(int width_at_96_dpi) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return MulDiv(width_at_96_dpi, dpi, 96);
}

} // namespace olza::formkit
