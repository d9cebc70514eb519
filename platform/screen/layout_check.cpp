#include "platform/screen/layout_check.h"

#include "platform/core/utf.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/text.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/listbox.h"
#include "platform/user/controls/static.h"
#include "platform/user/controls/text_place.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"

#include <algorithm>
#include <optional>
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

std::string control_name(HWND c) {
    return "control " + std::to_string(GetDlgCtrlID(c));
}

std::string quoted(const std::u16string& text) {
    return "\"" + to_utf8(text) + "\"";
}

// A memory DC with a control's font (the system font where it has none), to measure its texts.
class FontDc {
public:
    explicit FontDc(HWND control) : m_dc(CreateCompatibleDC(nullptr)), m_select(m_dc, font_of(control)) {}
    HDC get() const { return m_dc.get(); }

private:
    static HGDIOBJ font_of(HWND control) {
        auto font = reinterpret_cast<HGDIOBJ>(SendMessage(control, WM_GETFONT, 0, 0));
        return font ? font : GetStockObject(SYSTEM_FONT);
    }
    UniqueDc m_dc;
    DcSelect m_select;
};

// What a text needs to be drawn whole where the control draws it: the lines DrawText makes at the
// place's width no wider than the place, and their letters above its foot (a single line counts
// without its internal leading, the room above its tallest letters). Empty when it fits.
std::string text_cut(HDC dc, const std::u16string& text, const TextPlace& place) {
    if (text.empty())
        return {};
    const LONG width = place.area.right - place.area.left;
    const LONG height = place.area.bottom - place.area.top;
    RECT need{0, 0, width, 0};
    const UINT measure = place.format & ~(DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &need, measure | DT_CALCRECT);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    const LONG need_height =
        (place.format & DT_SINGLELINE) ? tm.tmAscent + tm.tmDescent - tm.tmInternalLeading : need.bottom;
    if (need.right <= width && need_height <= height)
        return {};
    std::string where = need.right > width ? "cut at its side" : "cut below its foot";
    return quoted(text) + " is " + where + ": it needs " + std::to_string(need.right) + " x " +
           std::to_string(need_height) + " pixels, has " + std::to_string(width) + " x " +
           std::to_string(height);
}

void check_text(HWND control, const std::u16string& text, const std::optional<TextPlace>& place,
                const std::string& what, std::vector<std::string>& out) {
    if (!place)
        return;
    FontDc dc(control);
    if (std::string cut = text_cut(dc.get(), text, *place); !cut.empty())
        out.push_back(what + " " + cut);
}

// The number of characters a drawn line shows (a surrogate pair is one), spaces and closing
// marks left out: a line "す。" holds one character as a line "す" does.
int characters_shown(const std::u16string& line) {
    static constexpr std::u16string_view kClosing = u"、。，．）」』】〕〉》”’！？：；,.)!?:;";
    int n = 0;
    for (char16_t u : line)
        if (u != u' ' && u != u'\u3000' && u != u'\t' && (u < 0xDC00 || u > 0xDFFF) &&
            kClosing.find(u) == std::u16string_view::npos)
            ++n;
    return n;
}

// Whether a drawn line holds something (a mark at least).
bool shows_anything(const std::u16string& line) {
    return line.find_first_not_of(u" \u3000\t") != std::u16string::npos;
}

// A line of a wrapped static that holds one character alone (the last letter of a word, with
// its closing mark, or the mark alone): the text reads as if cut there. Each line the text itself ends is
// wrapped on its own, so that a short line the text asks for is never named.
void check_lone_characters(HWND control, const std::u16string& text, const std::optional<TextPlace>& place,
                           std::vector<std::string>& out) {
    if (!place || (place->format & DT_SINGLELINE) || !(place->format & DT_WORDBREAK))
        return;
    FontDc dc(control);
    const int width = static_cast<int>(place->area.right - place->area.left);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos)
            end = text.size();
        const std::vector<std::u16string> lines = drawn_text_lines(
            dc.get(), std::u16string_view(text).substr(start, end - start), width, place->format);
        if (lines.size() > 1)
            for (const std::u16string& line : lines)
                if (shows_anything(line) && characters_shown(line) <= 1) {
                    out.push_back(control_name(control) + " " + quoted(text) + " is cut: its wrap leaves " +
                                  quoted(line) + " alone on a line");
                    return;
                }
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
}

void check_combo_items(HWND combo, std::vector<std::string>& out) {
    const std::optional<TextPlace> place = combo_field_text_place(combo);
    if (!place)
        return;
    const auto count = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const auto length = SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length <= 0)
            continue;
        std::u16string item(static_cast<size_t>(length) + 1, u'\0');
        SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
        item.resize(static_cast<size_t>(length));
        check_text(combo, item, place, control_name(combo) + " item", out);
    }
}

