#include "platform/user/metrics.h"

#include "platform/core/errors.h"
#include "platform/gdi/gdi_settings.h"
#include "platform/gdi/objects.h"
#include "platform/user/frame_metrics.h"
#include "platform/user/geometry.h"
#include "platform/user/user_state.h"
#include "platform/user/window.h"

#include <algorithm>
#include <array>

namespace olza::user {

RECT frame_insets(DWORD style, DWORD ex_style) {
    int f = 0;
    if ((style & (WS_DLGFRAME | WS_THICKFRAME)) || (ex_style & WS_EX_DLGMODALFRAME))
        f = kDialogFrame;
    else if (style & WS_BORDER)
        f = kBorder;
    RECT r{f, f, f, f};
    if (has_caption(style))
        r.top += caption_height();
    int inner = 0;
    if (ex_style & WS_EX_CLIENTEDGE)
        inner += kEdge;
    if (ex_style & WS_EX_STATICEDGE)
        inner += kBorder;
    r.left += inner;
    r.top += inner;
    r.right += inner;
    r.bottom += inner;
    return r;
}

bool has_caption(DWORD style) {
    return (style & WS_CAPTION) == WS_CAPTION;
}

// Rounded down: at 184 DPI 28 pixels, the most under which a portrait screen and a GNSS program's
// pages keep their feet above the instrument's strip and the GNSS window.
int caption_height() {
    return 15 * screen_caps().dpi / 96;
}

int caption_button_width() {
    return 30 * screen_caps().dpi / 96;
}

int min_width() {
    return 2 * caption_button_width() + caption_height() + 2 * kDialogFrame;
}

int min_height() {
    return caption_height() + 2 * kDialogFrame;
}

namespace {

constexpr int kColourCount = 29;

constexpr std::array<COLORREF, kColourCount> kColours = {
    RGB(192, 192, 192), // scroll bar
    RGB(0, 128, 128),   // desktop
    RGB(0, 0, 128),     // active caption
    RGB(128, 128, 128), // inactive caption
    RGB(192, 192, 192), // menu
    RGB(255, 255, 255), // window
    RGB(0, 0, 0),       // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(255, 255, 255), // caption text
    RGB(192, 192, 192), // active border
    RGB(192, 192, 192), // inactive border
    RGB(128, 128, 128), // application workspace
    RGB(0, 0, 128),     // highlight
    RGB(255, 255, 255), // highlight text
    RGB(192, 192, 192), // button face
    RGB(128, 128, 128), // button shadow
    RGB(128, 128, 128), // grey text
    RGB(0, 0, 0),       // button text
    RGB(192, 192, 192), // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(0, 0, 0),       // 3-D dark shadow
    RGB(192, 192, 192), // 3-D light
    RGB(0, 0, 0),       // tooltip text
    RGB(255, 255, 225), // tooltip background
    RGB(192, 192, 192), // static background
    RGB(0, 0, 0),       // static text
    RGB(0, 0, 128),     // active caption gradient
    RGB(128, 128, 128), // inactive caption gradient
};

COLORREF colour_source(int index) {
    return GetSysColor(index);
}

// Made when the library loads, so that GDI's leak counts in tests never see them appear.
struct SystemBrushes {
    std::array<HBRUSH, kColourCount> brushes{};
    SystemBrushes() {
        set_sys_color_source(&colour_source);
        for (int i = 0; i < kColourCount; ++i)
            brushes[static_cast<size_t>(i)] = CreateSolidBrush(kColours[static_cast<size_t>(i)]);
    }
};

SystemBrushes& system_brushes() {
    static SystemBrushes b;
    return b;
}

[[maybe_unused]] const SystemBrushes& g_brushes = system_brushes();

} // namespace

RECT work_area() {
    State& s = state();
    RECT r = s.work_area;
    for (HWND h : s.foot_docks) {
        const Window* w = find(h);
        if (!w || !visible_chain(*w))
            continue;
        // A window docked lower down (over the strip's band) leaves the area as it is.
        const LONG top = window_rect_screen(*w).top;
        if (top > r.top && top < r.bottom)
            r.bottom = top;
    }
    return r;
}
} // namespace olza::user

