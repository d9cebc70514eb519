#include "platform/screen/layout_check.h"

#include "platform/core/utf.h"
#include "platform/gdi/gdi.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/listbox.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"

#include <algorithm>
#include <utility>

namespace olza {
namespace {

// A size of the 96-DPI screen at the screen's resolution, rounded down.
int scaled(int n) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return n * dpi / 96;
}

std::u16string window_text(HWND w) {
    const int length = GetWindowTextLength(w);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    text.resize(static_cast<size_t>(std::max(0, GetWindowText(w, text.data(), length + 1))));
    return text;
}

std::u16string layout_class_of(HWND w) {
    char16_t name[64]{};
    GetClassName(w, name, 64);
    return name;
}

void check_caption(HWND screen, std::vector<std::string>& out) {
    const auto style = static_cast<DWORD>(GetWindowLong(screen, GWL_STYLE));
    if ((style & WS_CAPTION) != WS_CAPTION || (style & WS_CHILD))
        return;
    // A 15-pixel caption and a 30-pixel OK on the 96-DPI screen.
    const int height = GetSystemMetrics(SM_CYCAPTION);
    if (height < scaled(15))
        out.push_back("the caption is " + std::to_string(height) + " pixels high, under the screen's " +
                      std::to_string(scaled(15)));
    const RECT ok = caption_ok_button(screen);
    if (ok.right > ok.left && ok.right - ok.left < scaled(30))
        out.push_back("the caption's OK is " + std::to_string(ok.right - ok.left) +
                      " pixels wide, under the screen's " + std::to_string(scaled(30)));
}

void check_list_box(HWND list, std::vector<std::string>& out) {
    const auto style = static_cast<DWORD>(GetWindowLong(list, GWL_STYLE));
    if (style & (LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE))
        return;
    const auto row = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    RECT client{};
    GetClientRect(list, &client);
    if (row > 0 && client.bottom >= row && client.bottom % row != 0)
        out.push_back("list box " + std::to_string(GetDlgCtrlID(list)) + " is " +
                      std::to_string(client.bottom) + " pixels high: its last row of " + std::to_string(row) +
                      " is cut");
}

int string_width(HWND list, const std::u16string& text) {
    return static_cast<int>(SendMessage(list, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

// Each column as wide as its widest text (head included) where the list is wide enough to give
// every column that.
void check_list_columns(HWND list, std::vector<std::string>& out) {
    const auto style = static_cast<DWORD>(GetWindowLong(list, GWL_STYLE));
    if ((style & LVS_TYPEMASK) != LVS_REPORT)
        return;
    constexpr int kRowsRead = 500;
    const std::vector<ListColumnNeed> columns = list_column_needs(list, true, kRowsRead);
    int wanted = 0;
    for (const ListColumnNeed& c : columns)
        if (c.width > 0) // a column of no width is hidden on purpose
            wanted += std::max(c.width, c.need);
    RECT client{};
    GetClientRect(list, &client);
    if (wanted > client.right)
        return; // it scrolls sideways whatever the widths
    for (const ListColumnNeed& c : columns)
        if (c.width > 0 && c.need > c.width)
            out.push_back("list " + std::to_string(GetDlgCtrlID(list)) + " column \"" + to_utf8(c.head) +
                          "\" is " + std::to_string(c.width) + " pixels wide, its texts need " +
                          std::to_string(c.need) + " and the list has the room");
}

// A screen as wide (or as high) as the work area ends at its edge.
void check_edges(HWND screen, std::vector<std::string>& out) {
    if (GetWindowLong(screen, GWL_STYLE) & WS_CHILD)
        return;
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    RECT r{};
    GetWindowRect(screen, &r);
    const LONG work_cx = work.right - work.left;
    const LONG work_cy = work.bottom - work.top;
    if (r.left == work.left && (r.right - r.left) * 10 >= work_cx * 9 && r.right < work.right)
        out.push_back("the screen stops " + std::to_string(work.right - r.right) +
                      " pixels short of the work area's right edge");
    if (r.top == work.top && (r.bottom - r.top) * 10 >= work_cy * 9 && r.bottom < work.bottom)
        out.push_back("the screen stops " + std::to_string(work.bottom - r.bottom) +
                      " pixels short of the work area's foot");
}

void check_controls(HWND screen, HWND parent, std::vector<std::string>& out) {
    for (HWND c = GetWindow(parent, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c))
            continue;
        const std::u16string cls = layout_class_of(c);
        if (cls == WC_LISTBOX)
            check_list_box(c, out);
        else if (cls == WC_LISTVIEW)
            check_list_columns(c, out);
        check_controls(screen, c, out);
    }
}

BOOL CALLBACK add_visible(HWND w, LPARAM out) {
    if (IsWindowVisible(w) && !(GetWindowLong(w, GWL_EXSTYLE) & WS_EX_NOACTIVATE))
        reinterpret_cast<std::vector<HWND>*>(out)->push_back(w);
    return TRUE;
}

} // namespace

std::vector<ListColumnNeed> list_column_needs(HWND list, bool with_heads, int most_rows) {
    constexpr int kInset = 3;
    const int rows = std::min(most_rows, static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)));
    // What the row's state image and icon take before the first column's text.
    int first_offset = 0;
    for (int r = 0; r < rows; ++r) {
        RECT bounds{LVIR_BOUNDS, 0, 0, 0}, label{LVIR_LABEL, 0, 0, 0};
        SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&bounds));
        SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&label));
        first_offset = std::max(first_offset, static_cast<int>(label.left - bounds.left));
    }
    std::vector<ListColumnNeed> columns;
    for (int c = 0;; ++c) {
        char16_t head[128]{};
        LVCOLUMNW lvc{};
        lvc.mask = LVCF_WIDTH | LVCF_TEXT;
        lvc.pszText = head;
        lvc.cchTextMax = 128;
        if (!SendMessage(list, LVM_GETCOLUMN, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&lvc)))
            break;
        ListColumnNeed col{head, lvc.cx, 0};
        if (with_heads && lvc.cx > 0)
            col.need = string_width(list, head) + 2 * kInset;
        for (int r = 0; r < rows; ++r) {
            char16_t value[256]{};
            LVITEMW item{};
            item.iSubItem = c;
            item.pszText = value;
            item.cchTextMax = 256;
            SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&item));
            col.need =
                std::max(col.need, (c == 0 ? first_offset : 0) + string_width(list, value) + 2 * kInset);
        }
        columns.push_back(col);
    }
    return columns;
}

std::vector<std::string> screen_layout_problems(HWND screen, Placement placement) {
    std::vector<std::string> out;
    check_caption(screen, out);
    if (placement == Placement::counts)
        check_edges(screen, out);
    check_controls(screen, screen, out);
    const std::string name = to_utf8(window_text(screen));
    for (std::string& p : out)
        p = "\"" + name + "\": " + p;
    return out;
}

std::vector<std::string> visible_screens_layout_problems() {
    std::vector<HWND> screens;
    EnumWindows(add_visible, reinterpret_cast<LPARAM>(&screens));
    std::vector<std::string> out;
    for (HWND s : screens)
        for (std::string& p : screen_layout_problems(s))
            out.push_back(std::move(p));
    return out;
}

} // namespace olza
