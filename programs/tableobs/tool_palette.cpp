/*
 * Builds pop-up grids of owner-drawn buttons and passes their presses on to the owner window. The
 * base class lays out the grid from a PaletteShape, numbering the buttons row by row, and that
 * index links a button's command id, label, picture or colour. Painting runs from OnDrawItem
 * through an off-screen bitmap to the derived class's DrawButton. A palette has to be created
 * before Open is called, because OnInitDialog works out the limits that Open clamps to.
 */
#include "programs/tableobs/tool_palette.h"

#include "programs/tableobs/pen_colours.h"
#include "programs/tableobs/tableobs_resource.h"

#include "libs/formkit/draw_helpers.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/gdi/draw.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"

#include <algorithm>

namespace olza::tableobs {
namespace {

// Draws into an off-screen bitmap of the button's size and copies it at the end.
class OffScreen {
public:
    // Members are initialised in the order they are declared, so the sizes and m_dc must stay
    // declared before m_bitmap and m_old. The bitmap is made compatible with the target because a
    // new memory DC holds a monochrome one, which would lose the colours.
    OffScreen(HDC target, const RECT& r)
        : m_target(target), m_rect(r), m_width(r.right - r.left), m_height(r.bottom - r.top),
          m_dc(CreateCompatibleDC(target)), m_bitmap(CreateCompatibleBitmap(target, m_width, m_height)),
          m_old(SelectObject(m_dc, m_bitmap)) {}
    // The copy needs the bitmap still selected, and the bitmap can be deleted only once the old
    // one is back in the DC.
    ~OffScreen() {
        BitBlt(m_target, m_rect.left, m_rect.top, m_width, m_height, m_dc, 0, 0, SRCCOPY);
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    // A copy would blit a second time and free the same handles twice.
    OffScreen(const OffScreen&) = delete;
    OffScreen& operator=(const OffScreen&) = delete;
    HDC dc() const { return m_dc; }
    // Starts at 0, 0 whatever the button's place in the target; the destructor adds the offset.
    RECT rect() const { return {0, 0, m_width, m_height}; }

private:
    HDC m_target;
    RECT m_rect;
    int m_width, m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

void fill(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

} // namespace

BEGIN_MESSAGE_MAP(ToolPalette, TDialog)
ON_WM_ACTIVATE()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

ToolPalette::ToolPalette(UINT templateId, const PaletteShape& shape, CWnd* owner)
    : TDialog(templateId, owner), m_shape(shape), m_owner(owner) {}

BOOL ToolPalette::OnInitDialog() {
    TDialog::OnInitDialog();
    // The client area of the table's size, the border around it.
    int width = m_shape.clientWidth, height = m_shape.clientHeight;
    // SetWindowPos takes the outer size, so a border on both sides is added to keep the client
    // area at the size the grid fills.
    if ((GetStyle() & WS_BORDER) != 0) {
        width += 2 * GetSystemMetrics(SM_CXBORDER);
        height += 2 * GetSystemMetrics(SM_CYBORDER);
    }
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // The furthest top left corner at which the whole window still fits: a work area ending at
    // 1920 and a width of 248 give 1672. It is negative if the window is larger than the work
    // area.
    m_greatest = {work.right - width, work.bottom - height};

    // Zeroed first, so that a dialog without a font of its own still gives a usable LOGFONT.
    LOGFONT lf{};
    if (CFont* font = GetFont())
        font->GetLogFont(&lf);
    lf.lfHeight = 12;
    lf.lfWeight = m_shape.bold ? 700 : lf.lfWeight;
    m_font.CreateFontIndirect(&lf);

    for (int row = 0; row < m_shape.rows; ++row)
        for (int column = 0; column < m_shape.columns; ++column) {
            // With 4 columns, row 2 and column 1 give index 9, which is id 1012 when firstId is
            // 1003. Label and Enabled are virtual, so the buttons are made here and not in the
            // constructor, where the derived versions can't be reached yet.
            const int index = row * m_shape.columns + column;
            const int id = m_shape.firstId + index;
            HWND button = ::CreateWindowEx(
                0, u"BUTTON", Label(index).c_str(), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP,
                column * m_shape.buttonWidth, row * m_shape.buttonHeight, m_shape.buttonWidth,
                m_shape.buttonHeight, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                nullptr);
            ::SendMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.m_hObject), 0);
            ::EnableWindow(button, Enabled(index) ? TRUE : FALSE);
        }
    return TRUE;
}

void ToolPalette::Open(int x, int y) {
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
    // its bounds are reversed. An oversized window therefore opens at 0.
    x = std::clamp(x, 0, std::max(0, static_cast<int>(m_greatest.x)));
    y = std::clamp(y, 0, std::max(0, static_cast<int>(m_greatest.y)));
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(SW_SHOW);
    // The window has to be active first for a later loss of activation to reach OnActivate and
    // hide it.
    SetActiveWindow();
}

void ToolPalette::OnActivate(UINT state, CWnd*, BOOL) {
    if (state == WA_INACTIVE)
        ShowWindow(SW_HIDE);
}

// Ids outside the grid go to the base class. The press is posted, not sent, so the owner handles
// it after this window has hidden and this handler has returned.
BOOL ToolPalette::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int count = m_shape.columns * m_shape.rows;
    if (id < m_shape.firstId || id >= m_shape.firstId + count)
        return TDialog::OnCommand(wParam, lParam);
    ::PostMessage(m_owner->GetSafeHwnd(), WM_COMMAND, wParam, lParam);
    ShowWindow(SW_HIDE);
    return TRUE;
}

void ToolPalette::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    const int index = id - m_shape.firstId;
    if (item == nullptr || index < 0 || index >= m_shape.columns * m_shape.rows)
        return;
    // Reaches the screen when it goes out of scope, so the focus rectangle below is part of the
    // same copy and nothing flickers.
    OffScreen off(item->hDC, item->rcItem);
    const RECT r = off.rect();
    DrawButton(off.dc(), r, index, (item->itemState & ODS_SELECTED) != 0);
    if ((item->itemState & ODS_FOCUS) != 0) {
        RECT focus{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
        DrawFocusRect(off.dc(), &focus);
    }
}

// DT_SINGLELINE is added for all callers because DT_VCENTER has no effect without it.
void ToolPalette::DrawCentred(HDC dc, RECT r, int index, COLORREF face, COLORREF text, UINT align) {
    fill(dc, r, face);
    HGDIOBJ old = SelectObject(dc, m_font.m_hObject);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, text);
    const std::u16string label = Label(index);
    DrawText(dc, label.c_str(), -1, &r, align | DT_SINGLELINE);
    SelectObject(dc, old);
}

