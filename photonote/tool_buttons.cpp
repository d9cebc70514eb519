/*
 * Paints owner-drawn tool buttons and lets clicks change the memo library's settings. DrawItem
 * draws the frame and bevel, then calls the virtual DrawFace, where a derived class paints its
 * content. A click on a setting button goes through choose, which runs a library chooser, stores
 * the result with the matching setter and repaints that button. The faces read the settings from
 * the library at paint time, so a changed setting shows only once the button is invalidated.
 */
#include "photonote/tool_buttons.h"

#include "photonote/memo_box.h"
#include "photonote/memo_library.h"
#include "photonote/resource.h"

#include "platform/core/constants.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/text.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/user.h"

#include <algorithm>

using memotool::call;
using memotool::kFaceColour;
using memotool::memo_library;

namespace {

void fill(HDC dc, const RECT& r, COLORREF colour) {
    olza::GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    FillRect(dc, &r, brush);
}

// One-pixel rectangle: left and top in the first colour, right and bottom in the second.
void edge(HDC dc, const RECT& r, COLORREF top_left, COLORREF bottom_right) {
    // FillRect leaves out the right and bottom edges, hence the + 1 and - 1 for strips one pixel
    // thick. The second colour is painted last and wins the shared corners: for {0, 0, 10, 8} the
    // pixels (9, 0) and (0, 7) get bottom_right.
    const RECT top{r.left, r.top, r.right, r.top + 1}, left{r.left, r.top, r.left + 1, r.bottom};
    const RECT bottom{r.left, r.bottom - 1, r.right, r.bottom}, right{r.right - 1, r.top, r.right, r.bottom};
    fill(dc, top, top_left);
    fill(dc, left, top_left);
    fill(dc, bottom, bottom_right);
    fill(dc, right, bottom_right);
}

RECT inset(const RECT& r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
}

COLORREF current_colour() {
    const auto& lib = memo_library();
    return static_cast<COLORREF>(call(lib.GetRGB, 0, call(lib.GetColor, 0)));
}

// The bold Gothic of the stamp faces, `height` pixels high, centred on one line.
void draw_label(HDC dc, const RECT& r, const std::u16string& text, COLORREF colour) {
    // The positive height asks for a character cell as high as the rectangle. The font is declared
    // before the selection, so it is destroyed after it; GDI does not delete a font still selected
    // into a device context.
    olza::GdiObject<HFONT> font(
        CreateFont(r.bottom - r.top, 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 6, 32, u"MS Gothic"));
    olza::DcSelect f(dc, font);
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    RECT box = r;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

} // namespace

IMPLEMENT_DYNAMIC(CToolButtonBase, CButton)

void CToolButtonBase::PreSubclassWindow() {
    // Without this style the parent gets no WM_DRAWITEM and DrawItem never runs. The bits are only
    // added, so the control should start as a push button: type 0 or 1 combined with 0xB gives
    // 0xB.
    ModifyStyle(0, BS_OWNERDRAW);
    CButton::PreSubclassWindow();
}

// The second press of a quick pair arrives as a double click; sending it on as a button-down makes
// rapid clicking press the button each time.
BOOL CToolButtonBase::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_LBUTTONDBLCLK)
        return static_cast<BOOL>(SendMessage(WM_LBUTTONDOWN, msg->wParam, msg->lParam));
    return FALSE;
}

// No background erase is needed, as DrawItem covers the whole rectangle; erasing first would only
// flicker.
void CToolButtonBase::Redraw() {
    Invalidate(FALSE);
}

void CToolButtonBase::DrawFace(HDC dc, UINT, const RECT& face) {
    fill(dc, face, kFaceColour);
}

// Only the left and top move, so centred content shifts by half the offset: with sx(2) = 2, a face
// from 0 to 20 becomes 2 to 20 and its centre goes from 10 to 11. The strip given up is outside
// the result, so callers fill the whole face first.
RECT CToolButtonBase::pressed_face(UINT state, const RECT& face) const {
    RECT r = face;
    if (state & ODS_SELECTED) {
        r.left += m_dpi.sx(2);
        r.top += m_dpi.sy(2);
    }
    return r;
}

