#pragma once
// Driving the suite's screens in headless tests: a screen (a TDialog run modally) or one of the
// suite's message boxes is driven from inside its modal loop (on_next_modal), and a script that
// leaves its screen open ends it. Shared by the screen tests of the libraries built on formkit.

#include "libs/formkit/formkit_resource.h"

#include "platform/core/constants.h"
#include "platform/files/file_ops.h"
#include "platform/gdi/gdi.h"
#include "platform/mfc/dialog.h"
#include "platform/screen/layout_check.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/text_place.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/user.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace olza::formkit::screen_test {

// What a script leaves open is ended with this result.
inline constexpr int kLeftOpen = -77;

inline void end_if_open(HWND window) {
    if (!IsWindow(window))
        return;
    if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(window));
        dialog && dialog->ContinueModal())
        dialog->EndDialog(kLeftOpen);
}

// Queues the script for the next screen; what it leaves open is closed.
inline void next_screen(std::function<void(HWND)> script) {
    testkit::on_next_modal([script = std::move(script)](HWND screen) {
        script(screen);
        end_if_open(screen);
    });
}

// Calls an export that opens a screen; script drives the screen from inside its loop.
template <typename Call>
auto with_screen(Call call, std::function<void(HWND)> script) {
    next_screen(std::move(script));
    return call();
}

// A message box's text without its line feeds: the box breaks long lines where it needs to.
inline std::u16string without_line_feeds(std::u16string_view text) {
    std::u16string out(text);
    std::erase(out, u'\n');
    return out;
}

struct Box {
    std::u16string text; // without line feeds
    std::u16string caption;
    int focused = 0;                   // the id of the button with the focus
    std::vector<std::string> cut = {}; // what the box cuts (the screen's layout check)
};

// The next message box is answered with the button (IDC_TMB_*), after noting what it said.
inline void answer_box(int button, Box* seen = nullptr) {
    testkit::on_next_modal([button, seen](HWND box) {
        if (seen)
            *seen = {without_line_feeds(testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT))),
                     testkit::text_of(box), GetDlgCtrlID(GetFocus()), screen_layout_problems(box)};
        testkit::tap(GetDlgItem(box, button));
        end_if_open(box);
    });
}

// A deletion tapped and confirmed with OK while the store refuses its next write; the box that
// follows is answered and returned (an empty caption when none came).
inline Box delete_refused_by_store(HWND button) {
    Box refused;
    answer_box(IDC_TMB_OC_OK);
    answer_box(IDC_TMB_OK, &refused);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    testkit::tap(button);
    file_ops::reset();
    testkit::forget_pending_answers();
    return refused;
}

// The next screen (a question such as the coordinate list's 上書き確認) is answered with the
// button, after noting its caption.
inline void answer_screen(int button, std::u16string* caption = nullptr) {
    testkit::on_next_modal([button, caption](HWND screen) {
        if (caption)
            *caption = testkit::text_of(screen);
        testkit::tap(GetDlgItem(screen, button));
        end_if_open(screen);
    });
}

inline HWND item(HWND dialog, int id) {
    return GetDlgItem(dialog, id);
}

