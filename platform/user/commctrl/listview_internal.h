#pragma once
// Private to the list view: its state behind the HWND and the pieces its files share (the item
// model, the layout, painting, input, label editing and the notifications).

#include "platform/core/constants.h"
#include "platform/user/commctrl/ctl_base.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/scroll_geometry.h"
#include "platform/user/controls/scrollbar.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace olza::commctrl::lv {

using controls::ScrollPart;

struct Text {
    std::u16string text;
    bool callback = false; // LPSTR_TEXTCALLBACK
};

struct Item {
    std::vector<Text> texts; // by column; a missing one is empty
    int image = 0;
    UINT state = 0;
    LPARAM param = 0;
    int indent = 0;
};

struct Column {
    std::u16string text;
    int fmt = LVCFMT_LEFT;
    int width = 0;
    int subitem = 0;
};

// What the stylus is doing since it went down.
enum class Press { none, item, header, divider, vbar, hbar };

struct ListView {
    std::vector<Column> columns;
    // Every item; owner-data lists keep only the states here.
    std::vector<Item> items;
    int focus = -1;
    int mark = -1;    // the selection mark
    int top = 0;      // report: the first row shown; list: the first column shown
    int scroll_x = 0; // report: pixels scrolled to the right
    DWORD ex_style = 0;
    HFONT font = nullptr;
    int line_h = 0;   // the font's height
    int char_w = 0;   // its average character width
    int measured = 0; // owner-drawn row height from WM_MEASUREITEM; 0: none
    HIMAGELIST normal_images = nullptr;
    HIMAGELIST small_images = nullptr;
    HIMAGELIST state_images = nullptr;
    HIMAGELIST own_checks = nullptr; // the LVS_EX_CHECKBOXES pictures while they are the state list
    COLORREF bk = CLR_DEFAULT;
    COLORREF text_colour = CLR_DEFAULT;
    COLORREF text_bk = CLR_DEFAULT;
    int list_width = 0; // LVS_LIST column width set by LVM_SETCOLUMNWIDTH; 0: from the font
    bool has_focus = false;
    bool redraw_off = false;
    // The stylus.
    Press press = Press::none;
    int press_column = -1;    // header press or divider drag
    int press_offset = 0;     // divider drag: stylus x minus the column's right edge
    bool press_inside = true; // header press: the stylus is still over the column
    ScrollPart bar_part = ScrollPart::none;
    int bar_grab = 0;
    LVHITTESTINFO click{};   // where the stylus went down on the items
    bool edit_on_up = false; // LVS_EDITLABELS: a tap on the focused item's label
    int edit_armed = -1;     // the item whose label edit waits for the double-tap time
    // Label editing.
    HWND edit = nullptr;
    int edit_item = -1;
    bool sorting = false;
    // While a sort runs the items stay put, so the comparison's finds by lParam (two per
    // comparison in the suite) are answered from this index instead of a walk over the list.
    std::unordered_map<LPARAM, int> sort_index;
    bool sort_index_ready = false;
};
using Slot = StateSlot<ListView>;

inline constexpr UINT_PTR kEditTimer = 0x4C56; // the delayed label edit of LVS_EDITLABELS
inline constexpr int kTextPad = 3;             // text inset in a cell
inline constexpr int kHeadEdge = 2;            // a head's raised edge, inside its rectangle
inline constexpr int kMargin = 2;              // before the state image

// Items (listview_items.cpp).
int count(const ListView& l);
bool valid(const ListView& l, int index);
bool owner_data(HWND hwnd);
// The text of an item's column, asked of the parent when it is a callback text.
std::u16string item_text(HWND hwnd, ListView& l, int index, int column);
LRESULT insert_item(HWND hwnd, ListView& l, const LVITEMW* in);
LRESULT set_item(HWND hwnd, ListView& l, const LVITEMW* in);
LRESULT get_item(HWND hwnd, ListView& l, LVITEMW* out);
LRESULT get_item_text(HWND hwnd, ListView& l, int index, LVITEMW* out);
LRESULT set_item_text(HWND hwnd, ListView& l, int index, const LVITEMW* in);
LRESULT set_item_state(HWND hwnd, ListView& l, int index, const LVITEMW* in);
LRESULT delete_item(HWND hwnd, ListView& l, int index);
LRESULT delete_all_items(HWND hwnd, ListView& l);
LRESULT set_item_count(HWND hwnd, ListView& l, int n);
int next_item(const ListView& l, int start, UINT flags);
int find_item(HWND hwnd, ListView& l, int start, const LVFINDINFOW* info);
int selected_count(const ListView& l);
LRESULT sort_items(HWND hwnd, ListView& l, LPARAM sort_param, PFNLVCOMPARE compare);

// State changes with LVN_ITEMCHANGING / LVN_ITEMCHANGED (listview_state.cpp). False when the
// parent refused or the item is gone.
bool change_state(HWND hwnd, ListView& l, int index, UINT state, UINT mask);
// LVM_SETITEM of column 0: text, image, lParam, indent and state in one change.
bool change_item(HWND hwnd, ListView& l, int index, const LVITEMW& in);
// The user's choice of one item: every other item loses its selection, then the item is
// selected and focused and becomes the selection mark. -1 only clears the selection.
void select_only(HWND hwnd, ListView& l, int index);

