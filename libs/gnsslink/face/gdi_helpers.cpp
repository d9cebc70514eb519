/*
 * Builds image lists from the library's bitmap strips and fonts from a dialog's own font, finding
 * the resources in the module that contains an anchor constant.
 */
#include "libs/gnsslink/face/gdi_helpers.h"

#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/user/bitmap_resource.h"
#include "platform/user/commctrl/imagelist.h"
#include "platform/user/resource.h"
#include "platform/user/user.h"

namespace olza::gnss {

namespace {
// Only its address is used: it lies inside the module this code is linked into.
const char g_anchor = 0;
} // namespace

HMODULE FaceModule() {
    return module_from_address(&g_anchor);
}

HIMAGELIST LoadStrip(int bitmap, int width, COLORREF key) {
    HBITMAP strip = LoadBitmap(FaceModule(), MAKEINTRESOURCE(bitmap));
    if (strip == nullptr)
        return nullptr;
    BITMAP info{};
    GetObject(strip, sizeof info, &info);
    // The picture count comes from the strip: 96 pixels at width 16 make 6.
    HIMAGELIST list = ImageList_Create(width, info.bmHeight, ILC_COLOR24 | ILC_MASK, info.bmWidth / width, 0);
    ImageList_AddMasked(list, strip, key);
    DeleteObject(strip);
    return list;
}

HFONT DialogFont(HWND dialog, int weight) {
    LOGFONTW font{};
    auto own = reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
    if (own == nullptr || GetObject(own, sizeof font, &font) == 0)
        GetObject(GetStockObject(SYSTEM_FONT), sizeof font, &font);
    if (weight != 0)
        font.lfWeight = weight;
    // The caller owns the new font and must delete it.
    return CreateFontIndirect(&font);
}

} // namespace olza::gnss
