/*
 * Gives list view tests a parent window that records what the control sends it, and helpers that
 * wrap the control's messages. The window procedure has no pointer to the running test, so the two
 * share static members: a test sets callbacks and values there, and the procedure reads them and
 * appends text lines to the log. SetUp() resets that state before it creates the parent, after
 * which a test makes a list, fills it, acts on it and calls take() for the lines logged since the
 * last call. Text requests are counted instead of logged, so painting does not clutter the log.
 */
#include "listview_test.h"

#include "platform/core/constants.h"

#include <algorithm>

namespace olza::test {

// Called with item, subitem and the item's lParam to supply callback texts; while it is empty,
// requests are counted but left unanswered.
std::function<std::u16string(int, int, LPARAM)> ListViewTest::s_texts;
// Supplies the result of a logged notification, 0 when empty. A nonzero result to
// LVN_ITEMCHANGING, for instance, refuses the change.
std::function<LRESULT(const NMHDR&)> ListViewTest::s_answer;
Log ListViewTest::s_log;
int ListViewTest::s_dispinfo_calls = 0;
// Height given in reply to WM_MEASUREITEM; 0 leaves the height the control proposed.
int ListViewTest::s_row_height = 0;
// Chooses between the two ways to answer a text request: true points the control at the parent's
// own string, false fills the control's buffer.
bool ListViewTest::s_own_text = false;

namespace {

const char16_t* const kListParentClass = u"ListViewTestParent";

// Selected and focused gives "sel|focus", neither gives "-"; other state bits are ignored.
std::string states(UINT s) {
    std::string out;
    if (s & ODS_SELECTED)
        out += "sel";
    if (s & ODS_FOCUS)
        out += out.empty() ? "focus" : "|focus";
    return out.empty() ? "-" : out;
}

// Names the changed parts and then the states as old>new: an item 1 that gains focus (1) and
// selection (2) gives "changed 1 0>3".
std::string change_line(const char* what, const NMLISTVIEW& nm) {
    std::string line = std::string(what) + " " + std::to_string(nm.iItem);
    if (nm.uChanged & ~LVIF_STATE) {
        if (nm.uChanged & LVIF_TEXT)
            line += " text";
        if (nm.uChanged & LVIF_IMAGE)
            line += " image";
        if (nm.uChanged & LVIF_PARAM)
            line += " param";
    }
    if (nm.uChanged & LVIF_STATE)
        line += " " + std::to_string(nm.uOldState) + ">" + std::to_string(nm.uNewState);
    return line;
}

// Turns a notification into one line to compare. The casts hold because each of these structures
// begins with the NMHDR, and the code tells which one was sent.
std::string notify_line(const NMHDR& h) {
    switch (h.code) {
    case LVN_ITEMCHANGING:
        return change_line("changing", reinterpret_cast<const NMLISTVIEW&>(h));
    case LVN_ITEMCHANGED:
        return change_line("changed", reinterpret_cast<const NMLISTVIEW&>(h));
    case LVN_COLUMNCLICK:
        return "column " + std::to_string(reinterpret_cast<const NMLISTVIEW&>(h).iSubItem);
    case NM_CLICK:
    case NM_DBLCLK: {
        const auto& nm = reinterpret_cast<const NMITEMACTIVATE&>(h);
        return std::string(h.code == NM_CLICK ? "click " : "dblclk ") + std::to_string(nm.iItem) + ":" +
               std::to_string(nm.iSubItem);
    }
    case NM_RETURN:
        return "return";
    case NM_SETFOCUS:
        return "setfocus";
    case NM_KILLFOCUS:
        return "killfocus";
    case LVN_KEYDOWN:
        return "key " + std::to_string(reinterpret_cast<const NMLVKEYDOWN&>(h).wVKey);
    case LVN_BEGINLABELEDIT:
    case LVN_ENDLABELEDIT: {
        const auto& nm = reinterpret_cast<const NMLVDISPINFOW&>(h);
        std::string line = std::string(h.code == LVN_BEGINLABELEDIT ? "begin " : "end ") +
                           std::to_string(nm.item.iItem) + " ";
        // A null text at the end of an edit means that it was cancelled, so it must read
        // differently from an empty text.
        return line + (nm.item.pszText ? utf8(nm.item.pszText) : std::string("null"));
    }
    default:
        // Notification codes are negative numbers kept in an unsigned field; the cast prints
        // NM_RCLICK as "? -5".
        return "? " + std::to_string(static_cast<int>(h.code));
    }
}

LRESULT list_parent_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_NOTIFY: {
        const auto& h = *reinterpret_cast<const NMHDR*>(lparam);
        // Answered before the logging below, so s_answer is not consulted for these requests.
        if (h.code == LVN_GETDISPINFO) {
            ++ListViewTest::s_dispinfo_calls;
            auto& nm = *reinterpret_cast<NMLVDISPINFOW*>(lparam);
            if ((nm.item.mask & LVIF_TEXT) && ListViewTest::s_texts) {
                std::u16string t = ListViewTest::s_texts(nm.item.iItem, nm.item.iSubItem, nm.item.lParam);
                if (ListViewTest::s_own_text) {
                    // Static because the control reads the string after this procedure has
                    // returned; the next request overwrites it.
                    static std::u16string kept;
                    kept = t;
                    nm.item.pszText = kept.data();
                    return 0;
                }
                // Leaves room for the terminator: a buffer of 64 takes at most 63 characters and
                // longer texts are cut.
                size_t n = std::min(t.size(), static_cast<size_t>(nm.item.cchTextMax - 1));
                std::copy_n(t.begin(), n, nm.item.pszText);
                nm.item.pszText[n] = 0;
            }
            return 0;
        }
        // Logged before the answer is worked out, so a change that the test refuses still appears.
        ListViewTest::s_log.push_back(notify_line(h));
        return ListViewTest::s_answer ? ListViewTest::s_answer(h) : 0;
    }
    case WM_MEASUREITEM: {
        auto& mis = *reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
        ListViewTest::s_log.push_back("measure");
        if (ListViewTest::s_row_height > 0)
            mis.itemHeight = static_cast<UINT>(ListViewTest::s_row_height);
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto& dis = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        ListViewTest::s_log.push_back("draw " + std::to_string(dis.itemID) + " " + states(dis.itemState));
        // Fills the row with the same colour whatever its state, so a test can tell from a pixel
        // of an unselected row too that the parent drew it.
        FillRect(dis.hDC, &dis.rcItem, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_HIGHLIGHT + 1)));
        return TRUE;
    }
    default:
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

} // namespace

