/*
 * Draws one page of the numeric panel's registered strings cell by cell over the picture already
 * on the window. draw_registered_strings takes the window's font, measures each string in its bold
 * form and asks string_cell_font for a narrower one only when the string is too wide.
 * string_cell_rect places the text by string cell, which counts the four string columns alone and
 * so differs from the key index.
 */
#include "inputpanels/panel_strings.h"

#include "inputpanels/panel_kind.h"

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace olza::panels {
namespace {

constexpr int kCellWidth = 47;
constexpr int kCellHeight = 25;
constexpr int kCellColumns = 4;
constexpr int kCellCount = 12;

// A font made here and deleted on every path out.
class OwnedFont {
public:
    explicit OwnedFont(const LOGFONTW& lf) : m_font(CreateFontIndirect(&lf)) {}
    ~OwnedFont() {
        if (m_font)
            DeleteObject(m_font);
    }
    OwnedFont(const OwnedFont&) = delete;
    OwnedFont& operator=(const OwnedFont&) = delete;
    HFONT get() const { return m_font; }

private:
    HFONT m_font;
};

} // namespace

RECT string_cell_rect(int cell) {
    int column = cell % kCellColumns;
    int row = cell / kCellColumns;
    // Cells repeat every 48 by 26 pixels: the cell itself plus one pixel of grid line. Cell 6 is
    // column 2, row 1, so it starts at 121, 27 and ends before 168, 52.
    int left = 25 + 48 * column;
    int top = 1 + 26 * row;
    return RECT{left, top, left + kCellWidth, top + kCellHeight};
}

LOGFONTW string_cell_font(const LOGFONTW& base, int bold_width, size_t length) {
    LOGFONTW lf = base;
    lf.lfWeight = FW_BOLD;
    // The length test also keeps the division below from dividing by zero.
    if (bold_width > kCellWidth && length > 0) {
        lf.lfWidth = static_cast<LONG>(kCellWidth / (2 * static_cast<int>(length)));
        lf.lfWeight = FW_NORMAL;
    }
    return lf;
}

void draw_registered_strings(HWND hwnd, HDC dc, int page,
                             const std::function<std::u16string(int)>& registered) {
    auto window_font = reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ font = window_font ? static_cast<HGDIOBJ>(window_font) : GetStockObject(SYSTEM_FONT);
    LOGFONTW base{};
    if (GetObject(font, sizeof base, &base) == 0)
        return;
    // A width of 0 never exceeds the cell, so this call always yields the bold form.
    OwnedFont bold(string_cell_font(base, 0, 0));
    HGDIOBJ before = SelectObject(dc, bold.get());
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    const int first = page == 1 ? 1 : 13;
    for (int cell = 0; cell < kCellCount; ++cell) {
        std::u16string text = registered(first + cell);
        if (text.empty())
            continue;
        RECT r = string_cell_rect(cell);
        SIZE size{};
        SelectObject(dc, bold.get());
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
        if (size.cx > kCellWidth) {
            OwnedFont narrow(string_cell_font(base, size.cx, text.size()));
            SelectObject(dc, narrow.get());
            DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r,
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            // The narrow font is deleted at the end of this block and must not be selected in the
            // DC by then.
            SelectObject(dc, bold.get());
        } else {
            DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r,
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    SelectObject(dc, before);
}

} // namespace olza::panels
