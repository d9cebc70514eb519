#pragma once
// The fixture of the list-view tests: a parent over the whole screen that writes every
// notification of its list into a log of short lines, answers LVN_GETDISPINFO from a function
// of the test, and lets a test answer the other notifications.
//
// Log lines: "changing 2 0>3" / "changed 2 0>3" (item, old and new state, when only the state
// changed; otherwise the LVIF_ names that changed follow: "changed 2 text"), "click 2:0" and
// "dblclk 2:0" (item and subitem), "column 1", "key 40", "return", "setfocus", "killfocus",
// "begin 2 Name", "end 2 Name" (or "end 2 null"), "measure", "draw 2 sel|focus".

#include "commctrl_test.h"

#include <functional>
#include <string>
#include <vector>

namespace olza::test {

class ListViewTest : public testkit::ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A list view child of the parent at (10, 10), 300 x 200 unless told otherwise.
    HWND make_list(DWORD style, int w = 300, int h = 200);
    // The log so far, emptied.
    Log take();

    HWND m_parent = nullptr;

public:
    // Columns of the given widths, headed "C0", "C1", ...
    static void add_columns(HWND list, std::initializer_list<int> widths);
    // Rows at the end: each a list of column texts; lParam = 100 + row.
    static void add_rows(HWND list, std::initializer_list<std::initializer_list<const char16_t*>> rows);
    static std::u16string text(HWND list, int item, int column = 0);
    static UINT state(HWND list, int item, UINT mask = 0xFFFF);
    static void set_state(HWND list, int item, UINT state, UINT mask);
    static RECT item_rect(HWND list, int item, int code = LVIR_BOUNDS);
    // Taps a client point of the list.
    static void tap_client(HWND list, int x, int y);
    // Taps the middle of an item's label (column) and lets the double-tap time pass.
    static void tap_item(HWND list, int item, int column = 0);

    // Texts on demand: (item, subitem, lParam) -> text.
    static std::function<std::u16string(int, int, LPARAM)> s_texts;
    // What the parent answers to the other notifications (0 unless a test says otherwise).
    static std::function<LRESULT(const NMHDR&)> s_answer;
    static Log s_log;
    static int s_dispinfo_calls;
    static int s_row_height; // WM_MEASUREITEM's answer; 0 leaves the proposal
    static bool s_own_text;  // LVN_GETDISPINFO points pszText at the parent's text
};

} // namespace olza::test
