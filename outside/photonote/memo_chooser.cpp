/*
 * Shows a modal popup of owner-drawn buttons and returns the value of the one tapped. The kind of
 * chooser gives a list of values, and a value's index in that list ties everything together: it
 * sets the cell's place in the grid, its control id, what is drawn in it and the result. One more
 * button with the id IDCANCEL follows the values. The dialog ends with a control id, which is
 * turned back into a value, or -1, after the modal loop.
 */
#include "outside/photonote/memo_chooser.h"

#include "outside/photonote/memo_canvas.h"
#include "outside/photonote/memo_marks.h"
#include "outside/photonote/photonote.h"
#include "outside/photonote/photonote_resource.h"

#include "platform/core/constants.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/text.h"
#include "platform/mfc/dialog.h"
#include "platform/user/user.h"

#include <algorithm>
#include <string>
#include <vector>

namespace olza::photonote {

namespace {

constexpr COLORREF kFace = RGB(236, 233, 216);

// Value i in this list belongs to the button IDC_PHOTONOTE_CELL0 + i, so the order here is the
// order of the cells on screen.
std::vector<int> values_of(ChooserKind kind) {
    std::vector<int> v;
    auto range = [&v](int from, int to) {
        for (int i = from; i <= to; ++i)
            v.push_back(i);
    };
    switch (kind) {
    case ChooserKind::colour:
        range(0, kColourCount - 1);
        break;
    case ChooserKind::width:
        range(kMinWidth, kMaxWidth);
        break;
    case ChooserKind::stamp:
        range(0, kStampCount - 1);
        break;
    case ChooserKind::stamp_size:
        range(0, kStampSizeCount - 1);
        break;
    case ChooserKind::erase_size:
        range(kMinEraseSize, kMaxEraseSize);
        break;
    }
    return v;
}

void centred_text(HDC dc, RECT r, const char16_t* text, COLORREF colour) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawText(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void draw_cell(HDC dc, RECT r, ChooserKind kind, int value, bool pressed) {
    GdiObject<HBRUSH> face(CreateSolidBrush(kFace));
    FillRect(dc, &r, face);
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(pressed ? BLACK_BRUSH : GRAY_BRUSH)));
    RECT in{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
    // Width and stamp cells are drawn in the colour now set, so they preview what a stroke would
    // look like.
    const COLORREF current = palette_colour(settings().colour);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    switch (kind) {
    case ChooserKind::colour: {
        GdiObject<HBRUSH> b(CreateSolidBrush(palette_colour(value)));
        FillRect(dc, &in, b);
        break;
    }
    case ChooserKind::width: {
        GdiObject<HPEN> pen(CreatePen(PS_SOLID, value, current));
        // Declared after the pen and so destroyed before it: GDI does not delete a pen that is
        // still selected into a DC.
        DcSelect p(dc, pen);
        MoveToEx(dc, in.left + 2, cy, nullptr);
        LineTo(dc, in.right - 2, cy);
        break;
    }
    case ChooserKind::erase_size: {
        // The square is twice the value wide, capped at the cell's inner width: value 4 gives 8
        // pixels, and a 32-pixel cell allows at most 26. Adding the full side to the left edge
        // keeps odd sizes exact.
        const int side = std::min<int>(2 * value, in.right - in.left);
        RECT sq{cx - side / 2, cy - side / 2, cx - side / 2 + side, cy - side / 2 + side};
        FillRect(dc, &sq, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        break;
    }
    case ChooserKind::stamp:
        // Stamp 0 is the date stamp; its cell shows a single character in place of a date, sized
        // to the cell's inner height.
        if (value == 0) {
            GdiObject<HFONT> font(CreateFont(in.bottom - in.top, 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET,
                                             0, 0, 0, 0, u"MS Gothic"));
            DcSelect f(dc, font);
            centred_text(dc, in, u"日", current);
        } else {
            draw_mark(dc, in, value, current, 2, u"");
        }
        break;
    case ChooserKind::stamp_size: {
        static const char16_t* const kLabels[] = {u"小", u"中", u"大"};
        // The clamp keeps the index inside the three labels.
        centred_text(dc, in, kLabels[std::clamp(value, 0, 2)], RGB(0, 0, 0));
        break;
    }
    }
}

class ChooserDialog : public CDialog {
public:
    // A column count or size that is not positive falls back to 3 columns or size 4, which makes
    // cells of 32 pixels. This also keeps the divisions by m_columns below valid.
    ChooserDialog(ChooserKind kind, int columns, int x, int y, int size)
        : CDialog(IDD_PHOTONOTE_CHOOSER, nullptr), m_kind(kind), m_values(values_of(kind)),
          m_columns(columns > 0 ? columns : 3), m_x(x), m_y(y), m_cell(8 * (size > 0 ? size : 4)) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        const int cells = static_cast<int>(m_values.size()) + 1; // and the dismiss cell
        // Rounds up so that a partly filled last row counts: 8 values and the dismiss cell in 3
        // columns give (9 + 2) / 3 = 3 rows.
        const int rows = (cells + m_columns - 1) / m_columns;
        const int w = m_columns * m_cell + 2, h = rows * m_cell + 2;
        const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
        // Shifts the popup back onto the screen: 98 wide at x 230 on a 240-wide screen moves to
        // 142. The max with 0 keeps the clamp's bounds in order when the popup is larger than the
        // screen, which then starts at 0.
        const int x = std::clamp(m_x, 0, std::max(0, sw - w)), y = std::clamp(m_y, 0, std::max(0, sh - h));
        ::SetWindowPos(m_hWnd, HWND_TOP, x, y, w, h, SWP_NOZORDER);
        for (int i = 0; i < cells; ++i) {
            // Cells fill row by row: with 3 columns, cell 5 lands in column 2 of row 1, both
            // counted from 0.
            const int cx = (i % m_columns) * m_cell, cy = (i / m_columns) * m_cell;
            const bool dismiss = i + 1 == cells;
            ::CreateWindowEx(
                0, u"BUTTON", dismiss ? u"×" : u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, cx, cy, m_cell,
                m_cell, m_hWnd,
                reinterpret_cast<HMENU>(static_cast<intptr_t>(dismiss ? IDCANCEL : IDC_PHOTONOTE_CELL0 + i)),
                nullptr, nullptr);
        }
        return TRUE;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Owner-drawn buttons send this to their parent. An id outside the value cells belongs to
        // the dismiss button, which gets the cross.
        if (message == WM_DRAWITEM) {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            const int index = static_cast<int>(item->CtlID) - IDC_PHOTONOTE_CELL0;
            const bool pressed = (item->itemState & ODS_SELECTED) != 0;
            if (index >= 0 && index < static_cast<int>(m_values.size())) {
                draw_cell(item->hDC, item->rcItem, m_kind, m_values[static_cast<size_t>(index)], pressed);
            } else {
                RECT r = item->rcItem;
                FillRect(item->hDC, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
                FrameRect(item->hDC, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
                centred_text(item->hDC, r, u"×", RGB(0, 0, 0));
            }
            return TRUE;
        }
        // A value cell ends the dialog with its own id. The dismiss button, and Esc, which arrives
        // as the same command with IDCANCEL, fall through to CDialog and its cancel handling.
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
            const int index = static_cast<int>(LOWORD(wParam)) - IDC_PHOTONOTE_CELL0;
            if (index >= 0 && index < static_cast<int>(m_values.size())) {
                EndDialog(IDC_PHOTONOTE_CELL0 + index);
                return 0;
            }
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }

public:
    // Any result outside the cell ids gives -1, which covers IDCANCEL and a failed DoModal. This
    // relies on IDCANCEL lying outside the range of cell ids.
    int value_of(INT_PTR result) const {
        const auto index = static_cast<int>(result) - IDC_PHOTONOTE_CELL0;
        return index >= 0 && index < static_cast<int>(m_values.size()) ? m_values[static_cast<size_t>(index)]
                                                                       : -1;
    }

private:
    ChooserKind m_kind;
    std::vector<int> m_values;
    int m_columns;
    int m_x, m_y, m_cell;
};

} // namespace

int choose(ChooserKind kind, int columns, int x, int y, int size) {
    ChooserDialog dialog(kind, columns, x, y, size);
    // value_of can still be asked after the window is gone, because the values live in the dialog
    // object.
    return dialog.value_of(dialog.DoModal());
}

} // namespace olza::photonote