// Gives the control the focus as the dialog manager does, and lets it settle.
inline void focus(HWND control) {
    SendMessage(GetParent(control), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    testkit::pump();
}

// Replaces a field's text as the surveyor does (the field selects its text when it takes the
// focus), without leaving it.
inline void type_into(HWND field, std::u16string_view text) {
    focus(field);
    testkit::press(VK_BACK);
    testkit::type(text);
}

// ... and leaves it with Tab.
inline void enter_text(HWND field, std::u16string_view text) {
    type_into(field, text);
    testkit::press(VK_TAB);
}

// A key pressed in the focused control as the main program's loop hands keys on: through the
// control's and its screen's pretranslation, then to the control when neither used it.
inline void press_in_focus(WPARAM key) {
    MSG m{GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
    if (!CWnd::WalkPreTranslateTree(GetParent(GetFocus()), &m)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    testkit::pump();
}

inline bool checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// Taps a point given in a window's client coordinates.
inline void tap_client(HWND window, POINT point) {
    ClientToScreen(window, &point);
    testkit::tap_at(point.x, point.y);
}

// The caption's OK button, left of its close button.
inline void tap_caption_ok(HWND dialog) {
    const RECT ok = caption_ok_button(dialog);
    testkit::tap_at((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
}

// A list view cell's text.
inline std::u16string cell(HWND list, int row, int column) {
    WCHAR buffer[MAX_PATH] = {};
    LVITEMW lv{};
    lv.iSubItem = column;
    lv.pszText = buffer;
    lv.cchTextMax = MAX_PATH;
    SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&lv));
    return buffer;
}

inline int row_count(HWND list) {
    return static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
}

// Whether each line of a control's text (its line feeds apart) fits on one line of the control
// at its font, `inset` pixels of its width taken by other things (a check box's box and gap: 17).
inline bool lines_whole(HWND control, int inset = 0) {
    const std::u16string text = testkit::text_of(control);
    RECT client{};
    GetClientRect(control, &client);
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(control, WM_GETFONT, 0, 0)));
    bool whole = true;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(u'\n', start), text.size());
        SIZE size{};
        GetTextExtentPoint32(dc, text.c_str() + start, static_cast<int>(end - start), &size);
        whole = whole && size.cx + inset <= client.right;
        start = end + 1;
    }
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return whole;
}

// How many lines a static draws its text in, at its width and font.
inline int drawn_lines(HWND control) {
    const std::optional<TextPlace> place = static_text_place(control);
    if (!place)
        return 0;
    const std::u16string text = testkit::text_of(control);
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(control, WM_GETFONT, 0, 0)));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    RECT need{0, 0, place->area.right - place->area.left, 0};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &need, place->format | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return tm.tmHeight > 0 ? static_cast<int>(need.bottom / tm.tmHeight) : 0;
}

// The columns of a list (painted first) whose texts are cut: a right-aligned or centred cell
// whose text and its three-pixel inset either side are wider than the column.
inline std::vector<int> columns_cutting_values(HWND list) {
    UpdateWindow(list);
    std::vector<int> cut;
    for (int column = 1;; ++column) {
        LVCOLUMN c{};
        c.mask = LVCF_FMT | LVCF_WIDTH;
        if (!SendMessage(list, LVM_GETCOLUMN, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&c)))
            break;
        if ((c.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_LEFT || c.cx == 0)
            continue;
        for (int row = 0; row < row_count(list); ++row) {
            const std::u16string text = cell(list, row, column);
            const auto width = static_cast<int>(
                SendMessage(list, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(text.c_str())));
            if (width + 6 > c.cx) {
                cut.push_back(column);
                break;
            }
        }
    }
    return cut;
}

// The columns of a list (painted first) narrower than one of their texts, whatever their
// alignment and whether or not the list has the room. A list that scrolls sideways shows a whole
// column by scrolling, a cut one never.
inline std::vector<int> columns_cutting_texts(HWND list) {
    UpdateWindow(list);
    std::vector<int> cut;
    const std::vector<ListColumnNeed> columns = list_column_needs(list, false, row_count(list));
    for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c].need > columns[c].width)
            cut.push_back(static_cast<int>(c));
    return cut;
}

// The tabs drawn highlighted, in order.
inline std::vector<int> highlighted_tabs(HWND tabs) {
    std::vector<int> lit;
    for (int i = 0; i < static_cast<int>(SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0)); ++i) {
        TCITEM item{};
        item.mask = TCIF_STATE;
        item.dwStateMask = TCIS_HIGHLIGHTED;
        SendMessage(tabs, TCM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        if (item.dwState & TCIS_HIGHLIGHTED)
            lit.push_back(i);
    }
    return lit;
}

// A tab's rectangle in the tab control's client area.
inline RECT tab_rect(HWND tabs, int tab) {
    RECT r{};
    SendMessage(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&r));
    return r;
}