void CToolButtonBase::DrawItem(LPDRAWITEMSTRUCT item) {
    HDC dc = item->hDC;
    RECT r = item->rcItem;
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    r = inset(r, 1, 1);
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    // Outer ring first, then inner. Pressing swaps light and dark, which makes the button look
    // sunken.
    const COLORREF passes[2][2] = {
        {pressed ? RGB(115, 109, 99) : RGB(255, 255, 255), pressed ? RGB(255, 255, 255) : RGB(115, 109, 99)},
        {pressed ? RGB(63, 60, 54) : RGB(255, 255, 255), pressed ? RGB(255, 255, 255) : RGB(173, 170, 156)},
    };
    // The vertical scale serves all four sides, keeping the bevel evenly thick. With lines = 1 the
    // frame and two rings take 3 pixels a side, so a 40 by 30 button leaves a 34 by 24 face.
    const int lines = m_dpi.sy(1);
    for (const auto& pass : passes)
        for (int i = 0; i < lines; ++i) {
            edge(dc, r, pass[0], pass[1]);
            r = inset(r, 1, 1);
        }
    DrawFace(dc, item->itemState, r);
    // Drawn after DrawFace, which would otherwise paint over it. DrawFocusRect inverts pixels, so
    // it relies on the face having just been refilled.
    if (item->itemState & ODS_FOCUS) {
        RECT focus = inset(r, m_dpi.sx(1), m_dpi.sy(1));
        DrawFocusRect(dc, &focus);
    }
}

// Returns the chosen value, or a negative one when nothing was chosen; then neither the setter nor
// the redraw runs. Zero is a valid choice. The chooser gets screen coordinates: a button with left
// 100 and bottom 60 passes 96 and 60 when sx(4) is 4.
int CToolButtonBase::choose(int (*chooser)(int, int, int, int), int (*setter)(int)) {
    RECT r{};
    GetWindowRect(&r);
    const int s4 = m_dpi.sx(4);
    const int value = call(chooser, -1, 3, static_cast<int>(r.left) - s4, static_cast<int>(r.bottom), s4);
    if (value < 0)
        return value;
    call(setter, -1, value);
    Redraw();
    return value;
}

// Colour: the whole face in the current colour; a choice redraws every option button.
IMPLEMENT_DYNAMIC(CColorButton, CToolButtonBase)
BEGIN_MESSAGE_MAP(CColorButton, CToolButtonBase)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

void CColorButton::DrawFace(HDC dc, UINT, const RECT& face) {
    fill(dc, face, current_colour());
}

void CColorButton::OnClicked() {
    const int colour = choose(memo_library().DspColorWnd, memo_library().SetColor);
    // By now choose has stored the colour, so whatever the parent repaints in response already
    // reads the new one. The line and date stamp faces use it too.
    if (colour >= 0)
        GetParent()->SendMessage(WM_APP + 1, static_cast<WPARAM>(colour), 0);
}

// Line: a horizontal line of the current width and colour.
IMPLEMENT_DYNAMIC(CLineButton, CToolButtonBase)
BEGIN_MESSAGE_MAP(CLineButton, CToolButtonBase)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

void CLineButton::DrawFace(HDC dc, UINT state, const RECT& whole) {
    fill(dc, whole, kFaceColour);
    const RECT face = pressed_face(state, whole);
    // An eighth of the face, but at least sx(4): with sx(4) = 4, a face 64 wide gets a margin of
    // 8, and one 24 wide gets 4 instead of 3.
    const int m = std::max((face.right - face.left) / 8, m_dpi.sx(4));
    const int width = memotool::scale_by(call(memo_library().GetWidth, 1), m_dpi.x);
    olza::GdiObject<HPEN> pen(CreatePen(PS_SOLID, width, current_colour()));
    olza::DcSelect p(dc, pen);
    const int middle = (face.top + face.bottom) / 2;
    MoveToEx(dc, face.left + m, middle, nullptr);
    LineTo(dc, face.right - m, middle);
}

void CLineButton::OnClicked() {
    choose(memo_library().DspWidthWnd, memo_library().SetWidth);
}

// Eraser: a black square of side 2 × eraser size, centred.
IMPLEMENT_DYNAMIC(CEraseButton, CToolButtonBase)
BEGIN_MESSAGE_MAP(CEraseButton, CToolButtonBase)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

