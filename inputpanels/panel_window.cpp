/*
 * Runs the panel window from creation to destruction. on_create hangs a PanelState on the window,
 * panel_window_proc passes it to the handler of each message, and on_destroy saves the page and
 * frees it. A press starts a drag, switches the page or marks a key; moves redraw the drag
 * outline; the release ends the drag or sends the key through the callback that kPanelNotify
 * delivered earlier. Press, move and release work together through the dragging flag and
 * pressed_key.
 */
#include "inputpanels/panel_window.h"

#include "inputpanels/panel_keys.h"
#include "inputpanels/panel_registry.h"
#include "inputpanels/panel_strings.h"

#include "platform/device/sip.h"
#include "platform/device/sip_com.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/user/bitmap_resource.h"
#include "platform/user/resource.h"
#include "platform/user/user.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace olza::panels {
namespace {

constexpr COLORREF kFrameColour = RGB(192, 192, 192);
constexpr int kFramePen = 3;

// One per panel window, kept in GWLP_USERDATA from WM_CREATE to WM_DESTROY.
struct PanelState {
    uint32_t pressed_bits = 0; // 1 << pressed key, for keys below 32
    // Null until kNotifyCallback arrives, and send_key types nothing while it is. No reference is
    // added or released here, so the sender must keep the object alive while the window uses it.
    IIMCallback* callback = nullptr;
    RECT sip_rect{}; // the input-panel window at creation
    bool dragging = false;
    POINT drag_start{};    // screen
    POINT drag_origin{};   // the input-panel window's origin at the drag start
    POINT frame{};         // where the drag frame is drawn
    bool tracking = false; // cleared with the dragging flag
    IMINFO info{};
    // The picture and where the panel is in it.
    HDC picture_dc = nullptr;
    HBITMAP picture = nullptr;
    HGDIOBJ picture_before = nullptr;
    int page = 0;
    // The key held down, or -1. Set by the press and cleared by the release.
    int pressed_key = -1;
    // The key typed by the last plain tap, or -1; the release of a double tap repeats it.
    int last_sent_key = -1;
    // Corner of the cell inverted at the press, kept so that the release flips the same one back.
    POINT inverted_cell{};
};

PanelState* state_of(HWND hwnd) {
    return reinterpret_cast<PanelState*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
}

// The casts to short keep the sign: under mouse capture the pointer can be left of or above the
// window, and a low word of 0xFFFB must read as -5, not 65531.
POINT point_of(LPARAM lparam) {
    return POINT{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
}

const PanelKind& kind() {
    return this_panel();
}

// XOR with white: the same call puts the cell back.
void invert_cell(HWND hwnd, POINT corner) {
    HDC dc = GetDC(hwnd);
    PatBlt(dc, corner.x, corner.y, kind().key_width, kRowHeight, DSTINVERT);
    ReleaseDC(hwnd, dc);
}

// The 240 x 80 outline where the panel would go, XORed onto the screen: drawn twice it is gone.
void draw_frame(POINT at) {
    HDC dc = GetDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, kFramePen, kFrameColour);
    HGDIOBJ before = SelectObject(dc, pen);
    int mix = SetROP2(dc, R2_XORPEN);
    // Five points for four corners: Polyline does not close a figure, so the first corner is
    // repeated.
    const POINT corners[] = {{at.x, at.y},
                             {at.x + kPanelWidth, at.y},
                             {at.x + kPanelWidth, at.y + kPanelHeight},
                             {at.x, at.y + kPanelHeight},
                             {at.x, at.y}};
    Polyline(dc, corners, 5);
    SetROP2(dc, mix);
    // The pen has to leave the DC before it can be deleted.
    SelectObject(dc, before);
    DeleteObject(pen);
    ReleaseDC(nullptr, dc);
}

// Looks up what the key types on the current page and sends it as one call, with a shift state of
// 0 for each character. An empty registered string still makes the call, with a count of 0.
void send_key(PanelState& s, int index) {
    KeyOutput out = key_output(kind(), s.page, index, registered_string);
    if (!s.callback)
        return;
    std::vector<UINT> chars(out.chars.begin(), out.chars.end());
    std::vector<UINT> shifts(chars.size(), 0);
    UINT none = 0;
    // data() of an empty vector may be null, so with no characters both arrays point at a dummy
    // value instead.
    s.callback->SendCharEvents(out.vk, KeyStateDownFlag, static_cast<UINT>(chars.size()),
                               shifts.empty() ? &none : shifts.data(), chars.empty() ? &none : chars.data());
}

void stop_dragging(PanelState& s) {
    s.dragging = false;
    s.tracking = false;
}

LRESULT on_create(HWND hwnd) {
    std::unique_ptr<PanelState> owned;
    try {
        owned = std::make_unique<PanelState>();
    } catch (const std::bad_alloc&) {
        return -1; // the window is destroyed and Select fails
    }
    PanelState& s = *owned;
    GetWindowRect(GetParent(hwnd), &s.sip_rect);
    s.page = read_page(kind());
    HDC window_dc = GetDC(hwnd);
    s.picture_dc = CreateCompatibleDC(window_dc);
    ReleaseDC(hwnd, window_dc);
    s.picture = LoadBitmap(panel_instance(), MAKEINTRESOURCE(kPictureResource));
    // A missing bitmap does not stop creation: picture_before stays null, and on_destroy then
    // skips putting the old bitmap back.
    if (s.picture_dc && s.picture)
        s.picture_before = SelectObject(s.picture_dc, s.picture);
    // From here the window owns the state; on_destroy takes it back into a unique_ptr.
    SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owned.release()));
    return 0;
}