// The height of a tab control's display area under its tab row (0 or less: none shows).
inline int tab_area_height(HWND tabs) {
    RECT area{};
    GetClientRect(tabs, &area);
    SendMessage(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    return area.bottom - area.top;
}

// The pixels of a report list's last row its foot cuts off (0 when the rows under its header
// are a whole number; -1 without a row to measure).
inline int cut_row_pixels(HWND list) {
    RECT row{};
    row.left = LVIR_BOUNDS;
    if (!SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(SendMessage(list, LVM_GETTOPINDEX, 0, 0)),
                     reinterpret_cast<LPARAM>(&row)))
        return -1;
    RECT client{};
    GetClientRect(list, &client);
    return (client.bottom - row.top) % (row.bottom - row.top);
}

// Where a list's column ends, from the list's left edge scrolled to its start.
inline int columns_right(HWND list, int column) {
    int right = 0;
    for (int c = 0; c <= column; ++c)
        right += static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0));
    return right;
}

inline int client_width(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return r.right;
}

// A point on a list view row's label, near its left end.
inline POINT label_point(HWND list, int row) {
    RECT r{};
    r.left = LVIR_LABEL;
    SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    return POINT{r.left + 4, (r.top + r.bottom) / 2};
}

// A tap on the row's label.
inline void tap_row(HWND list, int row) {
    tap_client(list, label_point(list, row));
}

// A double tap on a row, as the list reports it to its screen.
inline void double_tap_row(HWND list, int row) {
    NMITEMACTIVATE n{};
    n.hdr.hwndFrom = list;
    n.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list));
    n.hdr.code = NM_DBLCLK;
    n.iItem = row;
    SendMessage(GetParent(list), WM_NOTIFY, n.hdr.idFrom, reinterpret_cast<LPARAM>(&n));
}

// A tap on the middle of a column's head as far as it is in view (above the first row, away
// from the dividers that resize the columns).
inline void tap_header(HWND list, int column) {
    auto width = [&](int c) {
        return static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0));
    };
    int left = 0;
    for (int c = 0; c < column; ++c)
        left += width(c);
    const int right = left + width(column);
    RECT client{};
    GetClientRect(list, &client);
    RECT first{};
    first.left = LVIR_BOUNDS;
    SendMessage(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    tap_client(list, POINT{(left + std::min<int>(right, client.right)) / 2, first.top / 2});
}

// A painted button as the user sees it: the colour of its face (a point inside its 3-D edge,
// left of where a centred text starts) and whether any pixel of it has the text colour.
struct ButtonLook {
    COLORREF face = CLR_INVALID;
    bool has_text_colour = false;
};
inline ButtonLook button_look(HWND button, COLORREF text) {
    testkit::pump();
    RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT r{};
    GetClientRect(button, &r);
    HDC dc = GetDC(button);
    ButtonLook look;
    look.face = GetPixel(dc, 4, 4);
    for (int y = 2; y < r.bottom - 2 && !look.has_text_colour; ++y)
        for (int x = 2; x < r.right - 2 && !look.has_text_colour; ++x)
            look.has_text_colour = GetPixel(dc, x, y) == text;
    ReleaseDC(button, dc);
    return look;
}

// Where a control stands on the screen, as fractions of the screen's size: a full-screen
// template laid out for a smaller screen keeps its controls in the top-left corner, so a control
// at its bottom-right edge lies short of the screen's lower and right parts.
struct ScreenShare {
    double right = 0;  // right edge / screen width
    double bottom = 0; // bottom edge / screen height
};
inline ScreenShare screen_share(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    return ScreenShare{static_cast<double>(r.right) / GetSystemMetrics(SM_CXSCREEN),
                       static_cast<double>(r.bottom) / GetSystemMetrics(SM_CYSCREEN)};
}

// Every visible control of the screen lies clear of a window docked at the screen's foot (the
// instrument's strip, a GNSS window): none is cut or covered by it.
inline void expect_above(HWND screen, HWND docked) {
    RECT foot{};
    GetWindowRect(docked, &foot);
    for (HWND c = GetWindow(screen, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c))
            continue;
        RECT r{};
        GetWindowRect(c, &r);
        EXPECT_LE(r.bottom, foot.top) << "control " << GetDlgCtrlID(c) << " ends at pixel " << r.bottom;
        EXPECT_GE(r.top, 0) << "control " << GetDlgCtrlID(c);
    }
}

} // namespace olza::formkit::screen_test
