#include "libs/formkit/column_width.h"

#include "platform/gdi/dc.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"

#include <string>
#include <string_view>

namespace olza::formkit {

int ColumnWidth(int width_at_96_dpi) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return MulDiv(width_at_96_dpi, dpi, 96);
}

int RowHeight(int height_at_96_dpi) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return MulDiv(height_at_96_dpi, dpi, 96);
}

namespace {

int width_of(HWND list, int column) {
    return static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

void set_width(HWND list, int column, int width) {
    SendMessage(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0));
}

// LVSCW_AUTOSIZE_USEHEADER: the column's widest text, header included. The last column also
// reaches the list's right edge when there is room.
void fit_to_texts(HWND list, int column) {
    SendMessage(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column),
                MAKELPARAM(static_cast<WORD>(LVSCW_AUTOSIZE_USEHEADER), 0));
}

int column_count(HWND list) {
    int n = 0;
    LVCOLUMN column{};
    column.mask = LVCF_WIDTH;
    while (SendMessage(list, LVM_GETCOLUMN, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(&column)))
        ++n;
    return n;
}

// A header's text without the blanks around its words.
std::u16string header_words(HWND list, int column) {
    WCHAR text[64] = {};
    LVCOLUMN c{};
    c.mask = LVCF_TEXT;
    c.pszText = text;
    c.cchTextMax = 64;
    SendMessage(list, LVM_GETCOLUMN, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&c));
    std::u16string_view words = text;
    auto blank = [](char16_t ch) { return ch == u' ' || ch == u'　'; };
    while (!words.empty() && blank(words.front()))
        words.remove_prefix(1);
    while (!words.empty() && blank(words.back()))
        words.remove_suffix(1);
    return std::u16string(words);
}

} // namespace

void FitColumnsToWords(HWND list) {
    // The cell inset of a header as of a cell: three pixels either side, as LVSCW_AUTOSIZE.
    constexpr int kInsets = 6;
    const int n = column_count(list);
    for (int c = 0; c < n; ++c) {
        SendMessage(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(c),
                    MAKELPARAM(static_cast<WORD>(LVSCW_AUTOSIZE), 0));
        // The header shows its words alone: a right-aligned one would lose its first letters to
        // its blanks in a column fitted to the words.
        std::u16string words = header_words(list, c);
        LVCOLUMN text{};
        text.mask = LVCF_TEXT;
        text.pszText = words.data();
        SendMessage(list, LVM_SETCOLUMN, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&text));
        const int header = static_cast<int>(SendMessage(list, LVM_GETSTRINGWIDTH, 0,
                                                        reinterpret_cast<LPARAM>(words.c_str()))) +
                           kInsets;
        if (width_of(list, c) < header)
            set_width(list, c, header);
    }
}

void ShowWholeRows(HWND list) {
    const auto top = SendMessage(list, LVM_GETTOPINDEX, 0, 0);
    RECT row{};
    row.left = LVIR_BOUNDS;
    if (SendMessage(list, LVM_GETITEMCOUNT, 0, 0) == 0 ||
        !SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(top), reinterpret_cast<LPARAM>(&row)))
        return;
    RECT client{};
    GetClientRect(list, &client);
    const int height = row.bottom - row.top;
    const int rows_area = client.bottom - row.top; // under the header
    if (height <= 0 || rows_area < height || rows_area % height == 0)
        return;
    RECT window{};
    GetWindowRect(list, &window);
    SetWindowPos(list, nullptr, 0, 0, window.right - window.left,
                 window.bottom - window.top - rows_area % height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FitColumnsToTexts(HWND list, int elastic) {
    const int n = column_count(list);
    if (n == 0)
        return;
    const int last = n - 1;
    const bool has_elastic = elastic >= 0 && elastic < n;
    // With no room left beside them the other columns take just their texts, the last one too.
    if (has_elastic)
        set_width(list, elastic, 0x7FFF);
    for (int c = 0; c < n; ++c)
        if (c != elastic)
            fit_to_texts(list, c);
    if (!has_elastic)
        return;
    fit_to_texts(list, elastic);
    const int own = width_of(list, elastic);
    // What the list's width leaves: the last column reaches the edge once the elastic one is out.
    set_width(list, elastic, 0);
    const int last_own = width_of(list, last);
    fit_to_texts(list, last);
    const int room = width_of(list, last) - (elastic == last ? 0 : last_own);
    if (elastic != last)
        set_width(list, last, last_own);
    set_width(list, elastic, room > 0 ? room : own);
}

} // namespace olza::formkit
