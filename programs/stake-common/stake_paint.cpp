/*
 * Supplies the shared GDI work for screens that draw themselves. A repaint goes through
 * StakePaintOffScreen, which prepares a background-filled canvas, lets the caller's function draw
 * on it and copies the result to the target DC. The other helpers provide what such a function
 * needs: picture strips, fonts, boxes, centred text and control positions.
 */
#include "programs/stake-common/stake_paint.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/kernel/module.h"
#include "platform/mfc/gdi_objects.h"
#include "platform/user/bitmap_resource.h"
#include "platform/user/commctrl/imagelist.h"
#include "platform/user/position.h"
#include "platform/user/resource.h"
#include "platform/user/user.h"

namespace olza::stake {

namespace {
const char g_anchor = 0; // the module these screens are linked into holds their pictures
} // namespace

HIMAGELIST StakeLoadGuideImages(int bitmap) {
    GdiObject<HBITMAP> strip(LoadBitmap(module_from_address(&g_anchor), MAKEINTRESOURCE(bitmap)));
    if (!strip.get())
        return nullptr;
    BITMAP info{};
    GetObject(strip.get(), sizeof info, &info);
    // The frame count comes from the width, so a strip 75 pixels wide gives 3 frames. The list
    // keeps its own copy of the pixels, so the strip can be freed on return.
    HIMAGELIST list = ImageList_Create(25, info.bmHeight, ILC_COLOR24 | ILC_MASK, info.bmWidth / 25, 0);
    ImageList_AddMasked(list, strip.get(), RGB(255, 255, 255));
    return list;
}

// The caller must not delete the brush: it belongs to the screen or is a stock object.
HBRUSH StakeBackgroundBrush(HWND screen, HDC dc) {
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessage(screen, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(screen)));
    return brush ? brush : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

void StakeSizedFont(CFont* from, int height, int weight, CFont* out) {
    LOGFONT font{};
    if (from == nullptr || from->GetSafeHandle() == nullptr || from->GetLogFont(&font) == 0)
        GetObject(GetStockObject(SYSTEM_FONT), sizeof font, &font);
    font.lfHeight = height;
    if (weight != 0)
        font.lfWeight = weight;
    // A CFont must be empty before it creates a new font. The description was copied out above, so
    // out may even be the same object as from.
    out->DeleteObject();
    out->CreateFontIndirect(&font);
}

void StakeCentredText(HDC dc, const std::u16string& text, RECT r) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
}

void StakeWhiteBox(HDC dc, RECT r) {
    DcSelect pen(dc, GetStockObject(BLACK_PEN));
    DcSelect brush(dc, GetStockObject(WHITE_BRUSH));
    // Rectangle leaves out the right and bottom edges: with right at 10 the last column drawn is
    // 9.
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
}

void StakePaintOffScreen(HWND screen, HDC dc, const std::function<void(HDC canvas)>& draw) {
    RECT client{};
    GetClientRect(screen, &client);
    UniqueDc mem(CreateCompatibleDC(dc));
    // Made compatible with dc, not with the memory DC, whose initial bitmap is monochrome and
    // would give a canvas without colour. Locals unwind in reverse, so the canvas is deselected
    // before it is deleted.
    GdiObject<HBITMAP> canvas(CreateCompatibleBitmap(dc, client.right, client.bottom));
    DcSelect useCanvas(mem.get(), canvas.get());
    FillRect(mem.get(), &client, StakeBackgroundBrush(screen, mem.get()));
    draw(mem.get());
    BitBlt(dc, 0, 0, client.right, client.bottom, mem.get(), 0, 0, SRCCOPY);
}

RECT StakeControlRect(HWND screen, int id) {
    RECT r{};
    HWND control = GetDlgItem(screen, id);
    // A missing control yields an empty rectangle at 0,0, not an error.
    if (control == nullptr)
        return r;
    GetWindowRect(control, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(screen, &a);
    ScreenToClient(screen, &b);
    return RECT{a.x, a.y, b.x, b.y};
}

} // namespace olza::stake
