/*
 * Runs the map window around an off-screen image: redraw paints the whole map into it, and OnPaint
 * copies the needed part to the screen and puts the XOR overlays back on top. Buttons and keys
 * meet in OnCommand, since handle_key turns several keys into the buttons' command numbers.
 * Changes to single elements are drawn on the screen and into the image, so both stay alike
 * without a full redraw. Layout and settings changes adjust the state and leave the redraw to the
 * caller. Display settings are read in the constructor and written back in the destructor.
 */
#include "libs/geopane/window/map_wnd.h"

#include "libs/geopane/store/window_access.h"
#include "libs/tableprefs/tableprefs.h"
#include "platform/core/constants.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/window_dc.h"
#include "platform/user/user.h"

#include <algorithm>
#include <cstring>

namespace geopane {
namespace {

constexpr const char16_t* kClassName = u"MapWnd";
constexpr const char16_t* kSetting = u"MpWn_Han";
constexpr UINT kHotKeyMods = MOD_CONTROL;
// Each code is also used as its hot key's id, so the wParam of WM_HOTKEY can go to handle_key just
// like that of WM_KEYDOWN.
constexpr UINT kHotKeys[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', VK_UP, VK_DOWN};

bool register_class() {
    // Set only on success, so a failed registration is tried again at the next create.
    static bool registered = false;
    if (registered)
        return true;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.lpszClassName = kClassName;
    registered = RegisterClass(&wc) != 0;
    return registered;
}

} // namespace

BEGIN_MESSAGE_MAP(MapWnd, CWnd)
ON_WM_ERASEBKGND()
ON_WM_LBUTTONUP()
ON_WM_PAINT()
ON_CBN_SELCHANGE(452, chooser_changed)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

MapWnd::MapWnd(MapView& view, PointIndex& points)
    : m_view(view), m_points(points), m_painter(view, points, m_picks) {
    m_painter.temporaries = &temporaries;
    read_saved_settings();
}

// The settings are saved while the painter that holds them still exists. The window is usually
// gone by now; DestroyWindow here covers an owner that did not call it.
MapWnd::~MapWnd() {
    write_saved_settings();
    release_image();
    if (m_hWnd)
        DestroyWindow();
}

// Reads up to five decimal numbers separated by spaces, in the order write_saved_settings puts
// them. Parsing stops at the first word that is not a whole number, and the values before it are
// kept: "1 12 x 0 0" sets the label kind and mark size and leaves the other three alone.
void MapWnd::read_saved_settings() {
    MapDisplaySettings s;
    WCHAR text[256] = {};
    if (GetCmdJkn(kSetting, text) == 0) {
        // Fewer than five numbers leave the rest at their defaults.
        int v[5] = {s.label_kind, s.mark_size, s.text_size, s.fixed, int(s.background)};
        std::u16string_view rest(text);
        for (int& n : v) {
            size_t start = rest.find_first_not_of(u' ');
            if (start == rest.npos)
                break;
            rest.remove_prefix(start);
            size_t end = rest.find(u' ');
            std::u16string_view word = rest.substr(0, end);
            bool negative = !word.empty() && word[0] == u'-';
            if (negative)
                word.remove_prefix(1);
            if (word.empty() ||
                !std::all_of(word.begin(), word.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
                break;
            int64_t value = 0;
            // The cap is applied after each digit, so a digit string of any length cannot overflow
            // the 64-bit value.
            for (char16_t c : word)
                value = std::min<int64_t>(value * 10 + (c - u'0'), 0xFFFFFFFFll);
            n = int(negative ? -value : value);
            rest.remove_prefix(end == rest.npos ? rest.size() : end);
        }
        s.label_kind = int8_t(v[0]);
        s.mark_size = int16_t(v[1]);
        s.text_size = int16_t(v[2]);
        s.fixed = int8_t(v[3]);
        s.background = COLORREF(v[4]);
    }
    // Called even when nothing was read, so that the painter's colours that depend on the
    // background are set up from the defaults.
    m_painter.set_settings(s);
}

// The order of the five numbers must match the reader. The contrast colour is not saved.
void MapWnd::write_saved_settings() {
    const MapDisplaySettings& s = m_painter.settings();
    std::u16string text =
        olza::format(u"%d %d %d %d %d", s.label_kind, s.mark_size, s.text_size, s.fixed, int(s.background));
    SetCmdJkn(kSetting, reinterpret_cast<const WCHAR*>(text.c_str()));
}

// The order matters: the client size is taken once the window exists, and the buttons, the view
// and the image are all sized from it. A failure part way leaves what was made so far for
// DestroyWindow to clean up.
bool MapWnd::create(CWnd* parent, const RECT& rect) {
    if (!parent || !register_class())
        return false;
    if (!CreateEx(WS_EX_CLIENTEDGE, kClassName, u"確認図", WS_CHILD | WS_VISIBLE | WS_BORDER, rect.left,
                  rect.top, rect.right - rect.left, rect.bottom - rect.top, parent->GetSafeHwnd(),
                  reinterpret_cast<HMENU>(uintptr_t(kControlId))))
        return false;
    GetClientRect(&m_client);
    if (!create_buttons())
        return false;
    m_view.set_screen_size(m_client.right, m_client.bottom);
    if (!create_image() || !create_chooser())
        return false;
    // A key another window holds already (the instrument's strip takes Ctrl+'1') stays with
    // it; the map still answers that key while it has the focus.
    for (UINT vk : kHotKeys) {
        // Only keys actually obtained are remembered, so DestroyWindow gives back just those.
        if (RegisterHotKey(m_hWnd, int(vk), kHotKeyMods, vk))
            m_hot_keys.push_back(vk);
        else if (GetLastError() != ERROR_HOTKEY_ALREADY_REGISTERED)
            return false;
    }
    return true;
}

// Stacks the buttons down the right edge, 26 pixels apart. A button's command number is also its
// first bitmap resource, with the next three for its other states: button 2 has number 409,
// bitmaps 409 to 412 and starts at row 52.
bool MapWnd::create_buttons() {
    const int32_t w = m_client.right;
    for (int i = 0; i < kColumnButtons; ++i) {
        const UINT id = kFirstButton + 4 * UINT(i);
        RECT r{w - 33, 26 * i, w, 26 * (i + 1)};
        CBitmapButton& b = m_buttons[size_t(i)];
        if (!b.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, this, id))
            return false;
        if (!b.LoadBitmaps(id, id + 1, id + 2, id + 3))
            return false;
        b.SizeToContent();
    }
    m_column_left = w - 33;
    return true;
}

// Makes a memory bitmap the size of the client area and fills it with the background colour, so
// that a paint before the first redraw copies a plain surface.
bool MapWnd::create_image() {
    HDC screen = ::GetDC(m_hWnd);
    m_image_dc = CreateCompatibleDC(screen);
    m_image_bitmap = CreateCompatibleBitmap(screen, m_client.right, m_client.bottom);
    ::ReleaseDC(m_hWnd, screen);
    if (!m_image_dc || !m_image_bitmap)
        return false;
    // The DC's original bitmap is kept, because ours must be selected out again before it can be
    // deleted.
    m_image_old = SelectObject(m_image_dc, m_image_bitmap);
    olza::GdiObject<HBRUSH> brush(CreateSolidBrush(settings().background));
    FillRect(m_image_dc, &m_client, brush);
    return true;
}

// Handles are set to null once freed, so calling this from both DestroyWindow and the destructor
// frees nothing twice.
void MapWnd::release_image() {
    if (m_image_dc) {
        SelectObject(m_image_dc, m_image_old);
        DeleteDC(m_image_dc);
        m_image_dc = nullptr;
    }
    if (m_image_bitmap) {
        DeleteObject(m_image_bitmap);
        m_image_bitmap = nullptr;
    }
}

// Hot keys and child windows are released while the parent's handle is still valid. The method
// also works on a window that was never fully created: missing children are skipped, and without a
// handle the result is FALSE.
BOOL MapWnd::DestroyWindow() {
    for (UINT vk : m_hot_keys)
        UnregisterHotKey(m_hWnd, int(vk));
    m_hot_keys.clear();
    for (CBitmapButton& b : m_buttons)
        if (b.GetSafeHwnd())
            b.DestroyWindow();
    for (CWnd* c : {static_cast<CWnd*>(&m_chooser), static_cast<CWnd*>(&m_chooser_ok),
                    static_cast<CWnd*>(&m_chooser_cancel)})
        if (c->GetSafeHwnd())
            c->DestroyWindow();
    m_chooser_open = false;
    // The rubber line goes with the window, undrawn.
    vertices.list.clear();
    vertices.drawn.clear();
    release_image();
    m_image.free();
    return m_hWnd ? CWnd::DestroyWindow() : FALSE;
}

// Shows or hides the free strip on the left while keeping the same ground point in the middle of
// the visible part. That point must be read before the margins change. With a client width of 860,
// a strip of 60 and a column of 33, the middle is column 60 + 767 / 2 = 443.
void MapWnd::set_left_strip(bool shown) {
    double X, Y;
    const int32_t W = m_client.right, H = m_client.bottom;
    m_view.screen_to_world(m_left_strip + (W - m_left_strip - m_column_width) / 2, H / 2, X, Y);
    m_left_strip = shown ? m_strip_shown : 0;
    // Makes the next whole_map fit the data again, since the free area now has another width.
    m_layout_changed = 1;
    m_view.set_margins(m_left_strip, m_column_width);
    m_view.set_centre(X, Y);
    m_column_left = W - m_column_width;
}

void MapWnd::set_strip_edge(int32_t right) {
    POINT origin{0, 0};
    // Finds where the map's own left edge lies in the parent, since right is measured there. If
    // the map starts at column 10, a right of 75 gives a strip 65 pixels wide.
    if (CWnd* parent = GetParent(); parent && m_hWnd)
        MapWindowPoints(parent, &origin, 1);
    m_strip_shown = std::clamp(right - int32_t(origin.x), 0, int32_t(m_client.right));
    // A hidden strip stays hidden; the new width is used when it is next shown.
    if (m_left_strip != 0)
        set_left_strip(true);
}

void MapWnd::set_column(bool shown) {
    double X, Y;
    const int32_t W = m_client.right, H = m_client.bottom;
    m_view.screen_to_world(m_left_strip + (W - m_left_strip - m_column_width) / 2, H / 2, X, Y);
    // The width must agree with the 33 pixels create_buttons uses.
    m_column_width = shown ? 33 : 0;
    m_layout_changed = 1;
    for (CBitmapButton& b : m_buttons)
        b.ShowWindow(shown ? SW_SHOW : SW_HIDE);
    m_view.set_margins(m_left_strip, m_column_width);
    m_view.set_centre(X, Y);
    m_column_left = W - m_column_width;
}

// Rebuilds the image from the bottom up: background colour, background picture, map, highlight,
// then the rubber line of vertex entry. The fill wipes everything drawn before, so whatever should
// survive has to be drawn again here. The window is only invalidated; the copy to the screen
// follows in OnPaint.
void MapWnd::redraw(bool no_culling) {
    if (!m_image_dc)
        return;
    olza::GdiObject<HBRUSH> brush(CreateSolidBrush(settings().background));
    FillRect(m_image_dc, &m_client, brush);
    m_view.no_culling = no_culling ? 1 : 0;
    if (m_painter.layers[kBackgroundLayer] > 0 && m_image.loaded())
        m_image.draw(m_image_dc, m_view);
    m_painter.draw_all(m_image_dc);
    // While the chooser is open, its current candidate is highlighted in place of the selection.
    if (!m_chooser_open) {
        if (!selection.empty())
            m_painter.draw_selection(m_image_dc, selection, true);
    } else if (pick.candidate != 0) {
        m_painter.draw_selection(m_image_dc, {pick.candidate}, true);
    }
    vertex_rebuild(m_image_dc);
    // The flag holds for this one pass; later drawing culls again.
    m_view.no_culling = 0;
    if (m_hWnd)
        Invalidate(TRUE);
}

bool MapWnd::data_extent(double& min_x, double& min_y, double& max_x, double& max_y) const {
    bool any = m_painter.data_extent(min_x, min_y, max_x, max_y);
    if (m_image.loaded()) {
        // Without map data the painter reports zeros. Merging those with the picture would stretch
        // the extent to the origin, so the picture's bounds are taken alone.
        if (!any) {
            min_x = m_image.min_x;
            min_y = m_image.min_y;
            max_x = m_image.max_x;
            max_y = m_image.max_y;
        } else {
            min_x = std::min(min_x, m_image.min_x);
            min_y = std::min(min_y, m_image.min_y);
            max_x = std::max(max_x, m_image.max_x);
            max_y = std::max(max_y, m_image.max_y);
        }
        any = true;
    }
    return any;
}

bool MapWnd::fit_to_data(int32_t top) {
    double min_x, min_y, max_x, max_y;
    if (!data_extent(min_x, min_y, max_x, max_y))
        return false;
    // The height is passed before the width, then the centre: an extent from (100, 200) to (300,
    // 260) gives 60, 200 and the centre (200, 230).
    m_view.fit_to_rect(max_y - min_y, max_x - min_x, (max_x + min_x) * 0.5, (max_y + min_y) * 0.5, top);
    return true;
}

void MapWnd::whole_map() {
    if (drawn_tables_changed() || temporaries.changed || m_image.changed || m_layout_changed) {
        // The change flags are cleared only after a successful fit. With no data they stay set,
        // control falls through to the home toggle, and the next call tries to fit again.
        if (fit_to_data()) {
            clear_drawn_tables_changed();
            temporaries.changed = false;
            m_image.changed = false;
            m_layout_changed = 0;
            redraw(true);
            return;
        }
    }
    bool home = m_view.toggle_home() == 1;
    redraw(home);
}

BOOL MapWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // The rubber rectangle is taken off before a command can change the view under it. Control 452
    // is the chooser list, whose notifications leave the rectangle alone.
    if (id != 452 && !touch.rect_erased)
        erase_rubber_rect();
    switch (id) {
    case 405:
        // The point index is frozen for this redraw alone and must be released before returning.
        m_points.frozen = true;
        redraw();
        m_points.frozen = false;
        return TRUE;
    case 409:
        whole_map();
        return TRUE;
    case 421:
        m_view.zoom_in(2.0);
        redraw();
        return TRUE;
    case 425:
        m_view.zoom_out(2.0);
        redraw();
        return TRUE;
    case 401:
        settings_dialog();
        return TRUE;
    case 413:
        toggle_pan();
        return TRUE;
    case 417:
        toggle_zoom_window();
        return TRUE;
    case 429:
        angle_dialog();
        return TRUE;
    case 437:
        chooser_accept();
        return TRUE;
    case 440:
        chooser_cancel();
        return TRUE;
    default:
        // Other notifications reach the message map from here, among them the chooser's selection
        // change.
        return CWnd::OnCommand(wParam, lParam);
    }
}

void MapWnd::centre_on_screen_point(int32_t x, int32_t y) {
    double X, Y;
    m_view.screen_to_world(x, y, X, Y);
    m_view.set_centre(X, Y);
    redraw();
}

// Handles keys before they are dispatched to whichever child has the focus; a key the map does not
// use goes on as usual.
BOOL MapWnd::PreTranslateMessage(MSG* pMsg) {
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_HOTKEY) && handle_key(UINT(pMsg->wParam)))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT MapWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HOTKEY && handle_key(UINT(wParam)))
        return 0;
    return CWnd::WindowProc(message, wParam, lParam);
}

