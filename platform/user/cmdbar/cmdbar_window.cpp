// The command bar's window: where its parts lie, how it looks and what the stylus does on it.

#include "platform/core/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/user/cmdbar/cmdbar_state.h"
#include "platform/user/cmdbar/cmdbar_testing.h"
#include "platform/user/menu_bar.h"
#include "platform/user/user.h"

#include <algorithm>
#include <mutex>

namespace olza::cmdbar {
namespace {

constexpr UINT_PTR kTipTimer = 1;
constexpr UINT kTipDelay = 500;
constexpr int kTitlePad = 8;
// A button is as wide as its picture plus this padding, but at least kMinButton.
constexpr int kButtonPad = 8;
constexpr int kMinButton = 24;
// The margin between the bar's edge and its parts, and the gap between the two adornments.
constexpr int kInset = 2;

// The right and bottom edges are outside, so two titles that share an edge never both match a
// point.
bool contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

LOGFONTW bold_font() {
    LOGFONTW lf{};
    // A negative height asks for a character height of 12 pixels, not a cell height.
    lf.lfHeight = -12;
    lf.lfWeight = FW_BOLD;
    const char16_t face[] = u"System";
    // The copy includes the terminating zero of the array.
    std::copy(std::begin(face), std::end(face), lf.lfFaceName);
    return lf;
}

// DT_CALCRECT measures without drawing. Ampersand prefixes are handled as in paint_bar, which also
// leaves out DT_NOPREFIX, so the measured width fits the drawn title.
int text_width(HDC dc, const std::u16string& text) {
    RECT r{0, 0, 0, 0};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    return r.right - r.left;
}

std::u16string title_text(HMENU menu, int i) {
    // The first call returns only the length. The buffer gets one character more for the
    // terminator, which the last resize drops again.
    int n = GetMenuString(menu, static_cast<UINT>(i), nullptr, 0, MF_BYPOSITION);
    std::u16string t(static_cast<size_t>(n) + 1, u'\0');
    GetMenuString(menu, static_cast<UINT>(i), t.data(), n + 1, MF_BYPOSITION);
    t.resize(static_cast<size_t>(n));
    return t;
}

void fill(HDC dc, const RECT& r, COLORREF colour) {
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    FillRect(dc, &r, brush);
}

bool enabled_button(const Item& item) {
    return (item.info.fsState & TBSTATE_ENABLED) != 0;
}

// Runs on every stylus move during a press, so it repaints only when the stylus crosses the part's
// edge. Leaving hides the tooltip; coming back does not start the timer again.
void set_pressed_look(HWND hwnd, Bar& bar, bool inside) {
    if (bar.inside == inside)
        return;
    bar.inside = inside;
    InvalidateRect(hwnd, &bar.pressed.rect, TRUE);
    if (!inside)
        hide_tip(bar);
}

// Ends a press for both a lifted stylus and a lost capture. The part's rectangle is invalidated
// before pressed is cleared, since afterwards it is no longer known.
void end_press(HWND hwnd, Bar& bar) {
    KillTimer(hwnd, kTipTimer);
    hide_tip(bar);
    if (bar.pressed.part != Part::none)
        InvalidateRect(hwnd, &bar.pressed.rect, TRUE);
    bar.pressed = Target{};
    bar.inside = false;
    if (GetCapture() == hwnd) {
        // ReleaseCapture sends WM_CAPTURECHANGED while it runs; the flag tells the handler that
        // the bar gave the capture up itself.
        bar.releasing = true;
        ReleaseCapture();
        bar.releasing = false;
    }
}

// Opens the popup of title `title` and follows the user to the neighbouring titles.
void open_menu(HWND hwnd, Bar& bar, int title) {
    HWND parent = GetParent(hwnd);
    int count = GetMenuItemCount(bar.menu);
    // Each pass shows one popup, then picks the next title or -1 to stop. The window is checked
    // again because a popup's command may have destroyed it.
    while (title >= 0 && title < count && IsWindow(hwnd)) {
        // Computed afresh on each pass, since the menu or the bar's width may have changed while
        // the last popup was open.
        std::vector<Target> parts = layout(hwnd, bar);
        auto it = std::find_if(parts.begin(), parts.end(),
                               [&](const Target& t) { return t.part == Part::title && t.index == title; });
        if (it == parts.end())
            return;
        RECT r = it->rect;
        // From the top of the client area; adding client.bottom below puts the popup at the bar's
        // lower edge rather than at the title's, which ends kInset higher.
        POINT corner{r.left, 0};
        ClientToScreen(hwnd, &corner);
        RECT client{};
        GetClientRect(hwnd, &client);
        bar.open_title = title;
        InvalidateRect(hwnd, &r, TRUE);
        // Paints the highlight now, before the popup takes over the input.
        UpdateWindow(hwnd);
        MenuBarTrack how;
        HMENU popup = GetSubMenu(bar.menu, title);
        if (popup)
            track_menu_bar_popup(popup, TPM_LEFTALIGN | TPM_TOPALIGN, corner.x, corner.y + client.bottom,
                                 parent, nullptr, &how);
        // Without the window there is nothing left to repaint or follow. The bar reference itself
        // is still valid, because handle holds a shared pointer.
        if (!IsWindow(hwnd))
            return;
        bar.open_title = -1;
        InvalidateRect(hwnd, &r, TRUE);
        if (how.step != 0) {
            // Wraps round at both ends: with 4 titles, step -1 from title 0 gives (0 - 1 + 4) % 4
            // = 3, and step 1 from title 3 gives 0. Adding count keeps the left operand from going
            // negative.
            title = (title + how.step + count) % count;
        } else if (how.tapped_outside) {
            // The tap arrives in screen coordinates, while target_at expects client ones. A tap on
            // a tool button or an adornment only closes the popup, since only titles are followed
            // here.
            POINT p = how.tap;
            ScreenToClient(hwnd, &p);
            Target hit = target_at(hwnd, bar, p);
            // Another title opens; the same title only closes.
            title = hit.part == Part::title && hit.index != title ? hit.index : -1;
        } else {
            title = -1;
        }
    }
}

// A title acts at once and never becomes a press; buttons and adornments start a press that
// stylus_up completes. A disabled button does not even start one.
void stylus_down(HWND hwnd, Bar& bar, POINT pt) {
    Target t = target_at(hwnd, bar, pt);
    if (t.part == Part::title) {
        open_menu(hwnd, bar, t.index);
        return;
    }
    if (t.part == Part::none)
        return;
    if (t.part == Part::button && !enabled_button(bar.items[static_cast<size_t>(t.index)]))
        return;
    bar.pressed = t;
    bar.inside = true;
    // With the capture, moves and the lift reach the bar even when the stylus has left it, so a
    // press is always brought to an end.
    SetCapture(hwnd);
    InvalidateRect(hwnd, &t.rect, TRUE);
    // The timer runs only for a button that has a text to show.
    if (t.part == Part::button && !tip_of(bar, t.index).empty())
        SetTimer(hwnd, kTipTimer, kTipDelay, nullptr);
}

void stylus_up(HWND hwnd, Bar& bar, POINT pt) {
    if (bar.pressed.part == Part::none)
        return;
    // Copied, because end_press clears bar.pressed. The press is over before the parent is told,
    // so a handler that opens a dialog or destroys the bar meets no half-finished press.
    Target t = bar.pressed;
    bool act = contains(t.rect, pt);
    end_press(hwnd, bar);
    if (!act)
        return;
    HWND parent = GetParent(hwnd);
    switch (t.part) {
    case Part::button: {
        Item& item = bar.items[static_cast<size_t>(t.index)];
        if (item.info.fsStyle & TBSTYLE_CHECK) {
            // Flips just the checked bit: an enabled button goes from 0x04 to 0x05 and back.
            item.info.fsState ^= TBSTATE_CHECKED;
            InvalidateRect(hwnd, &t.rect, TRUE);
        }
        // SendMessage returns only after the parent has handled the command, which may have
        // changed the items, so item is not used after it.
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(item.info.idCommand, 0), reinterpret_cast<LPARAM>(hwnd));
        break;
    }
    case Part::ok:
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(IDOK, 0), reinterpret_cast<LPARAM>(hwnd));
        break;
    case Part::close:
        // Posted: closing may take the bar with its parent.
        PostMessage(parent, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

void tip_due(HWND hwnd, Bar& bar) {
    // A window timer repeats until it is killed; this makes it fire once per press.
    KillTimer(hwnd, kTipTimer);
    // The press may have ended or the stylus moved off while the timer message was on its way; a
    // tip already shown is not made twice.
    if (bar.pressed.part != Part::button || !bar.inside || bar.tip)
        return;
    RECT r = bar.pressed.rect;
    // The rectangle is passed as two points, and the null target window means screen coordinates,
    // which show_tip expects.
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    bar.tip = show_tip(hwnd, tip_of(bar, bar.pressed.index), r);
}

LRESULT handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // The state is made with the first of the creation messages, so WM_SIZE and the later ones
    // find it.
    if (message == WM_NCCREATE) {
        Slot::create(hwnd);
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
    // The tooltip goes first, while the state still knows its handle; then the slot lets go of the
    // state.
    if (message == WM_NCDESTROY) {
        if (std::shared_ptr<Bar> bar = Slot::get(hwnd))
            hide_tip(*bar);
        Slot::destroy(hwnd);
        return 0;
    }
    // This shared pointer keeps the Bar alive until the message is handled, even if the parent
    // destroys the bar inside a command. Messages outside the state's lifetime get the default
    // handling.
    std::shared_ptr<Bar> bar = Slot::get(hwnd);
    if (!bar)
        return DefWindowProc(hwnd, message, wparam, lparam);
    // Holds a position only for the stylus messages; the other cases do not use it.
    POINT pt{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        paint_bar(hwnd, dc, *bar);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        stylus_down(hwnd, *bar, pt);
        return 0;
    case WM_MOUSEMOVE:
        if (bar->pressed.part != Part::none)
            set_pressed_look(hwnd, *bar, contains(bar->pressed.rect, pt));
        return 0;
    case WM_LBUTTONUP:
        stylus_up(hwnd, *bar, pt);
        return 0;
    case WM_TIMER:
        if (wparam == kTipTimer)
            tip_due(hwnd, *bar);
        return 0;
    case WM_CAPTURECHANGED:
        // Someone else took the stylus: the press ends without acting.
        if (!bar->releasing && bar->pressed.part != Part::none)
            end_press(hwnd, *bar);
        return 0;
    case WM_SIZE:
        // The adornments sit at the right end and move with the width, so the whole bar is
        // repainted.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

} // namespace

// Keeps C++ exceptions from passing through the window system's call. For WM_NCCREATE the result 0
// makes the window's creation fail, so CreateWindowEx returns NULL.
LRESULT CALLBACK bar_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    try {
        return handle(hwnd, message, wparam, lparam);
    } catch (...) {
        return 0;
    }
}

// The one place that decides where parts lie: painting, hit testing and the test helpers all use
// it, so they agree. Nothing is cached, so a change of items, menu or width counts at the next
// call.
std::vector<Target> layout(HWND hwnd, const Bar& bar) {
    std::vector<Target> out;
    RECT client{};
    GetClientRect(hwnd, &client);
    const LONG top = kInset;
    const LONG bottom = client.bottom - kInset;
    // A memory DC is enough for measuring text; it needs the same bold font as paint_bar.
    UniqueDc dc(CreateCompatibleDC(nullptr));
    LOGFONTW lf = bold_font();
    GdiObject<HFONT> font(CreateFontIndirectW(&lf));
    DcSelect keep(dc, font);
    LONG x = kInset;
    for (size_t i = 0; i < bar.items.size(); ++i) {
        const Item& item = bar.items[i];
        switch (item.kind) {
        case Kind::menubar: {
            int titles = GetMenuItemCount(bar.menu);
            for (int t = 0; t < titles; ++t) {
                // A title 30 pixels wide takes 30 + 2 * 8 = 46.
                LONG w = text_width(dc, title_text(bar.menu, t)) + 2 * kTitlePad;
                out.push_back(Target{Part::title, t, RECT{x, top, x + w, bottom}});
                x += w;
            }
            break;
        }
        case Kind::separator:
            // Moves the position on without adding a target, so a separator cannot be hit.
            x += item.info.iBitmap > 0 ? item.info.iBitmap : CMDBAR_SEPARATOR_WIDTH;
            break;
        case Kind::button: {
            // A hidden button takes no room, and the parts after it move left.
            if (item.info.fsState & TBSTATE_HIDDEN)
                break;
            // Pictures 16 wide give 24, pictures 32 wide give 40; without any picture the size is
            // 0 and the minimum of 24 applies.
            LONG w = std::max<LONG>(kMinButton, bar.image_size.cx + kButtonPad);
            out.push_back(Target{Part::button, static_cast<int>(i), RECT{x, top, x + w, bottom}});
            x += w;
            break;
        }
        }
    }
    // The adornments sit at the right end: close outermost, OK left of it.
    LONG right = client.right - kInset;
    // The close button is as wide as it is high. In a bar 240 x 26 the parts run from 2 to 24, so
    // it is 22 wide, from 216 to 238, and OK ends at 238 - 24 = 214.
    const LONG square = bottom - top;
    if (bar.close) {
        out.push_back(Target{Part::close, -1, RECT{right - square, top, right, bottom}});
        right -= square + kInset;
    }
    if (bar.ok) {
        LONG w = text_width(dc, u"OK") + 2 * kTitlePad;
        out.push_back(Target{Part::ok, -1, RECT{right - w, top, right, bottom}});
    }
    return out;
}

// The first match wins. Where a narrow bar makes parts overlap, titles and buttons come before the
// adornments.
Target target_at(HWND hwnd, const Bar& bar, POINT pt) {
    for (const Target& t : layout(hwnd, bar))
        if (contains(t.rect, pt))
            return t;
    return Target{};
}

// Turns an item index into a tip index by counting the buttons before it. With menu bar, button,
// separator, button, item 3 has one button before it and gets tips[1]. Hidden buttons count too; a
// button beyond the last tip gets an empty text.
std::u16string tip_of(const Bar& bar, int index) {
    size_t k = 0;
    for (size_t i = 0; i < bar.items.size() && static_cast<int>(i) <= index; ++i) {
        if (bar.items[i].kind != Kind::button)
            continue;
        if (static_cast<int>(i) == index)
            return k < bar.tips.size() ? bar.tips[k] : std::u16string();
        ++k;
    }
    return {};
}

void register_bar_classes() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = bar_procedure;
        // Reserves the extra window bytes for StateSlot, which ties a Bar to its window.
        wc.cbWndExtra = kStateSlotExtra;
        wc.lpszClassName = COMMANDBAR_CLASS;
        RegisterClass(&wc);
    });
}