void ListViewTest::SetUp() {
    ScreenTest::SetUp();
    WNDCLASS existing{};
    // A window class outlives the test that registered it, and registering the name again would
    // fail, so later tests reuse it.
    if (!GetClassInfo(nullptr, kListParentClass, &existing)) {
        WNDCLASS wc{};
        wc.lpfnWndProc = list_parent_proc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        wc.lpszClassName = kListParentClass;
        ASSERT_NE(RegisterClass(&wc), 0);
    }
    // The reset precedes the window, whose procedure reads these members, so nothing left from the
    // last test takes effect.
    s_log.clear();
    s_answer = nullptr;
    s_texts = nullptr;
    s_dispinfo_calls = 0;
    s_row_height = 0;
    s_own_text = false;
    // A popup without a border at 0, 0 has client coordinates equal to screen coordinates.
    m_parent = CreateWindowEx(0, kListParentClass, u"", WS_POPUP | WS_VISIBLE, 0, 0, 480, 640, nullptr,
                              nullptr, nullptr, nullptr);
    ASSERT_NE(m_parent, nullptr);
    testkit::pump();
}

void ListViewTest::TearDown() {
    // A test may have destroyed the parent itself. Otherwise this also destroys the lists still in
    // it, as they are its children.
    if (IsWindow(m_parent))
        DestroyWindow(m_parent);
    s_answer = nullptr;
    s_texts = nullptr;
    ScreenTest::TearDown();
}