// The checks run by priority. In zoom mode no key is taken. With the focus in the chooser, only
// Return and Escape are, so the list keeps its own keys. Otherwise Up and Down zoom, '5' shows the
// whole map and the other digits move the centre.
bool MapWnd::handle_key(UINT key) {
    if (touch.zoom_mode)
        return false;
    if (m_chooser_open && ::GetFocus() == m_chooser.GetSafeHwnd()) {
        if (key == VK_RETURN || key == VK_ESCAPE) {
            CBitmapButton& b = key == VK_RETURN ? m_chooser_ok : m_chooser_cancel;
            // Posted, not sent, so the chooser is accepted or cancelled after this key message has
            // been handled.
            PostMessage(WM_COMMAND, key == VK_RETURN ? 437 : 440, LPARAM(b.GetSafeHwnd()));
            return true;
        }
        return false;
    }
    switch (key) {
    case VK_UP:
        SendMessage(WM_COMMAND, 421, 0);
        return true;
    case VK_DOWN:
        SendMessage(WM_COMMAND, 425, 0);
        return true;
    case '5':
        SendMessage(WM_COMMAND, 409, 0);
        return true;
    default:
        break;
    }
    if (key < '1' || key > '9')
        return false;
    // Quarter points are taken within the free area between strip and column. With a client of 860
    // by 600, a strip of 60 and a column of 33, A is 767; key '7' gives n = 6, column 0, row 2, so
    // a = 191, b = 150 and the new centre is screen point (251, 150).
    const int32_t L = m_left_strip;
    const int32_t A = m_client.right - m_left_strip - m_column_width;
    const int32_t H = m_client.bottom;
    const int n = int(key - '1'); // keypad: 1 2 3 the bottom row, 7 8 9 the top one
    const int column = n % 3, row = n / 3;
    const int32_t a = column == 0 ? A / 4 : (column == 1 ? A / 2 : 3 * A / 4);
    const int32_t b = row == 0 ? 3 * H / 4 : (row == 1 ? H / 2 : H / 4);
    centre_on_screen_point(L + a, b);
    return true;
}