void on_destroy(HWND hwnd) {
    std::unique_ptr<PanelState> s(state_of(hwnd));
    // Cleared so that messages arriving after WM_DESTROY find no state and go to DefWindowProc.
    SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
    if (!s)
        return;
    write_page(kind(), s->page);
    if (s->picture_dc) {
        // The old bitmap goes back first, since a bitmap still selected into a DC cannot be
        // deleted.
        if (s->picture_before)
            SelectObject(s->picture_dc, s->picture_before);
        DeleteDC(s->picture_dc);
    }
    if (s->picture)
        DeleteObject(s->picture);
}

void on_paint(HWND hwnd, PanelState& s) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    // Bands are stacked by page, so page 2 is copied from row 156 of the picture.
    BitBlt(dc, 0, 0, kPictureWidth, kPictureHeight, s.picture_dc, 0, kPictureHeight * s.page, SRCCOPY);
    // Page 0 has its labels in the picture; on the other numeric pages the string cells are blank
    // there and get their text now.
    if (kind().page_rule == PageRule::Numeric && s.page != 0)
        draw_registered_strings(hwnd, dc, s.page, registered_string);
    EndPaint(hwnd, &ps);
}

void on_notify(HWND hwnd, PanelState& s, WPARAM kind_of, LPARAM datum) {
    switch (kind_of) {
    case kNotifyCallback:
        s.callback = reinterpret_cast<IIMCallback*>(datum);
        break;
    case kNotifyInfo:
        // Copied whole, so the sender's structure is not needed after the message.
        if (datum)
            std::memcpy(&s.info, reinterpret_cast<const IMINFO*>(datum), sizeof(IMINFO));
        break;
    case kNotifySipInfo: {
        RECT client{};
        GetClientRect(GetParent(hwnd), &client);
        MoveWindow(hwnd, 0, 0, client.right - client.left, client.bottom - client.top, TRUE);
        break;
    }
    case kNotifyCancel:
        stop_dragging(s);
        break;
    default:
        break;
    }
}

