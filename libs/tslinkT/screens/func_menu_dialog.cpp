/*
 * Runs a modal menu that ends with an action code for the caller to read. Opening it takes a
 * snapshot of the inputs into cells, and painting and hit testing then work from those cells and
 * the stored rectangles. A stylus press loads the tap action, a timer may replace it with the
 * long-press action, and only lifting the stylus inside the same button closes the menu. Hidden
 * keys are caught before normal dispatch and can close it without a button.
 */
#include "libs/tslinkT/screens/func_menu_dialog.h"

#include "libs/tslinkT/core/library_module.h"
#include "libs/tslinkT/core/ts_core.h"
#include "libs/tslinkT/screens/settings_screens_resource.h"

#include "platform/core/constants.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/user/beep.h"
#include "platform/user/user.h"

#include <algorithm>
#include <iterator>

extern "C" int TSLINKGetStatus(int item);

namespace {

constexpr UINT_PTR kLongPressTimer = 1;
constexpr UINT kLongPressMs = 500;
constexpr int kMenuSound = 894;
// Raster operation destination AND (source OR pattern): white stays, black takes the pattern.
constexpr DWORD kGreyCaptionRop = 0x00A803A9;

// A button's picture: its caption in black on white, one line per blank-separated word.
olza::GdiObject<HBITMAP> make_picture(HDC dc, const FuncMenuPicture& p) {
    // Made from the window's DC, not from mem: a new memory DC holds a monochrome bitmap, and one
    // compatible with it would be monochrome too.
    olza::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc, p.width, p.height));
    olza::UniqueDc mem(CreateCompatibleDC(dc));
    olza::DcSelect use(mem.get(), bitmap.get());
    RECT all{0, 0, p.width, p.height};
    FillRect(mem.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    std::u16string text(p.caption);
    // Each blank becomes a line break, so a caption with two blanks takes three lines. At a text
    // height of 12 that is 36 pixels, and in a 69-pixel picture the text starts at (69 - 36) / 2 =
    // 16.
    std::replace(text.begin(), text.end(), u' ', u'\n');
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), u'\n')) + 1;
    SetBkMode(mem.get(), TRANSPARENT);
    SetTextColor(mem.get(), RGB(0, 0, 0));
    olza::DcSelect font(mem.get(), GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(mem.get(), &tm);
    const int height = lines * tm.tmHeight;
    RECT box{2, std::max(0, (p.height - height) / 2), p.width - 2, p.height};
    DrawText(mem.get(), text.c_str(), -1, &box, DT_CENTER | DT_NOCLIP);
    return bitmap;
}

// Tests by opening, so a file that is missing or can't be opened for reading gives false.
bool can_read(const std::u16string& path) {
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

} // namespace

FuncMenuDialog::FuncMenuDialog() : TsDialog(IDD_FUNC_MENU) {}

// Clears what the last run left but keeps m_page, so the menu reopens on the same page. The cells
// are worked out once here; changing the public inputs while the menu is open has no effect until
// the next run.
BOOL FuncMenuDialog::OnInitDialog() {
    TsDialog::OnInitDialog();
    m_pressed = -1;
    m_action = 0;
    m_hidden_keys = 0;
    m_pushed_face = false;
    FuncMenuInputs in;
    in.reflector = reflector;
    in.laser = laser;
    in.guide = guide;
    in.tracking = tracking;
    in.commands_released = commands_released;
    in.foresight_set = foresight_set;
    in.link_kind = TSLINKGetStatus(0);
    in.cap1 = TSLINKGetStatus(2);
    in.cap2 = TSLINKGetStatus(3);
    in.aim_method = TSLINKGetStatus(7);
    m_cells = FuncMenuCells(in);
    HDC dc = ::GetDC(m_hWnd);
    for (int k = 0; k < kFuncMenuButtons; ++k)
        for (int v = 0; v < kFuncMenuPictures; ++v) {
            const FuncMenuPicture& p = FuncMenuPictures(k)[static_cast<size_t>(v)];
            // The pictures depend only on the constant table, so they are made on the first
            // opening and kept for later ones.
            if (p.id && !m_pictures[static_cast<size_t>(k)][static_cast<size_t>(v)])
                m_pictures[static_cast<size_t>(k)][static_cast<size_t>(v)] = make_picture(dc, p);
        }
    ::ReleaseDC(m_hWnd, dc);
    FinishInit(false);
    layout();
    ::SetFocus(m_hWnd);
    // FALSE tells the dialog manager that the focus has been set here, so it doesn't move it to a
    // control.
    return FALSE;
}

// Fills the rectangles of both pages. Buttons k and k + 12 share the same place, which is why
// drawing and hit testing must stay within the current page's twelve.
void FuncMenuDialog::layout() {
    RECT c{};
    ::GetClientRect(m_hWnd, &c);
    for (int k = 0; k < kFuncMenuButtons; ++k) {
        const FuncMenuRect r = FuncMenuCellRect(k, c.left, c.top, c.right, c.bottom);
        m_rects[static_cast<size_t>(k)] = RECT{r.left, r.top, r.right, r.bottom};
    }
}