void check_tabs(HWND tabs, std::vector<std::string>& out) {
    const auto count = static_cast<int>(SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char16_t label[128]{};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = label;
        item.cchTextMax = 128;
        SendMessage(tabs, TCM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        check_text(tabs, label, tab_label_place(tabs, i), control_name(tabs) + " tab", out);
    }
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
    const std::u16string title = window_text(screen);
    const RECT room = caption_title_room(screen);
    const int need = caption_title_width(title);
    if (!title.empty() && need > room.right - room.left) {
        out.push_back("the caption cuts its title: it needs " + std::to_string(need) + " pixels, has " +
                      std::to_string(std::max<LONG>(0, room.right - room.left)));
        return;
    }
    // The keypad's input-mode label is drawn over the caption after the title.
    if (title.empty() || !caption_label_shown(screen))
        return;
    RECT window{};
    GetWindowRect(screen, &window);
    const LONG label_left = window.left + caption_label_square(screen).left;
    if (room.left + need > label_left)
        out.push_back("the caption's title runs under the input-mode label: it needs " +
                      std::to_string(need) + " pixels, has " +
                      std::to_string(std::max<LONG>(0, label_left - room.left)));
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

// Each column as wide as its widest text, head included: a list that scrolls sideways shows a
// whole column by scrolling, a cut one never.
void check_list_columns(HWND list, std::vector<std::string>& out) {
    const auto style = static_cast<DWORD>(GetWindowLong(list, GWL_STYLE));
    if ((style & LVS_TYPEMASK) != LVS_REPORT)
        return;
    constexpr int kRowsRead = 500;
    for (const ListColumnNeed& c : list_column_needs(list, !(style & LVS_NOCOLUMNHEADER), kRowsRead))
        if (c.width > 0 && c.need > c.width) // a column of no width is hidden on purpose
            out.push_back("list " + std::to_string(GetDlgCtrlID(list)) + " column " + quoted(c.head) +
                          " is " + std::to_string(c.width) + " pixels wide, its texts need " +
                          std::to_string(c.need));
}

// A window meant to cover an area (within a few pixels of its width or height) that leaves a
// strip of it: at one edge while it reaches the other, or a few pixels at both. A pixel short
// in all is a template's dialog units rounded to the screen's pixels. A box narrower than that
// by more stands over the area on purpose, as a message box does.
void check_cover(LONG start, LONG end, LONG area_start, LONG area_end, const char* before, const char* after,
                 const std::string& what, std::vector<std::string>& out) {
    const LONG short_before = start - area_start;
    const LONG short_after = area_end - end;
    const LONG area = area_end - area_start;
    if (short_before < 0 || short_after < 0 || short_before + short_after <= 1 ||
        (end - start) * 10 < area * 9)
        return;
    const int few = scaled(4);
    if (short_before == 0)
        out.push_back(what + " stops " + std::to_string(short_after) + " pixels short of its " + after);
    else if (short_after == 0)
        out.push_back(what + " starts " + std::to_string(short_before) + " pixels after its " + before);
    else if (short_before < few && short_after < few)
        out.push_back(what + " stands " + std::to_string(short_before) + " pixels short of its " + before +
                      " and " + std::to_string(short_after) + " of its " + after);
}

void check_cover(const RECT& r, const RECT& area, const std::string& what, std::vector<std::string>& out) {
    check_cover(r.left, r.right, area.left, area.right, "left edge", "right edge", what, out);
    check_cover(r.top, r.bottom, area.top, area.bottom, "top", "foot", what, out);
}

void check_edges(HWND screen, std::vector<std::string>& out) {
    if (GetWindowLong(screen, GWL_STYLE) & WS_CHILD)
        return;
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    RECT r{};
    GetWindowRect(screen, &r);
    check_cover(r, work, "the screen", out);
}

// The area a page shown in a screen is meant to cover: the display area of a tab control it
// lies over, else its parent's client area (screen coordinates).
RECT page_area(HWND page) {
    HWND parent = GetParent(page);
    RECT placed{};
    GetWindowRect(page, &placed);
    for (HWND c = GetWindow(parent, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        if (c == page || !IsWindowVisible(c) || layout_class_of(c) != WC_TABCONTROL)
            continue;
        RECT tabs{};
        GetWindowRect(c, &tabs);
        if (tabs.right <= placed.left || placed.right <= tabs.left || tabs.bottom <= placed.top ||
            placed.bottom <= tabs.top)
            continue;
        RECT display{};
        GetClientRect(c, &display);
        SendMessage(c, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
        MapWindowPoints(c, nullptr, reinterpret_cast<POINT*>(&display), 2);
        return display;
    }
    RECT client{};
    GetClientRect(parent, &client);
    MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

void check_controls(HWND parent, Placement placement, std::vector<std::string>& out) {
    for (HWND c = GetWindow(parent, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c))
            continue;
        const std::u16string cls = layout_class_of(c);
        if (cls == WC_STATIC) {
            const std::optional<TextPlace> place = static_text_place(c);
            check_text(c, window_text(c), place, control_name(c), out);
            check_lone_characters(c, window_text(c), place, out);
        } else if (cls == WC_BUTTON) {
            check_text(c, window_text(c), button_label_place(c), control_name(c), out);
            check_text(c, window_text(c), group_box_title_place(c), control_name(c) + " title", out);
        } else if (cls == WC_COMBOBOX) {
            check_combo_items(c, out);
        } else if (cls == WC_TABCONTROL) {
            check_tabs(c, out);
        } else if (cls == WC_LISTBOX) {
            check_list_box(c, out);
        } else if (cls == WC_LISTVIEW) {
            check_list_columns(c, out);
        } else if (cls == WC_DIALOG && placement == Placement::counts) {
            RECT r{};
            GetWindowRect(c, &r);
            check_cover(r, page_area(c), "page " + quoted(window_text(c)), out);
        }
        check_controls(c, placement, out);
    }
}

// A window and its parents up to its top-level window, the top-level window first.
std::vector<HWND> parent_chain(HWND w) {
    std::vector<HWND> chain{w};
    while (GetWindowLong(chain.back(), GWL_STYLE) & WS_CHILD) {
        HWND parent = GetParent(chain.back());
        if (parent == nullptr)
            break;
        chain.push_back(parent);
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// Whether `a` is drawn over `b` (neither holds the other): the branch of `a` comes first below
// where the two branches part, or its top-level window stands above that of `b`.
bool drawn_over(HWND a, HWND b) {
    const std::vector<HWND> ca = parent_chain(a);
    const std::vector<HWND> cb = parent_chain(b);
    size_t i = 0;
    while (i < ca.size() && i < cb.size() && ca[i] == cb[i])
        ++i;
    if (i == ca.size() || i == cb.size())
        return false;
    for (HWND s = GetWindow(ca[i], GW_HWNDFIRST); s != nullptr; s = GetWindow(s, GW_HWNDNEXT)) {
        if (s == ca[i])
            return true;
        if (s == cb[i])
            return false;
    }
    return false;
}

// A page, view or frame that holds controls: its controls count, not itself (a full-screen
// window's view reaches under the strip).
bool holds_visible_controls(HWND w) {
    for (HWND c = GetWindow(w, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
        if (IsWindowVisible(c))
            return true;
    return false;
}

// A window docked in another screen lies over this one only where that screen does, which hides
// it all the same: only a dock of the screen itself or one that stands on its own counts.
bool docked_over_screen(HWND dock, HWND screen) {
    return IsChild(screen, dock) || !(GetWindowLong(dock, GWL_STYLE) & WS_CHILD);
}

// A control that lies, whole or in part, under a window docked along the screen's foot that is
// drawn over it (the GNSS link's status window, the instrument's strip) is hidden there.
void check_under_foot_docks(HWND screen, HWND parent, const std::vector<HWND>& docks,
                            std::vector<std::string>& out) {
    for (HWND c = GetWindow(parent, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c) || std::find(docks.begin(), docks.end(), c) != docks.end())
            continue;
        if (layout_class_of(c) != WC_DIALOG && !holds_visible_controls(c)) {
            RECT r{};
            GetWindowRect(c, &r);
            for (HWND dock : docks) {
                RECT d{};
                GetWindowRect(dock, &d);
                const LONG under = std::min(r.bottom, d.bottom) - std::max(r.top, d.top);
                if (under <= 0 || std::min(r.right, d.right) <= std::max(r.left, d.left) ||
                    IsChild(c, dock) || IsChild(dock, c) || !drawn_over(dock, c) ||
                    !docked_over_screen(dock, screen))
                    continue;
                out.push_back(control_name(c) + " lies " + std::to_string(under) +
                              " pixels under the window docked at the screen's foot (" +
                              quoted(window_text(dock)) + ")");
                break;
            }
        }
        check_under_foot_docks(screen, c, docks, out);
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
        if (with_heads && lvc.cx > 0 && head[0] != u'\0')
            col.need = string_width(list, head) + 2 * kInset;
        for (int r = 0; r < rows; ++r) {
            char16_t value[256]{};
            LVITEMW item{};
            item.iSubItem = c;
            item.pszText = value;
            item.cchTextMax = 256;
            SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&item));
            if (value[0] == u'\0')
                continue;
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
    check_controls(screen, placement, out);
    if (placement == Placement::counts)
        check_under_foot_docks(screen, screen, display_foot_docks(), out);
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
