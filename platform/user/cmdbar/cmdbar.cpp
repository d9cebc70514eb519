// The command bar's calls: making it and filling it.

#include "platform/core/errors.h"
#include "platform/gdi/gdi.h"
#include "platform/user/bitmap_resource.h"
#include "platform/user/cmdbar/cmdbar_state.h"
#include "platform/user/metrics.h"
#include "platform/user/resource.h"
#include "platform/user/user.h"

#include <algorithm>

namespace olza::cmdbar {
namespace {

// The common entry check of the calls below. IsWindow comes first so that a dead handle never
// reaches the slot. The shared pointer returned keeps the state alive for as long as the caller
// holds it, and a null result has already set the last error.
std::shared_ptr<Bar> bar_of(HWND hwnd) {
    std::shared_ptr<Bar> bar = IsWindow(hwnd) ? Slot::get(hwnd) : nullptr;
    if (!bar)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return bar;
}

void redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Only the separator bit decides the kind; the whole TBBUTTON is kept, so the check style and the
// state bits are read from info later.
Item item_of(const TBBUTTON& b) {
    return Item{(b.fsStyle & TBSTYLE_SEP) ? Kind::separator : Kind::button, b};
}

} // namespace

Bar::~Bar() {
    if (menu)
        DestroyMenu(menu);
    if (images)
        ImageList_Destroy(images);
}

} // namespace olza::cmdbar

using namespace olza::cmdbar;

HWND CommandBar_Create(HINSTANCE instance, HWND parent, int id) {
    if (!IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // The class has to exist before CreateWindowEx can name it; repeated calls register it once.
    register_bar_classes();
    RECT client{};
    GetClientRect(parent, &client);
    // The width is the parent's client width at this moment. For a child window the menu argument
    // carries the child id.
    HWND hwnd = CreateWindowEx(0, COMMANDBAR_CLASS, u"", WS_CHILD | WS_VISIBLE, 0, 0,
                               client.right - client.left, GetSystemMetrics(SM_CYMENU), parent,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), instance, nullptr);
    if (hwnd)
        Slot::get(hwnd)->instance = instance;
    return hwnd;
}

// The menu is loaded before anything in the bar changes, so a failed load leaves the bar as it
// was. Once stored in bar->menu it belongs to the bar, whose destructor destroys it.
BOOL CommandBar_InsertMenubar(HWND hwnd, HINSTANCE instance, WORD menu_id, int button) {
    std::shared_ptr<Bar> bar = bar_of(hwnd);
    if (!bar)
        return FALSE;
    if (bar->menu) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HMENU menu = LoadMenu(instance, MAKEINTRESOURCE(menu_id));
    if (!menu)
        return FALSE;
    bar->menu = menu;
    // Clamps the position to the list: with 3 items, -1 becomes 0 and 9 becomes 3, the end.
    size_t at = std::min(static_cast<size_t>(std::max(button, 0)), bar->items.size());
    bar->items.insert(bar->items.begin() + static_cast<ptrdiff_t>(at), Item{Kind::menubar, {}});
    redraw(hwnd);
    return TRUE;
}

// NULL has two meanings: an invalid bar, which also sets the last error, or a bar without a menu,
// which leaves the last error alone.
HMENU CommandBar_GetMenu(HWND hwnd, int) {
    std::shared_ptr<Bar> bar = bar_of(hwnd);
    return bar ? bar->menu : nullptr;
}

BOOL CommandBar_DrawMenuBar(HWND hwnd, int) {
    if (!bar_of(hwnd))
        return FALSE;
    redraw(hwnd);
    return TRUE;
}

int CommandBar_AddBitmap(HWND hwnd, HINSTANCE instance, int bitmap_id, int count, int width, int height) {
    std::shared_ptr<Bar> bar = bar_of(hwnd);
    if (!bar)
        return -1;
    // The pictures share one image list and therefore one size. The first successful call fixes
    // it, and a later call with another size is refused.
    if (width <= 0 || height <= 0 || count <= 0 ||
        (bar->images && (bar->image_size.cx != width || bar->image_size.cy != height))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // The strip is needed only until its pictures are in the list; the wrapper releases it on
    // every return.
    olza::GdiObject<HBITMAP> strip(LoadBitmap(instance, MAKEINTRESOURCE(bitmap_id)));
    if (!strip)
        return -1;
    if (!bar->images) {
        // Drawn opaque: the pictures' light grey is the bar's own colour.
        bar->images = ImageList_Create(width, height, ILC_COLOR24, count, 4);
        bar->image_size = SIZE{width, height};
    }
    // New pictures go after those already there: if the list holds 4, the first new one gets index
    // 4, which is the value for a button's iBitmap.
    int first = ImageList_Add(bar->images, strip, nullptr);
    redraw(hwnd);
    return first;
}

BOOL CommandBar_AddButtons(HWND hwnd, UINT count, const TBBUTTON* buttons) {
    std::shared_ptr<Bar> bar = bar_of(hwnd);
    if (!bar)
        return FALSE;
    // A null array is accepted when count is 0; the call then adds nothing and still succeeds.
    if (count > 0 && !buttons) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (UINT i = 0; i < count; ++i)
        bar->items.push_back(item_of(buttons[i]));
    redraw(hwnd);
    return TRUE;
}

BOOL CommandBar_InsertButton(HWND hwnd, int button, const TBBUTTON* info) {
    std::shared_ptr<Bar> bar = bar_of(hwnd);
    if (!bar)
        return FALSE;
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Same clamping as for the menu bar. Positions count every item, separators included.
    size_t at = std::min(static_cast<size_t>(std::max(button, 0)), bar->items.size());
    bar->items.insert(bar->items.begin() + static_cast<ptrdiff_t>(at), item_of(*info));
    redraw(hwnd);
    return TRUE;
}

BOOL CommandBar_AddToolTips(HWND hwnd, UINT count, LPTSTR tips) {
    std::shared_ptr<Bar> bar = bar_of(hwnd);
    if (!bar)
        return FALSE;
    // The parameter has the type of a single string but really points to an array of string
    // pointers, hence the cast.
    auto* strings = reinterpret_cast<const WCHAR* const*>(tips);
    if (count > 0 && !strings) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Each call replaces the earlier tips. A null entry is stored as an empty string, which shows
    // no tooltip but keeps its place, so the tips after it still match their buttons.
    bar->tips.clear();
    for (UINT i = 0; i < count; ++i)
        bar->tips.emplace_back(strings[i] ? strings[i] : u"");
    return TRUE;
}

BOOL CommandBar_AddAdornments(HWND hwnd, DWORD flags, DWORD) {
    std::shared_ptr<Bar> bar = bar_of(hwnd);
    if (!bar)
        return FALSE;
    // Refused before any field changes, so a failed call leaves the adornments as they were.
    if (flags & CMDBAR_HELP) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    bar->close = true;
    // Assigned, not added: a later call without CMDBAR_OK takes the OK button away again.
    bar->ok = (flags & CMDBAR_OK) != 0;
    redraw(hwnd);
    return TRUE;
}

int CommandBar_Height(HWND hwnd) {
    if (!bar_of(hwnd))
        return 0;
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r.bottom - r.top;
}

BOOL CommandBar_Show(HWND hwnd, BOOL show) {
    if (!bar_of(hwnd))
        return FALSE;
    // Shown without activation, so the active window stays active.
    ShowWindow(hwnd, show ? SW_SHOWNOACTIVATE : SW_HIDE);
    return TRUE;
}

BOOL CommandBar_IsVisible(HWND hwnd) {
    return bar_of(hwnd) && IsWindowVisible(hwnd);
}