void CEraseButton::DrawFace(HDC dc, UINT state, const RECT& whole) {
    fill(dc, whole, kFaceColour);
    const RECT face = pressed_face(state, whole);
    // Doubling after scaling keeps the side even, so side / 2 is exact: a scaled size of 5 gives
    // 10, and around cx = 20 the square runs from 15 to 25. A negative size leaves the plain face.
    const int side = 2 * memotool::scale_by(call(memo_library().GetEraseSize, -1), m_dpi.y);
    if (side < 0)
        return;
    const int cx = (face.left + face.right) / 2, cy = (face.top + face.bottom) / 2;
    const RECT square{cx - side / 2, cy - side / 2, cx - side / 2 + side, cy - side / 2 + side};
    FillRect(dc, &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void CEraseButton::OnClicked() {
    choose(memo_library().DspEraseSizeWnd, memo_library().SetEraseSize);
}

// Stamp: "日" for the date stamp, else the library's preview, in a centred square.
IMPLEMENT_DYNAMIC(CStampButton, CToolButtonBase)
BEGIN_MESSAGE_MAP(CStampButton, CToolButtonBase)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

void CStampButton::DrawFace(HDC dc, UINT state, const RECT& whole) {
    fill(dc, whole, kFaceColour);
    const int stamp = call(memo_library().GetStamp, -1);
    if (stamp < 0)
        return;
    const RECT face = pressed_face(state, whole);
    // The shorter dimension less a margin at both ends: a 30 by 22 face with sy(1) = 1 gives a
    // side of 20, placed 5 from the left and 1 from the top. A face too small for that stays
    // blank.
    const int side = std::min(face.right - face.left, face.bottom - face.top) - 2 * m_dpi.sy(1);
    if (side <= 0)
        return;
    const int x = (face.left + face.right - side) / 2, y = (face.top + face.bottom - side) / 2;
    const RECT square{x, y, x + side, y + side};
    if (stamp == 0)
        draw_label(dc, square, memotool::memo_string(IDS_STAMP_DATE), current_colour());
    else
        call(memo_library().DrawStamp, -1, dc, &square, stamp, -1, m_dpi.sx(2));
}

void CStampButton::OnClicked() {
    choose(memo_library().DspStampWnd, memo_library().SetStamp);
}

// Stamp size: "小", "中" or "大".
IMPLEMENT_DYNAMIC(CStampSizeButton, CToolButtonBase)
BEGIN_MESSAGE_MAP(CStampSizeButton, CToolButtonBase)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

void CStampSizeButton::DrawFace(HDC dc, UINT state, const RECT& whole) {
    fill(dc, whole, kFaceColour);
    const int size = call(memo_library().GetStampSize, -1);
    if (size < 0)
        return;
    // The label's font is as high as its rectangle, so this inset keeps the character off the
    // bevel.
    const RECT face = inset(pressed_face(state, whole), m_dpi.sx(1), m_dpi.sy(1));
    // Any size other than 0 or 1 shows as large; negative ones have already returned.
    const UINT id = size == 0 ? IDS_STAMP_SMALL : size == 1 ? IDS_STAMP_MIDDLE : IDS_STAMP_LARGE;
    draw_label(dc, face, memotool::memo_string(id), RGB(0, 0, 0));
}

void CStampSizeButton::OnClicked() {
    choose(memo_library().DspStampSizeWnd, memo_library().SetStampSize);
}

// Clear: its caption; asks first, No being the default.
IMPLEMENT_DYNAMIC(CClearButton, CToolButtonBase)
BEGIN_MESSAGE_MAP(CClearButton, CToolButtonBase)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

void CClearButton::DrawFace(HDC dc, UINT state, const RECT& whole) {
    fill(dc, whole, kFaceColour);
    RECT face = pressed_face(state, whole);
    // Room for 63 characters and the terminator; longer captions are cut. DrawText is given -1 and
    // needs that terminator, which the zeroed buffer supplies even if no text is read.
    WCHAR text[64] = {};
    ::GetWindowText(m_hWnd, text, 64);
    // In the button's own font, as the system hands an owner-drawn button its device context.
    olza::DcSelect f(dc, reinterpret_cast<HGDIOBJ>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawText(dc, text, -1, &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Does not use choose: there is no value to pick, and this face depends on no library setting, so
// it needs no redraw. Any answer but Yes leaves the memo untouched.
void CClearButton::OnClicked() {
    if (memotool::ShowMemoBox(IDS_CLEAR_ALL, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES)
        call(memo_library().Clear, -1);
}