using namespace olza::user;

int GetSystemMetrics(int index) {
    SIZE display = olza::display_size();
    RECT work = olza::display_work_area();
    switch (index) {
    case SM_CXSCREEN:
        return display.cx;
    case SM_CYSCREEN:
        return display.cy;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return kScrollBar;
    case SM_CYCAPTION:
    case SM_CYSIZE:
        return caption_height();
    case SM_CXSIZE:
        return caption_button_width();
    case SM_CYMENU:
        return kMenuBarHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME:
        return kDialogFrame;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return kEdge;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return kIcon;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return kSmallIcon;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return 2 * kIcon;
    case SM_CXFULLSCREEN:
        return work.right - work.left;
    case SM_CYFULLSCREEN:
        return std::max(0, static_cast<int>(work.bottom - work.top) - caption_height());
    case SM_CXMIN:
        return min_width();
    case SM_CYMIN:
        return min_height();
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return kDoubleTapBox;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return kDoubleTapBox / 2;
    case SM_CMOUSEBUTTONS:
        return 1;
    default:
        return 0;
    }
}

BOOL SystemParametersInfo(UINT action, UINT, PVOID param, UINT) {
    switch (action) {
    case SPI_GETWORKAREA:
        if (!param)
            break;
        *static_cast<RECT*>(param) = olza::display_work_area();
        return TRUE;
    case SPI_SETWORKAREA: {
        SIZE d = olza::display_size();
        olza::display_set_work_area(param ? *static_cast<const RECT*>(param) : RECT{0, 0, d.cx, d.cy});
        return TRUE;
    }
    default:
        break;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

DWORD GetSysColor(int index) {
    if (index < 0 || index >= kColourCount)
        return 0;
    return kColours[static_cast<size_t>(index)];
}

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= kColourCount)
        return nullptr;
    return system_brushes().brushes[static_cast<size_t>(index)];
}

namespace olza {

void display_set_size(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    auto lk = user::lock();
    user::State& s = user::state();
    s.display = SIZE{width, height};
    s.work_area = RECT{0, 0, width, height};
    s.foot_docks.clear();
    user::Window& d = user::desktop();
    d.rect = RECT{0, 0, width, height};
    d.client = d.rect;
    s.desktop_background = pixel_from_colorref(GetSysColor(COLOR_BACKGROUND));
    // A desktop already made is repainted in place at the same size (fresh pages would each cost
    // a fault at the first touch); at another size it is made when next shown (desktop_surface).
    if (d.surface && (d.surface->width() != width || d.surface->height() != height))
        d.surface.reset();
    if (d.surface)
        d.surface->fill(s.desktop_background);
}

SIZE display_size() {
    auto lk = user::lock();
    return user::state().display;
}

void display_set_work_area(const RECT& area) {
    auto lk = user::lock();
    user::State& s = user::state();
    RECT r{std::clamp<LONG>(area.left, 0, s.display.cx), std::clamp<LONG>(area.top, 0, s.display.cy),
           std::clamp<LONG>(area.right, 0, s.display.cx), std::clamp<LONG>(area.bottom, 0, s.display.cy)};
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    s.work_area = r;
}

RECT display_work_area() {
    auto lk = user::lock();
    return user::work_area();
}

RECT display_set_work_area_value() {
    auto lk = user::lock();
    return user::state().work_area;
}

std::vector<HWND> display_foot_docks() {
    auto lk = user::lock();
    std::vector<HWND> shown;
    for (HWND h : user::state().foot_docks)
        if (const user::Window* w = user::find(h); w && user::visible_chain(*w))
            shown.push_back(h);
    return shown;
}

void display_dock_at_foot(HWND hwnd) {
    auto lk = user::lock();
    auto& docks = user::state().foot_docks;
    std::erase_if(docks, [](HWND h) { return user::find(h) == nullptr; });
    if (user::find(hwnd) && std::find(docks.begin(), docks.end(), hwnd) == docks.end())
        docks.push_back(hwnd);
}

} // namespace olza