RECT FuncMenuDialog::CellRect(int k) const {
    return m_rects.at(static_cast<size_t>(k));
}

// Dropping the pressed button makes a stylus that is still down harmless: neither the timer nor
// the lift acts while m_pressed is -1.
void FuncMenuDialog::SwitchPage() {
    PlayLibrarySound(kMenuSound);
    m_page = m_page >= 1 ? 0 : m_page + 1;
    m_pressed = -1;
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Right and bottom edges are outside, as usual for a RECT. The one-pixel gaps between cells belong
// to no button.
bool FuncMenuDialog::inside(int k, POINT p) const {
    const RECT& r = m_rects[static_cast<size_t>(k)];
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

int FuncMenuDialog::button_at(POINT p) const {
    for (int k = m_page * 12; k < m_page * 12 + 12; ++k)
        if (inside(k, p))
            return k;
    return -1;
}

void FuncMenuDialog::draw_button(HDC dc, int k, bool pushed) {
    RECT frame = m_rects[static_cast<size_t>(k)];
    DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    const FuncMenuCell& cell = m_cells[static_cast<size_t>(k)];
    if (!cell.enabled) {
        RECT inner{frame.left + 2, frame.top + 2, frame.right - 2, frame.bottom - 2};
        olza::GdiObject<HBRUSH> grey(CreateSolidBrush(0xC0C0C0));
        FillRect(dc, &inner, grey.get());
    }
    const int shift = pushed ? 1 : 0;
    // Keeps the index inside the six picture slots whatever the cell holds.
    const size_t variant = static_cast<size_t>(std::clamp(cell.variant, 0, kFuncMenuPictures - 1));
    const FuncMenuPicture& p = FuncMenuPictures(k)[variant];
    const HBITMAP bitmap = m_pictures[static_cast<size_t>(k)][variant].get();
    // A cell with action 0 gets a bare face without a caption, such as button 21 when autofocus is
    // missing.
    if (cell.action != 0 && bitmap) {
        olza::UniqueDc mem(CreateCompatibleDC(dc));
        olza::DcSelect use(mem.get(), bitmap);
        // Centres the picture and moves it one pixel when pushed. For a frame from 2 to 81 and a
        // width of 63, x is 10, or 11 while pushed.
        const int x = (frame.left + frame.right - p.width) / 2 + shift;
        const int y = (frame.top + frame.bottom - p.height) / 2 + shift;
        if (cell.enabled) {
            // With SRCAND the picture's white leaves the button face as it is and only the black
            // caption shows.
            BitBlt(dc, x, y, p.width, p.height, mem.get(), 0, 0, SRCAND);
        } else {
            // The greyed inside is the face's own grey: the caption is drawn grey instead of
            // black (destination AND (picture OR grey)), so the cell shows that it is off.
            olza::GdiObject<HBRUSH> caption(CreateSolidBrush(0x808080));
            olza::DcSelect use_caption(dc, caption.get());
            BitBlt(dc, x, y, p.width, p.height, mem.get(), 0, 0, kGreyCaptionRop);
        }
    }
    // A small blue triangle in the top right corner marks a button that has a long press.
    if (cell.long_action != 0) {
        const POINT corner[3] = {{frame.right - 3, frame.top + 1},
                                 {frame.right - 3, frame.top + 5},
                                 {frame.right - 7, frame.top + 1}};
        olza::GdiObject<HBRUSH> blue(CreateSolidBrush(RGB(0, 0, 255)));
        olza::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, RGB(0, 0, 255)));
        olza::DcSelect use_brush(dc, blue.get());
        olza::DcSelect use_pen(dc, pen.get());
        Polygon(dc, corner, 3);
    }
}

void FuncMenuDialog::paint(HDC dc) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // Draws the whole page off screen and copies it in one step. Together with the suppressed
    // background erase this avoids flicker.
    olza::UniqueDc mem(CreateCompatibleDC(dc));
    olza::GdiObject<HBITMAP> canvas(CreateCompatibleBitmap(dc, client.right, client.bottom));
    olza::DcSelect use_canvas(mem.get(), canvas.get());
    olza::GdiObject<HBRUSH> background(CreateSolidBrush(0xE6FFE6));
    FillRect(mem.get(), &client, background.get());
    for (int k = m_page * 12; k < m_page * 12 + 12; ++k)
        draw_button(mem.get(), k, k == m_pressed && m_pushed_face);
    BitBlt(dc, 0, 0, client.right, client.bottom, mem.get(), 0, 0, SRCCOPY);
}