// A failure is recorded with EXPECT because ASSERT cannot be used in a function that returns a
// value; the caller then gets a null handle.
HWND ListViewTest::make_list(DWORD style, int w, int h) {
    HWND list =
        CreateWindowEx(0, WC_LISTVIEW, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, 10, w, h,
                       m_parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(100)), nullptr, nullptr);
    EXPECT_NE(list, nullptr);
    return list;
}

void ListViewTest::add_columns(HWND list, std::initializer_list<int> widths) {
    int c = 0;
    for (int w : widths) {
        // Headings run "C0", "C1" and so on; the single character is a digit for the first ten
        // columns.
        std::u16string head = u"C" + std::u16string(1, static_cast<char16_t>(u'0' + c));
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        col.cx = w;
        col.pszText = head.data();
        col.iSubItem = c;
        EXPECT_EQ(SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col)),
                  c);
        ++c;
    }
}

// Appends rows, first text as the item and the rest as its subitems. LPSTR_TEXTCALLBACK may stand
// in for a text, since the pointer is passed on unread.
void ListViewTest::add_rows(HWND list, std::initializer_list<std::initializer_list<const char16_t*>> rows) {
    for (const auto& row : rows) {
        int index = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        int c = 0;
        for (const char16_t* t : row) {
            LVITEMW item{};
            item.iItem = index;
            item.iSubItem = c;
            item.pszText = const_cast<LPWSTR>(t);
            if (c == 0) {
                item.mask = LVIF_TEXT | LVIF_PARAM;
                // Makes lParam differ from the index, row 0 having 100, so that a test can tell
                // the two apart.
                item.lParam = 100 + index;
                EXPECT_EQ(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)), index);
            } else {
                EXPECT_TRUE(SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(index),
                                        reinterpret_cast<LPARAM>(&item)));
            }
            ++c;
        }
    }
}

std::u16string ListViewTest::text(HWND list, int item, int column) {
    // Holds 63 characters and a terminator, so longer texts come back cut; being zeroed, it yields
    // an empty string if nothing is written.
    char16_t buffer[64] = {};
    LVITEMW in{};
    in.iSubItem = column;
    in.pszText = buffer;
    in.cchTextMax = 64;
    SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&in));
    return buffer;
}

UINT ListViewTest::state(HWND list, int item, UINT mask) {
    return static_cast<UINT>(SendMessage(list, LVM_GETITEMSTATE, static_cast<WPARAM>(item), mask));
}

// Bits outside the mask keep their value, so a state image can be set without touching the
// selection.
void ListViewTest::set_state(HWND list, int item, UINT value, UINT mask) {
    LVITEMW in{};
    in.state = value;
    in.stateMask = mask;
    SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&in));
}

RECT ListViewTest::item_rect(HWND list, int item, int code) {
    // The message takes the wanted part (LVIR_) in the left field and overwrites it with the
    // answer.
    RECT r{code, 0, 0, 0};
    EXPECT_TRUE(SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r)));
    return r;
}

void ListViewTest::tap_client(HWND list, int x, int y) {
    // Moves the clock past the double-click time, so that this tap does not pair with an earlier
    // one.
    testkit::advance(GetDoubleClickTime() + 1);
    POINT p{x, y};
    ClientToScreen(list, &p);
    testkit::tap_at(p.x, p.y);
}

void ListViewTest::tap_item(HWND list, int item, int column) {
    RECT r = item_rect(list, item, LVIR_LABEL);
    int x = (r.left + r.right) / 2;
    if (column > 0) {
        // Adds up the widths of the columns before the wanted one: with widths 50 and 80, column 2
        // is tapped at bounds.left + 130 + 5. This presumes that the columns are shown in index
        // order.
        int left = 0;
        for (int c = 0; c < column; ++c)
            left += static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0));
        RECT bounds = item_rect(list, item, LVIR_BOUNDS);
        x = bounds.left + left + 5;
    }
    tap_client(list, x, (r.top + r.bottom) / 2);
}

// Pumps first so that notifications caused by queued messages are included, then empties the log,
// so each call returns just what is new.
Log ListViewTest::take() {
    testkit::pump();
    Log out;
    out.swap(s_log);
    return out;
}

} // namespace olza::test