PicturePalette::PicturePalette(UINT templateId, const PaletteShape& shape, UINT bitmapId,
                               std::vector<std::u16string> labels, CWnd* owner)
    : ToolPalette(templateId, shape, owner), m_bitmapId(bitmapId), m_labels(std::move(labels)) {}

BOOL PicturePalette::OnInitDialog() {
    // Pictures are 58 wide, the 62 of a button less 2 at each side. The strip is loaded before the
    // base class creates the buttons that draw from it.
    m_images.Create(m_bitmapId, 58, 0, kPaletteFace);
    return ToolPalette::OnInitDialog();
}

void PicturePalette::DrawButton(HDC dc, const RECT& r, int index, bool pressed) {
    RECT frame = r;
    DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    const RECT inside{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    fill(dc, inside, kPaletteFace);
    RECT content{r.left + 2, r.top, r.right - 2, r.bottom - 3};
    // Moves picture and label together by one pixel down and right, so the button looks pushed in.
    if (pressed)
        content = {content.left + 1, content.top + 1, content.right + 1, content.bottom + 1};
    formkit::DrawImageListItem(m_images.GetSafeHandle(), index, dc, content.left, content.top,
                               ILD_TRANSPARENT);
    // There must be a label for each button, as the index isn't checked against the vector. An
    // empty one leaves the picture alone, on a button that Enabled has disabled.
    if (!m_labels[static_cast<size_t>(index)].empty()) {
        HGDIOBJ old = SelectObject(dc, LabelFont().m_hObject);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        DrawText(dc, m_labels[static_cast<size_t>(index)].c_str(), -1, &content,
                 DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
        SelectObject(dc, old);
    }
}

// 4 by 8 buttons of 30 by 20 fill the 120 by 160 client area and take the ids 2101 to 2132.
PenPalette::PenPalette(CWnd* owner)
    : ToolPalette(IDD_TABLE_PEN_PALETTE, {120, 160, 4, 8, 30, 20, 2101, true}, owner) {}

std::u16string PenPalette::Label(int index) const {
    return format(u"%d", index + 1);
}

// The button face shows as a 2 pixel margin around the colour. The pressed state isn't drawn.
void PenPalette::DrawButton(HDC dc, const RECT& r, int index, bool) {
    fill(dc, r, GetSysColor(COLOR_BTNFACE));
    DrawCentred(dc, {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, index, pen_colour(index),
                pen_text_colour(index), DT_CENTER | DT_VCENTER);
}

// Takes the ids 1023 to 1038. All palettes send to their owner as WM_COMMAND, so those sharing one
// need id ranges that don't overlap.
LayerPalette::LayerPalette(CWnd* owner)
    : ToolPalette(IDD_TABLE_LAYER_PALETTE, {120, 80, 4, 4, 30, 20, 1023, true}, owner) {}

std::u16string LayerPalette::Label(int index) const {
    return format(u"%d", index + 1);
}

void LayerPalette::DrawButton(HDC dc, const RECT& r, int index, bool) {
    fill(dc, r, GetSysColor(COLOR_BTNFACE));
    DrawCentred(dc, {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, index, RGB(255, 255, 255),
                RGB(0, 0, 0), DT_CENTER | DT_VCENTER);
}

// Labels follow the button index, so their order fixes which id each gets: the first is 1003, the
// last 1018. The two empty ones disable 1005 and 1006.
std::unique_ptr<ToolPalette> make_command_palette(CWnd* owner) {
    return std::make_unique<PicturePalette>(
        IDD_TABLE_COMMAND_PALETTE, PaletteShape{248, 168, 4, 4, 62, 42, 1003, false},
        IDB_TABLE_COMMAND_PICTURES,
        std::vector<std::u16string>{u"入力ﾌﾟﾛｯﾄ", u"測量ﾌﾟﾛｯﾄ", u"", u"", u"４点交点", u"２円交点", u"移動点",
                                    u"マーク", u"線分", u"連続線", u"平行線", u"メモ記入", u"文字記入",
                                    u"属性作画", u"文字変更", u"削除"},
        owner);
}

// Ids run from 2201 to 2208; the empty seventh label disables 2207.
std::unique_ptr<ToolPalette> make_check_palette(CWnd* owner) {
    return std::make_unique<PicturePalette>(
        IDD_TABLE_CHECK_PALETTE, PaletteShape{248, 84, 4, 2, 62, 42, 2201, false}, IDB_TABLE_CHECK_PICTURES,
        std::vector<std::u16string>{u"２点間", u"３点間", u"垂線長", u"面積", u"図形情報", u"座標情報", u"",
                                    u"巻尺"},
        owner);
}

} // namespace olza::tableobs