BOOL MapWnd::OnEraseBkgnd(CDC* pDC) {
    olza::GdiObject<HBRUSH> brush(CreateSolidBrush(settings().background));
    FillRect(pDC->m_hDC, &m_client, brush);
    // TRUE tells Windows the background is done, so it does not erase again.
    return TRUE;
}

void MapWnd::OnPaint() {
    CPaintDC dc(this);
    RECT box{};
    int kind = GetClipBox(dc.m_hDC, &box);
    // Nothing needs painting; dc still validates the window when it goes out of scope.
    if (kind == NULLREGION || kind == ERROR)
        return;
    BitBlt(dc.m_hDC, box.left, box.top, box.right - box.left, box.bottom - box.top, m_image_dc, box.left,
           box.top, SRCCOPY);
    // The copy took the XOR overlays off: they are drawn again from their state.
    if (!touch.rect_erased)
        draw_rubber_rect(dc.m_hDC);
    if (marker.drawn)
        draw_marker(dc.m_hDC);
    // The scale bar goes on the screen only, so each paint draws it anew over the copied image.
    draw_scale_bar(dc.m_hDC, m_client, m_view, settings().background);
    if (touch.measuring && touch.line_shown)
        draw_measuring_line(dc.m_hDC);
}

void MapWnd::redraw_element(int32_t id, bool erase) {
    // A point drawn afresh gets its screen position from the current view.
    on_screen_and_image([&](HDC dc, bool on_screen) { m_painter.draw_element(dc, id, erase, on_screen); });
}

