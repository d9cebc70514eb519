/*
 * Makes the standard pens, brushes, fonts and the default bitmap once, and hands out their handles
 * by index. The first request builds the whole set in a function's static, and later ones just
 * read it. Each object is marked as stock before it enters the handle table.
 */
#include "platform/gdi/stock.h"

#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/gdi_objects.h"

#include <array>

namespace olza::gdi {
namespace {

uintptr_t add(std::shared_ptr<GdiItem> object) {
    object->mark_stock();
    return insert(std::move(object));
}

uintptr_t pen(UINT style, COLORREF colour) {
    return add(std::make_shared<Pen>(LOGPEN{style, POINT{1, 0}, colour}));
}

uintptr_t brush(UINT style, COLORREF colour) {
    return add(std::make_shared<Brush>(LOGBRUSH{style, colour, 0}));
}

// The dialog-sized Gothic face: 12 pixels, the size a 9-point dialog font has at 96 DPI.
uintptr_t font(const char16_t* face) {
    LOGFONTW lf{};
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    // Stops one short of LF_FACESIZE; since lf starts zeroed, a longer name is cut and still ends
    // in a null.
    for (size_t i = 0; face[i] && i + 1 < LF_FACESIZE; ++i)
        lf.lfFaceName[i] = face[i];
    return add(std::make_shared<Font>(lf));
}

struct Stock {
    // Indexed by the stock constants, of which DEFAULT_GUI_FONT, 17, is the highest filled. Slots
    // not set below stay 0, so stock_handle() returns 0 for them.
    std::array<uintptr_t, 18> handles{};
    uintptr_t bitmap = 0;
    Stock() {
        handles[WHITE_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
        handles[LTGRAY_BRUSH] = brush(BS_SOLID, RGB(192, 192, 192));
        handles[GRAY_BRUSH] = brush(BS_SOLID, RGB(128, 128, 128));
        handles[DKGRAY_BRUSH] = brush(BS_SOLID, RGB(64, 64, 64));
        handles[BLACK_BRUSH] = brush(BS_SOLID, RGB(0, 0, 0));
        handles[NULL_BRUSH] = brush(BS_NULL, 0);
        handles[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
        handles[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
        handles[NULL_PEN] = pen(PS_NULL, 0);
        handles[SYSTEM_FONT] = font(u"System");
        handles[DEFAULT_GUI_FONT] = font(u"ＭＳ ゴシック");
        bitmap = add(Bitmap::make_device(1, 1, true));
    }
};

const Stock& stock() {
    // The language runs this initialisation once, even when several threads arrive together.
    static const Stock s;
    return s;
}

} // namespace

uintptr_t stock_handle(int index) {
    if (index < 0 || index >= static_cast<int>(stock().handles.size()))
        return 0;
    return stock().handles[static_cast<size_t>(index)];
}

uintptr_t default_bitmap_handle() {
    return stock().bitmap;
}

} // namespace olza::gdi
