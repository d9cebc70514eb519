/*
 * Shows the tools as one picture of eight cells, two columns of four, and turns taps into library
 * calls. select() moves the highlight by copying cells from the normal and the highlighted picture
 * into the shown one, and tells the parent window about a new tool. A press selects first and then
 * calls the library; the release reads the library's tool back, which takes the highlight off undo
 * and redo again.
 */
#include "photonote/memo_toolbox.h"

#include "photonote/dpi_scale.h"
#include "photonote/memo_library.h"
#include "photonote/resource.h"

#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/module_state.h"
#include "platform/user/bitmap_resource.h"
#include "platform/user/paint.h"
#include "platform/user/resource.h"
#include "platform/user/user.h"

using memotool::call;
using memotool::memo_library;

namespace {

// Indexed by column * 4 + row. Cells 0 and 4 are undo and redo, which are no tools, hence -1.
constexpr int kCellTools[8] = {-1, 0, 4, 3, -1, 1, 2, 5};

// The pictures are drawn for the 96-DPI screen: at the device's DPI their cells would be too
// small for a finger, so they are stretched to s(width) × s(height) of this screen.
HBITMAP scaled_picture(HBITMAP picture, const memotool::Dpi& dpi) {
    // Takes over the picture: on success it is deleted and replaced, otherwise it comes back
    // unchanged, so the caller owns just the result.
    BITMAP bm{};
    if (!picture || GetObject(picture, sizeof bm, &bm) != sizeof bm)
        return picture;
    const int width = dpi.sx(bm.bmWidth), height = dpi.sy(bm.bmHeight);
    if (width == bm.bmWidth && height == bm.bmHeight)
        return picture;
    // Compatible with the screen, not with a memory DC, whose bitmap is monochrome.
    HDC screen = GetDC(nullptr);
    HBITMAP scaled = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    if (!scaled)
        return picture;
    {
        olza::UniqueDc source(CreateCompatibleDC(nullptr));
        olza::UniqueDc target(CreateCompatibleDC(nullptr));
        olza::DcSelect s(source, picture);
        olza::DcSelect t(target, scaled);
        StretchBlt(target, 0, 0, width, height, source, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    }
    // Only after the block above, since GDI does not delete a bitmap still selected into a DC.
    DeleteObject(picture);
    return scaled;
}

// A picture resource at the screen's scale.
HBITMAP load_picture(UINT id, const memotool::Dpi& dpi) {
    return scaled_picture(::LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCE(id)), dpi);
}

} // namespace

IMPLEMENT_DYNAMIC(CMemoToolBox, CStatic)
BEGIN_MESSAGE_MAP(CMemoToolBox, CStatic)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

int CMemoToolBox::tool_of_cell(int cell) {
    return cell >= 0 && cell < 8 ? kCellTools[cell] : -1;
}

int CMemoToolBox::cell_of_tool(int tool) {
    // A negative tool must match nothing, or -1 would find cell 0.
    for (int cell = 0; cell < 8; ++cell)
        if (tool >= 0 && kCellTools[cell] == tool)
            return cell;
    return -1;
}

void CMemoToolBox::PreSubclassWindow() {
    // Without borders and centring the control is as large as its picture, so mouse points fall on
    // the cells.
    ModifyStyle(WS_BORDER | SS_CENTERIMAGE, SS_BITMAP);
    ModifyStyleEx(WS_EX_STATICEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME, 0);
    SetWindowPos(nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER);
    const memotool::Dpi dpi = memotool::Dpi::of_screen();
    m_highlighted.reset(load_picture(IDB_TOOLBOX_HIGH, dpi));
    m_normal.reset(load_picture(IDB_TOOLBOX, dpi));
    BITMAP bm{};
    if (m_normal && GetObject(m_normal, sizeof bm, &bm) == sizeof bm) {
        // The shown picture is a copy that the cells are copied into.
        m_shown.reset(load_picture(IDB_TOOLBOX, dpi));
        SetBitmap(m_shown);
        m_cell_width = bm.bmWidth / 2;
        m_cell_height = bm.bmHeight / 4;
    }
    CStatic::PreSubclassWindow();
}

void CMemoToolBox::copy_cell(int cell, HBITMAP from) {
    if (cell < 0 || cell >= 8 || !from || !m_shown)
        return;
    // The pictures share one grid, so a cell has the same place in source and target; cell 6 is
    // column 1, row 2.
    const int x = (cell / 4) * m_cell_width, y = (cell % 4) * m_cell_height;
    olza::UniqueDc source(CreateCompatibleDC(nullptr));
    olza::UniqueDc target(CreateCompatibleDC(nullptr));
    {
        olza::DcSelect s(source, from);
        olza::DcSelect t(target, m_shown.get());
        BitBlt(target, x, y, m_cell_width, m_cell_height, source, x, y, SRCCOPY);
    }
    const RECT r{x, y, x + m_cell_width, y + m_cell_height};
    InvalidateRect(&r, FALSE);
}

void CMemoToolBox::select(int cell) {
    if (cell == m_current)
        return;
    // copy_cell() ignores cell -1, so having nothing highlighted is a valid state before or after.
    copy_cell(m_current, m_normal);
    copy_cell(cell, m_highlighted);
    // The owner changes the option buttons before the library changes the tool.
    if (cell != 0 && cell != 4 && call(memo_library().GetCommand, -1) >= 0)
        GetParent()->SendMessage(WM_APP, static_cast<WPARAM>(tool_of_cell(cell)), 0);
    m_current = cell;
}

void CMemoToolBox::Synchronize() {
    // Without the library the tool is -1 and the highlight goes out.
    select(cell_of_tool(call(memo_library().GetCommand, -1)));
}

void CMemoToolBox::OnLButtonDown(UINT, CPoint point) {
    const int column = point.x / m_cell_width, row = point.y / m_cell_height;
    // Division rounds toward zero, so a point just left of or above the box still gives 0 and
    // needs its own test.
    if (point.x < 0 || point.y < 0 || column >= 2 || row >= 4)
        return;
    const int cell = column * 4 + row;
    select(cell);
    const auto& lib = memo_library();
    if (cell == 0) {
        // The whole count is passed, not 1; with a count of 0 the library is not asked to undo.
        if (const int n = call(lib.GetUndoCnt, 0); n > 0)
            call(lib.Undo, -1, n);
    } else if (cell == 4) {
        if (const int n = call(lib.GetRedoCnt, 0); n > 0)
            call(lib.Redo, -1, n);
    } else {
        call(lib.SetCommand, -1, tool_of_cell(cell));
    }
}

void CMemoToolBox::OnLButtonUp(UINT, CPoint) {
    Synchronize();
}