void MapWnd::draw_segment(int32_t from_point, int32_t to_point, const MapPlyAttr& attrs) {
    // Id 0 means there is no previous point, so the first vertex has no edge to draw.
    if (from_point == 0)
        return;
    on_screen_and_image([&](HDC dc, bool) { m_painter.draw_edge(dc, from_point, to_point, attrs); });
}

void MapWnd::draw_figure_piece(const GenHeadRec& head, int32_t last_point, int32_t new_point) {
    on_screen_and_image([&](HDC dc, bool) { m_painter.draw_figure_piece(dc, head, last_point, new_point); });
}

void MapWnd::point_changed(int32_t id) {
    MapPntRec rec;
    // If the point cannot be read, its index entry stays as it was.
    if (MapdbPnt_Get(id, &rec) == 0)
        m_points.put(id, rec);
}

// Collects what the saved map file keeps: label kind, sizes and layers, but not the background
// colour.
MapFileSettings MapWnd::display_settings() const {
    const MapDisplaySettings& s = settings();
    MapFileSettings out;
    out.label_kind = s.label_kind;
    out.text_size = s.text_size;
    out.mark_size = s.mark_size;
    out.fixed_size = s.fixed;
    std::copy(std::begin(m_painter.layers), std::end(m_painter.layers), out.layers);
    return out;
}