// Check boxes of LVS_EX_CHECKBOXES (listview_checks.cpp).
// The style turned on or off by LVM_SETEXTENDEDLISTVIEWSTYLE.
void checkboxes_switched(HWND hwnd, ListView& l, bool on);
// The state an item gets at insertion: state image 1 when it has none and the list has boxes.
UINT initial_check(const ListView& l, UINT state);
// Switches the item between state images 1 and 2 as a state change the parent may refuse.
void toggle_check(HWND hwnd, ListView& l, int index);

// Columns (listview_columns.cpp).
LRESULT insert_column(HWND hwnd, ListView& l, int index, const LVCOLUMNW* in);
LRESULT set_column(HWND hwnd, ListView& l, int index, const LVCOLUMNW* in);
LRESULT get_column(const ListView& l, int index, LVCOLUMNW* out);
LRESULT delete_column(HWND hwnd, ListView& l, int index);
LRESULT column_width(HWND hwnd, const ListView& l, int index);
LRESULT set_column_width(HWND hwnd, ListView& l, int index, int cx);
int string_width(const ListView& l, const char16_t* text, size_t n);
// A value in a right-aligned or centred column is never cut: the column grows to hold the texts
// of items [first, last) with their inset (a column hidden at width 0 stays hidden).
void fit_values(HWND hwnd, ListView& l, int first, int last);

// Layout (listview_layout.cpp).
bool is_report(HWND hwnd);
void measure_font(ListView& l);
// Owner-drawn report views ask the parent for the row height.
void measure_rows(HWND hwnd, ListView& l);
int row_height(const ListView& l, HWND hwnd);
SIZE image_size(HIMAGELIST list);

struct Layout {
    bool report = true;
    RECT client{};
    RECT header{}; // empty without one
    RECT rows{};   // where the items are
    bool vbar = false;
    bool hbar = false;
    RECT vbar_rect{};
    RECT hbar_rect{};
    int row_h = 1;
    int content_w = 0; // report: all columns
    int per_col = 1;   // list: items in a column
    int col_w = 1;     // list: column width
    int columns = 0;   // list: columns the items need
    int per_page = 1;  // report: rows that fit wholly; list: columns that fit wholly
    int max_top = 0;
    int max_scroll_x = 0;
};
Layout layout(HWND hwnd, const ListView& l);

// The parts of an item in client coordinates.
struct ItemRects {
    RECT bounds{}; // the row (report) or the cell (list)
    RECT state{};  // the state image; empty without a state image list
    RECT icon{};   // the small image; empty (at its place) without a small image list
    RECT label{};  // the rest of column 0
};
ItemRects item_rects(const Layout& lay, const ListView& l, int index);
// A column's cell of a row (report).
RECT cell_rect(const Layout& lay, const ListView& l, int index, int column);
// The header cell of a column.
RECT header_rect(const Layout& lay, const ListView& l, int column);
int hit_test(const Layout& lay, const ListView& l, LVHITTESTINFO* info);
// The column whose divider lies under x in the header, or -1.
int divider_at(const Layout& lay, const ListView& l, int x);
int header_column_at(const Layout& lay, const ListView& l, int x);
bool ensure_visible(HWND hwnd, ListView& l, int index, bool partial_ok);
// Moves the view; clamped. Redraws when it moved.
void scroll_to(HWND hwnd, ListView& l, int top, int scroll_x);
void clamp_scroll(HWND hwnd, ListView& l);
controls::ScrollState vbar_state(const Layout& lay, const ListView& l);
controls::ScrollState hbar_state(const Layout& lay, const ListView& l);
// WM_VSCROLL / WM_HSCROLL codes, from the control's bars or from outside.
void scroll_by_code(HWND hwnd, ListView& l, bool vertical, int code, int pos);

// Painting (listview_paint.cpp).
void paint(HWND hwnd, ListView& l);
void invalidate_item(HWND hwnd, const ListView& l, int index);

// Input (listview_input.cpp).
void stylus_down(HWND hwnd, ListView& l, POINT pt, bool double_tap);
void stylus_move(HWND hwnd, ListView& l, POINT pt);
void stylus_up(HWND hwnd, ListView& l, POINT pt);
void key_down(HWND hwnd, ListView& l, WPARAM vk);
void edit_timer(HWND hwnd, ListView& l);

// Label editing (listview_edit.cpp).
HWND edit_label(HWND hwnd, ListView& l, int index);
// Ends the edit: with the typed text when commit, else with NULL.
void end_edit(HWND hwnd, ListView& l, bool commit);

// Notifications (listview_notify.cpp). Each answers what the parent returned.
LRESULT notify_simple(HWND hwnd, UINT code);
LRESULT notify_item(HWND hwnd, UINT code, int index, int subitem, UINT new_state, UINT old_state,
                    UINT changed, LPARAM param);
LRESULT notify_activate(HWND hwnd, UINT code, const LVHITTESTINFO& hit, LPARAM param);
LRESULT notify_key(HWND hwnd, WORD vk);
// LVN_GETDISPINFO for a text; false when the parent gave none.
bool ask_text(HWND hwnd, int index, int column, LPARAM param, UINT state, std::u16string* out);
LRESULT notify_label(HWND hwnd, UINT code, int index, LPWSTR text, LPARAM param);

} // namespace olza::commctrl::lv
