#include "libs/formkit/column_width.h"

#include "platform/gdi/dc.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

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

} // namespace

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