void MapWnd::set_display_settings(const MapFileSettings& in) {
    // Starting from the current settings keeps the background colour, which the file's settings do
    // not carry. The caller redraws.
    MapDisplaySettings s = settings();
    s.label_kind = in.label_kind;
    s.text_size = in.text_size;
    s.mark_size = in.mark_size;
    s.fixed = in.fixed_size;
    m_painter.set_settings(s);
    std::copy(std::begin(in.layers), std::end(in.layers), m_painter.layers);
}

bool MapWnd::background_image(MapImagePlacement& image) const {
    if (!m_image.loaded())
        return false;
    image = {m_image.placement(), m_image.path()};
    return true;
}

// The view turns to the rotation reported by the load, and only if the load succeeded; after a
// failure the view's angle is untouched.
int32_t MapWnd::place_background_image(const MapImagePlacement& image) {
    int32_t rotation = 0;
    if (!m_image.load(image.path, image, rotation))
        return -1;
    m_view.set_rotation(rotation);
    return 0;
}

void MapWnd::map_loaded() {
    // The index must be rebuilt first, because the redraw takes its points from it.
    m_points.build_from_store();
    redraw();
}

void MapWnd::background_cleared() {
    m_image.free();
    // Takes back the rotation that placing the picture gave the view.
    m_view.set_rotation(0);
}

} // namespace geopane