// The capture is taken before the hit test, so moves and the lift arrive here even when the stylus
// leaves the window; stylus_up() releases it. A disabled button only beeps and leaves m_pressed
// unset.
void FuncMenuDialog::stylus_down(POINT p) {
    m_point = p;
    ::SetCapture(m_hWnd);
    const int k = button_at(p);
    if (k < 0)
        return;
    if (!m_cells[static_cast<size_t>(k)].enabled) {
        MessageBeep(0xFFFFFFFF);
        return;
    }
    m_pressed = k;
    // The tap action is the default; long_press() overwrites it if the stylus stays long enough.
    m_action = m_cells[static_cast<size_t>(k)].action;
    m_pushed_face = true;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    if (m_cells[static_cast<size_t>(k)].long_action != 0)
        ::SetTimer(m_hWnd, kLongPressTimer, kLongPressMs, nullptr);
}

// Sliding off raises the face and sliding back pushes it again, but the pressed button stays the
// same. The window is redrawn only when that state changes.
void FuncMenuDialog::stylus_move(POINT p) {
    m_point = p;
    if (m_pressed < 0)
        return;
    const bool in = inside(m_pressed, p);
    if (in != m_pushed_face) {
        m_pushed_face = in;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
}

// A window timer repeats, so it is stopped at once to fire only once per press. The menu stays
// open; the sound tells the user that lifting the stylus now gives the long-press action. If the
// stylus is outside the button at that moment, the tap action remains.
void FuncMenuDialog::long_press() {
    ::KillTimer(m_hWnd, kLongPressTimer);
    if (m_pressed >= 0 && inside(m_pressed, m_point)) {
        m_action = m_cells[static_cast<size_t>(m_pressed)].long_action;
        PlayLibrarySound(kMenuSound);
    }
}

void FuncMenuDialog::stylus_up(POINT p) {
    m_point = p;
    ::KillTimer(m_hWnd, kLongPressTimer);
    ::ReleaseCapture();
    // A lift outside the button, or on a button with action 0, cancels the press and keeps the
    // menu open.
    if (m_pressed >= 0 && m_action != 0 && inside(m_pressed, p)) {
        EndDialog(IDOK);
        return;
    }
    m_pressed = -1;
    m_pushed_face = false;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void FuncMenuDialog::end_with(int action) {
    PlayLibrarySound(kMenuSound);
    m_action = action;
    EndDialog(IDOK);
}

// Returns true for each key it handles, even if nothing could be started, so that the key goes no
// further. Digit keys have virtual-key codes equal to their characters.
bool FuncMenuDialog::hidden_key(UINT vk) {
    if (vk == VK_BACK) {
        // Button 22 carries the same action 35, so the key follows that button's enabled state.
        if (m_cells[22].enabled)
            end_with(35);
        return true;
    }
    if (vk == kFuncMenuScriptKey || vk == kFuncMenuTimedScriptKey) {
        if (can_read(script_path))
            end_with(vk == kFuncMenuScriptKey ? 37 : 38);
        return true;
    }
    const auto* keys = std::begin(kFuncMenuSearchRunKeys);
    const auto* found = std::find(keys, std::end(kFuncMenuSearchRunKeys), vk);
    if (found == std::end(kFuncMenuSearchRunKeys))
        return false;
    // One bit per key in array order: '7' is the third entry and sets bit 2, 0x04. The bits last
    // until the menu is opened again, so the keys may come in any order and needn't be held
    // together. A repeated key is silent.
    const uint8_t bit = static_cast<uint8_t>(1u << (found - keys));
    if (!(m_hidden_keys & bit)) {
        m_hidden_keys = static_cast<uint8_t>(m_hidden_keys | bit);
        PlayLibrarySound(kMenuSound);
    }
    // All four bits are set. The menu ends directly, not through end_with(), because the last new
    // key has already played the sound.
    if (m_hidden_keys == 0x0F) {
        m_action = 36;
        EndDialog(IDOK);
    }
    return true;
}

BOOL FuncMenuDialog::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && hidden_key(static_cast<UINT>(pMsg->wParam)))
        return TRUE;
    return TsDialog::PreTranslateMessage(pMsg);
}

LRESULT FuncMenuDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The casts to short keep the sign: under capture a point left of or above the window is
    // negative, for example 0xFFFB is -5. The value has meaning only for the mouse messages.
    const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        paint(dc);
        ::EndPaint(m_hWnd, &ps);
        RedrawInputModeLabel();
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the erase as done, since paint() covers the whole client area.
        return 1;
    case WM_SIZE:
        layout();
        break;
    case WM_LBUTTONDOWN:
        stylus_down(p);
        return 0;
    case WM_MOUSEMOVE:
        stylus_move(p);
        return 0;
    case WM_LBUTTONUP:
        stylus_up(p);
        return 0;
    case WM_TIMER:
        if (wParam == kLongPressTimer) {
            long_press();
            return 0;
        }
        break;
    default:
        break;
    }
    return TsDialog::WindowProc(message, wParam, lParam);
}