void paint_bar(HWND hwnd, HDC dc, const Bar& bar) {
    RECT client{};
    GetClientRect(hwnd, &client);
    fill(dc, client, GetSysColor(COLOR_BTNFACE));
    // A one-pixel shadow line along the bottom edge, drawn over the face colour.
    fill(dc, RECT{client.left, client.bottom - 1, client.right, client.bottom}, GetSysColor(COLOR_BTNSHADOW));
    LOGFONTW lf = bold_font();
    GdiObject<HFONT> font(CreateFontIndirectW(&lf));
    DcSelect keep(dc, font);
    int mode = SetBkMode(dc, TRANSPARENT);
    for (const Target& t : layout(hwnd, bar)) {
        RECT r = t.rect;
        // The adornments have index -1 in both places, so for them the part alone decides. A
        // pressed part looks raised again while the stylus is off it.
        bool down = bar.pressed.part == t.part && bar.pressed.index == t.index && bar.inside;
        switch (t.part) {
        case Part::title: {
            bool open = bar.open_title == t.index;
            if (open)
                fill(dc, r, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(open ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
            std::u16string text = title_text(bar.menu, t.index);
            DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r,
                     DT_SINGLELINE | DT_VCENTER | DT_CENTER);
            break;
        }
        case Part::button: {
            const Item& item = bar.items[static_cast<size_t>(t.index)];
            // A checked button stays sunken when it is not pressed.
            bool sunk = down || (item.info.fsState & TBSTATE_CHECKED);
            if (sunk)
                DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
            // Centres the picture and shifts it one pixel right and down when sunken: a button
            // from 10 to 34 with a picture 16 wide gives (44 - 16) / 2 = 14, or 15 when sunken.
            int x = (r.left + r.right - bar.image_size.cx) / 2 + (sunk ? 1 : 0);
            int y = (r.top + r.bottom - bar.image_size.cy) / 2 + (sunk ? 1 : 0);
            if (bar.images)
                ImageList_Draw(bar.images, item.info.iBitmap, dc, x, y, ILD_NORMAL);
            if (!enabled_button(item)) {
                // Greyed: every other pixel of the picture in the bar's colour.
                COLORREF face = GetSysColor(COLOR_BTNFACE);
                // Odd rows start one pixel further right, which turns the dots into a checkerboard
                // instead of stripes.
                for (int py = 0; py < bar.image_size.cy; ++py)
                    for (int px = (py & 1); px < bar.image_size.cx; px += 2)
                        SetPixel(dc, x + px, y + py, face);
            }
            break;
        }
        case Part::ok: {
            DrawEdge(dc, &r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            DrawText(dc, u"OK", 2, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
            break;
        }
        case Part::close: {
            DrawEdge(dc, &r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
            int cx = (r.left + r.right) / 2;
            int cy = (r.top + r.bottom) / 2;
            GdiObject<HPEN> pen(CreatePen(PS_SOLID, 2, GetSysColor(COLOR_BTNTEXT)));
            DcSelect keep_pen(dc, pen);
            MoveToEx(dc, cx - 5, cy - 5, nullptr);
            LineTo(dc, cx + 5, cy + 5);
            MoveToEx(dc, cx + 5, cy - 5, nullptr);
            LineTo(dc, cx - 5, cy + 5);
            break;
        }
        case Part::none:
            break;
        }
    }
    // Puts back the caller's background mode; the font and the pen are put back by their DcSelect
    // objects.
    SetBkMode(dc, mode);
}

} // namespace olza::cmdbar

namespace olza {

// Searches the same layout that painting uses, so a hidden button counts as not found. The
// rectangle is written only on success.
bool command_bar_part_rect(HWND hwnd, CommandBarPart part, int index, RECT* rect) {
    std::shared_ptr<cmdbar::Bar> bar = IsWindow(hwnd) ? cmdbar::Slot::get(hwnd) : nullptr;
    if (!bar || !rect)
        return false;
    for (const cmdbar::Target& t : cmdbar::layout(hwnd, *bar)) {
        bool match = false;
        switch (part) {
        case CommandBarPart::title:
            match = t.part == cmdbar::Part::title && t.index == index;
            break;
        case CommandBarPart::button:
            match = t.part == cmdbar::Part::button &&
                    bar->items[static_cast<size_t>(t.index)].info.idCommand == index;
            break;
        case CommandBarPart::ok:
            match = t.part == cmdbar::Part::ok;
            break;
        case CommandBarPart::close:
            match = t.part == cmdbar::Part::close;
            break;
        }
        if (match) {
            *rect = t.rect;
            MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(rect), 2);
            return true;
        }
    }
    return false;
}

// Reads the items, not the layout, so a hidden button still reports its bits. Separators are
// passed over even if they carry the same command id.
int command_bar_button_state(HWND hwnd, int command) {
    std::shared_ptr<cmdbar::Bar> bar = IsWindow(hwnd) ? cmdbar::Slot::get(hwnd) : nullptr;
    if (!bar)
        return -1;
    for (const cmdbar::Item& item : bar->items)
        if (item.kind == cmdbar::Kind::button && item.info.idCommand == command)
            return item.info.fsState;
    return -1;
}

} // namespace olza