void on_button_down(HWND hwnd, PanelState& s, POINT p) {
    // Capture keeps moves and the release coming to this window when the pointer leaves it, which
    // a drag depends on.
    SetCapture(hwnd);
    const PanelKind& k = kind();
    if (on_drag_handle(k, p.x, p.y)) {
        // The drag is reckoned in screen coordinates because the outline is drawn on the screen
        // and the parent is moved there.
        s.drag_start = p;
        ClientToScreen(hwnd, &s.drag_start);
        RECT r{};
        GetWindowRect(GetParent(hwnd), &r);
        s.drag_origin = POINT{r.left, r.top};
        s.frame = s.drag_origin;
        draw_frame(s.frame);
        s.dragging = true;
        return;
    }
    // A press anywhere but on the handle drops a drag that was left open.
    stop_dragging(s);
    if (on_strip(p.x)) {
        int page = page_after_strip_press(k, s.page, p.y);
        if (page != s.page) {
            s.page = page;
            // No background erase: on_paint copies the whole band anyway. UpdateWindow then paints
            // at once.
            InvalidateRect(hwnd, nullptr, FALSE);
            UpdateWindow(hwnd);
        }
        return;
    }
    std::optional<int> key = key_at(k, p.x, p.y);
    if (!key) {
        // Off the key grid: neither this press nor its release types anything.
        s.last_sent_key = -1;
        return;
    }
    // While one key is held, a further press is ignored until a release clears it.
    if (s.pressed_key != -1)
        return;
    s.pressed_key = *key;
    s.pressed_bits = *key < 32 ? (1u << *key) : 0;
    // The hide key is not inverted, and on_button_up makes the same exception; inverting in only
    // one of the two would leave the cell reversed.
    if (*key != k.hide_key) {
        s.inverted_cell = key_cell(k, *key);
        invert_cell(hwnd, s.inverted_cell);
    }
}

void on_mouse_move(HWND hwnd, PanelState& s, POINT p) {
    if (!s.dragging)
        return;
    // XORs the old outline away before moving it. With the panel at 0, 190 and a drag from 10, 200
    // to 30, 180, the new outline starts at 20, 170.
    draw_frame(s.frame);
    ClientToScreen(hwnd, &p);
    s.frame = POINT{s.drag_origin.x + p.x - s.drag_start.x, s.drag_origin.y + p.y - s.drag_start.y};
    draw_frame(s.frame);
}

void on_button_up(HWND hwnd, PanelState& s, POINT p) {
    ReleaseCapture();
    const PanelKind& k = kind();
    if (s.dragging) {
        // The outline is erased before the window moves, because XOR removes it only while the
        // pixels under it are unchanged.
        draw_frame(s.frame);
        // The parent is moved, and this child window goes along with it.
        MoveWindow(GetParent(hwnd), s.frame.x, s.frame.y, kPanelWidth, kPanelHeight, TRUE);
        stop_dragging(s);
        return;
    }
    if (s.pressed_key != -1) {
        // The key that was pressed is the one typed, even if the pointer has slid onto another
        // key; only a release over the strip cancels it.
        int key = s.pressed_key;
        s.pressed_key = -1;
        s.pressed_bits = 0;
        if (key != k.hide_key)
            invert_cell(hwnd, s.inverted_cell);
        if (on_strip(p.x))
            return; // released over the strip: nothing typed
        if (key == k.hide_key) {
            stop_dragging(s);
            SipShowIM(SIPF_OFF);
            return;
        }
        send_key(s, key);
        s.last_sent_key = key;
        return;
    }
    if (on_strip(p.x))
        return;
    // The second tap of a double tap came as WM_LBUTTONDBLCLK: its release types the key again.
    if (s.last_sent_key != -1) {
        int key = s.last_sent_key;
        // Cleared before sending, so one remembered key is repeated once.
        s.last_sent_key = -1;
        send_key(s, key);
    }
}

} // namespace

HINSTANCE panel_instance() {
    // Found from the address of a function inside this library, which gives the library's own
    // module and not the host program's. Looked up on the first call and kept.
    static const HINSTANCE instance = module_from_address(reinterpret_cast<const void*>(&panel_window_proc));
    return instance;
}

LRESULT CALLBACK panel_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // Handled ahead of the lookup because no state exists yet. Messages sent even earlier, such as
    // WM_NCCREATE, take the default path below.
    if (message == WM_CREATE)
        return on_create(hwnd);
    PanelState* s = state_of(hwnd);
    if (!s)
        return DefWindowProc(hwnd, message, wparam, lparam);
    switch (message) {
    case WM_PAINT:
        on_paint(hwnd, *s);
        return 0;
    case kPanelNotify:
        on_notify(hwnd, *s, wparam, lparam);
        return 0;
    case WM_LBUTTONDOWN:
        on_button_down(hwnd, *s, point_of(lparam));
        return 0;
    case WM_MOUSEMOVE:
        on_mouse_move(hwnd, *s, point_of(lparam));
        return 0;
    case WM_LBUTTONUP:
        on_button_up(hwnd, *s, point_of(lparam));
        return 0;
    case WM_DESTROY:
        on_destroy(hwnd);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

} // namespace olza::panels
