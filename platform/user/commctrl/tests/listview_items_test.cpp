// The list view's model: columns, items and subitems, item data, states with their
// notifications, search, sorting through the caller's comparison, texts on demand, owner data.

#include "listview_test.h"

#include <algorithm>
#include <map>

namespace olza::test {
namespace {

// Checks the list view's stored data by sending it messages and reading the result back, together
// with the notifications that each change does or does not cause. Small helpers insert an item,
// read its lParam and find an item by that lParam; the sort comparison relies on the last one,
// because the list hands it item data and not indexes. The parent's side is set through shared
// hooks: s_answer can refuse a change, and s_texts supplies texts the list does not hold itself.
// take() empties the log, so it is called before a step whose entries are compared.
LRESULT insert(HWND list, int at, const char16_t* text, LPARAM param, UINT state = 0) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | (state ? LVIF_STATE : 0);
    item.iItem = at;
    item.pszText = const_cast<LPWSTR>(text);
    item.lParam = param;
    item.state = item.stateMask = state;
    return SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
}

LPARAM param_of(HWND list, int index) {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    EXPECT_TRUE(SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    return item.lParam;
}

// The search begins after start, so the default of -1 takes in item 0. The result is the index of
// the first match, or -1.
int find_param(HWND list, LPARAM param, int start = -1) {
    LVFINDINFOW info{};
    info.flags = LVFI_PARAM;
    info.lParam = param;
    return static_cast<int>(
        SendMessage(list, LVM_FINDITEM, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(&info)));
}

std::vector<std::u16string> column_texts(HWND list, int column) {
    std::vector<std::u16string> out;
    int n = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
        out.push_back(ListViewTest::text(list, i, column));
    return out;
}

using ItemsTest = ListViewTest;

TEST_F(ItemsTest, ColumnsKeepTheirFieldsAndSubitemTextsFollowThem) {
    HWND list = make_list(LVS_REPORT);
    LVCOLUMNW col{};
    col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    col.fmt = LVCFMT_RIGHT;
    col.cx = 70;
    col.pszText = const_cast<LPWSTR>(u"Number");
    col.iSubItem = 0;
    EXPECT_EQ(SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&col)), 0);
    col.pszText = const_cast<LPWSTR>(u"Name");
    col.iSubItem = 1;
    // The index asked for is 9, but one column exists, so the new one lands at 1 and the message
    // answers the place really used.
    EXPECT_EQ(SendMessage(list, LVM_INSERTCOLUMN, 9, reinterpret_cast<LPARAM>(&col)), 1)
        << "past the end appends";
    EXPECT_EQ(SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&col)),
              -1);
    col.pszText = const_cast<LPWSTR>(u"Code");
    EXPECT_EQ(SendMessage(list, LVM_INSERTCOLUMN, 2, reinterpret_cast<LPARAM>(&col)), 2);

    // LVCF_TEXT cuts to the buffer; fields left out of the mask are left alone.
    char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
    LVCOLUMNW out{};
    out.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    out.pszText = buffer;
    // The size counts the terminating zero, so 4 leaves room for three characters and "Name" comes
    // back as "Nam".
    out.cchTextMax = 4;
    ASSERT_TRUE(SendMessage(list, LVM_GETCOLUMN, 1, reinterpret_cast<LPARAM>(&out)));
    EXPECT_EQ(std::u16string(buffer), u"Nam");
    EXPECT_EQ(out.fmt, LVCFMT_RIGHT);
    EXPECT_EQ(out.cx, 70);
    EXPECT_EQ(out.iSubItem, 1);
    // Three columns exist, with indexes 0 to 2, so 3 is the first bad one.
    EXPECT_FALSE(SendMessage(list, LVM_GETCOLUMN, 3, reinterpret_cast<LPARAM>(&out)));

    add_rows(list, {{u"1", u"Alpha", u"A1"}, {u"22", u"Beta", u"B2"}});
    EXPECT_EQ(SendMessage(list, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(40, 0)), TRUE);
    EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 1, 0), 40);

    // Automatic widths: the widest text of the column, or that and the header.
    ASSERT_TRUE(SendMessage(list, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(LVSCW_AUTOSIZE, 0)));
    auto width_of = [&](const char16_t* s) {
        return static_cast<int>(SendMessage(list, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(s)));
    };
    int alpha = width_of(u"Alpha");
    EXPECT_GT(alpha, 0);
    int fitted = static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, 1, 0));
    // The fitted width has to hold the widest text, "Alpha", and may add a margin of less than 16
    // pixels.
    EXPECT_GE(fitted, alpha);
    EXPECT_LT(fitted, alpha + 16);
    // The last column reaches the right edge of the client area with the header's rule.
    ASSERT_TRUE(SendMessage(list, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0)));
    RECT client{};
    GetClientRect(list, &client);
    // Column 0 is still 70 wide and column 1 has its fitted width, so the last column receives
    // what is left up to the client's right edge.
    EXPECT_EQ(70 + fitted + SendMessage(list, LVM_GETCOLUMNWIDTH, 2, 0), client.right);

    // Deleting a column takes its texts along; inserting one opens an empty place.
    ASSERT_TRUE(SendMessage(list, LVM_DELETECOLUMN, 1, 0));
    // "B2" was in column 2 and moves to 1 when the names are deleted. The insertion below pushes
    // it back to 2 and leaves an empty text at 1.
    EXPECT_EQ(text(list, 1, 1), u"B2");
    EXPECT_FALSE(SendMessage(list, LVM_DELETECOLUMN, 5, 0));
    col.pszText = const_cast<LPWSTR>(u"New");
    ASSERT_EQ(SendMessage(list, LVM_INSERTCOLUMN, 1, reinterpret_cast<LPARAM>(&col)), 1);
    EXPECT_EQ(text(list, 1, 1), u"");
    EXPECT_EQ(text(list, 1, 2), u"B2");
    EXPECT_EQ(text(list, 1, 0), u"22");
}

TEST_F(ItemsTest, ItemsKeepTheirFieldsAndIndexesFollowInsertionAndDeletion) {
    HWND list = make_list(LVS_REPORT);
    add_columns(list, {60, 60});
    EXPECT_EQ(insert(list, 0, u"B", 2), 0);
    // Item C carries the focus and the selection from here on. The following steps track its
    // index: 1 now, 2 after A goes in front, 1 again after A is deleted.
    EXPECT_EQ(insert(list, 5, u"C", 3, LVIS_SELECTED | LVIS_FOCUSED), 1) << "past the end appends";
    EXPECT_EQ(take(), Log{}) << "insertion tells the parent nothing";
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTIONMARK, 0, 0), 1) << "selected at insertion: the mark";
    EXPECT_EQ(insert(list, 0, u"A", 1), 0);
    // A negative index is refused, unlike one past the end, and the count stays at 3.
    EXPECT_EQ(insert(list, -1, u"X", 9), -1);
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 2)
        << "focus moved along";
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTIONMARK, 0, 0), 2);

    // A subitem text needs its column; item 0 of a subitem is its text only.
    LVITEMW sub{};
    sub.mask = LVIF_TEXT;
    sub.iItem = 1;
    sub.iSubItem = 1;
    sub.pszText = const_cast<LPWSTR>(u"second");
    // Two columns exist, so subitem 1 can take a text and subitem 2 below cannot. Item 3 fails as
    // well, because the three items end at index 2.
    EXPECT_TRUE(SendMessage(list, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&sub)));
    sub.iSubItem = 2;
    EXPECT_FALSE(SendMessage(list, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&sub)));
    sub.iItem = 3;
    sub.iSubItem = 0;
    EXPECT_FALSE(SendMessage(list, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&sub)));

    // LVM_GETITEM fills what the mask names; LVM_GETITEMTEXT answers the length copied.
    char16_t buffer[3] = {};
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    item.iItem = 1;
    // The text comes from the subitem, while lParam belongs to the whole item, so B's value 2 is
    // expected along with the text of column 1.
    item.iSubItem = 1;
    item.pszText = buffer;
    // Room for three includes the terminating zero, so "second" is cut to "se". LVM_GETITEMTEXT
    // below answers 2, the length without the zero.
    item.cchTextMax = 3;
    item.stateMask = 0xFFFF;
    ASSERT_TRUE(SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(std::u16string(buffer), u"se");
    EXPECT_EQ(item.lParam, 2);
    EXPECT_EQ(SendMessage(list, LVM_GETITEMTEXT, 1, reinterpret_cast<LPARAM>(&item)), 2);
    EXPECT_EQ(SendMessage(list, LVM_GETITEMTEXT, 7, reinterpret_cast<LPARAM>(&item)), 0);
    EXPECT_EQ(buffer[0], 0) << "a bad item empties the buffer";

    // Deleting before the focus and mark moves them; deleting the mark's item clears the mark.
    ASSERT_TRUE(SendMessage(list, LVM_DELETEITEM, 0, 0));
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 1);
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTIONMARK, 0, 0), 1);
    // B moved from index 1 to 0 when A was deleted, and its subitem text moved with it.
    EXPECT_EQ(text(list, 0, 1), u"second");
    // Index 1 is now C, which holds both the focus and the mark. Neither passes to a neighbour:
    // both read -1 afterwards.
    ASSERT_TRUE(SendMessage(list, LVM_DELETEITEM, 1, 0));
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTIONMARK, 0, 0), -1);
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), -1);
    EXPECT_FALSE(SendMessage(list, LVM_DELETEITEM, 1, 0));
    ASSERT_TRUE(SendMessage(list, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(take(), Log{});
}

TEST_F(ItemsTest, ChangesOfTheMainItemAreAnnouncedAndCanBeRefused) {
    HWND list = make_list(LVS_REPORT | LVS_SINGLESEL);
    add_columns(list, {60, 60});
    add_rows(list, {{u"a", u"1"}, {u"b", u"2"}, {u"c", u"3"}});
    take();

    struct Case {
        const char* what;
        std::function<void()> act;
        Log expected;
    };
    // Both structures are declared ahead of the cases because the lambdas refer to them. No mask
    // is set: LVM_SETITEMTEXT takes the item from wParam and uses the subitem and text fields.
    LVITEMW sub{};
    sub.iSubItem = 1;
    sub.pszText = const_cast<LPWSTR>(u"x");
    LVITEMW main{};
    main.pszText = const_cast<LPWSTR>(u"A");
    // The cases build on one another in this order. The second one is silent because the first has
    // already stored "A", and selecting item 2 has an old selection to take away because an
    // earlier case selected item 0. State image 2 appears as 8192, which is 2 << 12.
    const Case cases[] = {
        {"the label",
         [&] { SendMessage(list, LVM_SETITEMTEXT, 0, reinterpret_cast<LPARAM>(&main)); },
         {"changing 0 text", "changed 0 text"}},
        {"the same label again",
         [&] { SendMessage(list, LVM_SETITEMTEXT, 0, reinterpret_cast<LPARAM>(&main)); },
         {}},
        {"a subitem", [&] { SendMessage(list, LVM_SETITEMTEXT, 0, reinterpret_cast<LPARAM>(&sub)); }, {}},
        {"select and focus",
         [&] { set_state(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); },
         {"changing 0 0>3", "changed 0 0>3"}},
        // One selection and one focus: the old item gives them up inside the new one's change.
        {"select another",
         [&] { set_state(list, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); },
         {"changing 2 0>3", "changing 0 3>1", "changed 0 3>1", "changing 0 1>0", "changed 0 1>0",
          "changed 2 0>3"}},
        {"a state image",
         [&] { set_state(list, 1, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK); },
         {"changing 1 0>8192", "changed 1 0>8192"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(take(), c.expected);
    }
    EXPECT_EQ(text(list, 0), u"A");
    EXPECT_EQ(text(list, 0, 1), u"x");
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTIONMARK, 0, 0), 0) << "the first selection set the mark";

    // A non-zero answer to LVN_ITEMCHANGING keeps the old state and says nothing more.
    s_answer = [](const NMHDR& h) -> LRESULT { return h.code == LVN_ITEMCHANGING ? TRUE : 0; };
    // Sent directly because the result matters here: a refused change has to answer FALSE.
    LVITEMW in{};
    in.state = in.stateMask = LVIS_SELECTED;
    EXPECT_FALSE(SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&in)));
    // The item keeps its state image, so adding the selection bit asks for 8192 + 2 = 8194. No
    // "changed" entry follows the refusal.
    EXPECT_EQ(take(), (Log{"changing 1 8192>8194"}));
    EXPECT_EQ(state(list, 1, LVIS_SELECTED), 0u);
    // The list has a single selection, yet item 2 keeps it: the new item is asked first, and its
    // refusal comes before the old one is touched.
    EXPECT_EQ(state(list, 2), LVIS_SELECTED | LVIS_FOCUSED);
}

TEST_F(ItemsTest, NextItemAndSelectedCount) {
    HWND list = make_list(LVS_REPORT);
    add_columns(list, {60});
    add_rows(list, {{u"0"}, {u"1"}, {u"2"}, {u"3"}, {u"4"}});
    set_state(list, 1, LVIS_SELECTED, LVIS_SELECTED);
    set_state(list, 3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 2) << "several selected without LVS_SINGLESEL";
    struct Case {
        int start;
        UINT flags;
        int expected;
    };
    // Items 1 and 3 are selected, and 3 has the focus. The start itself is not examined: from 1
    // the next selected item is 3, and from 3 there is none. LVNI_ABOVE searches towards lower
    // indexes, and with two state flags an item must have both, which passes over item 1.
    const Case cases[] = {
        {-1, LVNI_SELECTED, 1},
        {1, LVNI_SELECTED, 3},
        {3, LVNI_SELECTED, -1},
        {-1, LVNI_FOCUSED, 3},
        {-1, LVNI_ALL, 0},
        {4, LVNI_ALL, -1},
        {4, LVNI_SELECTED | LVNI_ABOVE, 3},
        {3, LVNI_SELECTED | LVNI_ABOVE, 1},
        {-1, LVNI_SELECTED | LVNI_FOCUSED, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " flags " << c.flags);
        EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(c.start), c.flags), c.expected);
    }
    // The answer is the previous mark. It is 1 because the first selection set it and selecting
    // item 3 did not move it.
    EXPECT_EQ(SendMessage(list, LVM_SETSELECTIONMARK, 0, 4), 1);
    EXPECT_EQ(SendMessage(list, LVM_SETSELECTIONMARK, 0, 9), 4) << "an item that is not there: no mark";
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTIONMARK, 0, 0), -1);
}

TEST_F(ItemsTest, FindItemByDataOrText) {
    HWND list = make_list(LVS_REPORT);
    add_columns(list, {80});
    add_rows(list, {{u"Alpha"}, {u"beta"}, {u"Alphabet"}, {u"Gamma"}}); // lParams 100 .. 103
    struct Case {
        const char* what;
        UINT flags;
        int start;
        LPARAM param;
        const char16_t* text;
        int expected;
    };
    // As with LVM_GETNEXTITEM, the search begins after the start. From 2, data 101 at index 1 is
    // reached only by wrapping past the end. The partial search from 0 skips "Alpha" and finds
    // "Alphabet" at 2.
    const Case cases[] = {
        {"data from the start", LVFI_PARAM, -1, 102, nullptr, 2},
        {"data after the start only", LVFI_PARAM, 2, 102, nullptr, -1},
        {"data with wrapping", LVFI_PARAM | LVFI_WRAP, 2, 101, nullptr, 1},
        {"data nobody has", LVFI_PARAM, -1, 7, nullptr, -1},
        {"text without regard to case", LVFI_STRING, -1, 0, u"BETA", 1},
        {"whole text only", LVFI_STRING, -1, 0, u"Alph", -1},
        {"a beginning", LVFI_PARTIAL | LVFI_STRING, 0, 0, u"alph", 2},
        {"no text", LVFI_STRING, -1, 0, nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LVFINDINFOW info{};
        info.flags = c.flags;
        info.lParam = c.param;
        info.psz = c.text;
        EXPECT_EQ(
            SendMessage(list, LVM_FINDITEM, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(&info)),
            c.expected);
    }
    // Without a search structure the answer is -1, the same as for no match.
    EXPECT_EQ(SendMessage(list, LVM_FINDITEM, static_cast<WPARAM>(-1), 0), -1);
}

// The suite's comparisons find both rows by their data and read a column's text.
struct Sorter {
    HWND list;
    int column;
    bool descending;
    int calls = 0;
};

// The arguments are the lParams of two items, so each is first turned into a row through the list.
// This sends messages to the list while it is sorting, so during the sort it must still answer
// searches and give every item's data with its own texts. The lParams have to be distinct, or both
// sides could find the same row.
int by_text(LPARAM a, LPARAM b, LPARAM sort) {
    auto* s = reinterpret_cast<Sorter*>(sort);
    ++s->calls;
    std::u16string ta = ListViewTest::text(s->list, find_param(s->list, a), s->column);
    std::u16string tb = ListViewTest::text(s->list, find_param(s->list, b), s->column);
    int r = ta < tb ? -1 : (tb < ta ? 1 : 0);
    // Negating the result turns the order round and leaves equal texts at 0.
    return s->descending ? -r : r;
}

TEST_F(ItemsTest, SortItemsCallsTheComparisonWithItemDataAndKeepsStatesWithTheirItems) {
    HWND list = make_list(LVS_REPORT | LVS_SINGLESEL);
    add_columns(list, {60, 60});
    add_rows(list, {{u"d", u"2"}, {u"b", u"1"}, {u"a", u"2"}, {u"c", u"1"}});
    set_state(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    take();

    Sorter by_name{list, 0, false};
    // The address in wParam comes back as the comparison's third argument, which is how by_text
    // reaches the column and the direction.
    ASSERT_TRUE(SendMessage(list, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&by_name),
                            reinterpret_cast<LPARAM>(&by_text)));
    EXPECT_GT(by_name.calls, 0);
    EXPECT_EQ(column_texts(list, 0), (std::vector<std::u16string>{u"a", u"b", u"c", u"d"}));
    EXPECT_EQ(column_texts(list, 1), (std::vector<std::u16string>{u"2", u"1", u"1", u"2"}))
        << "subitems move along";
    EXPECT_EQ(state(list, 1), LVIS_SELECTED | LVIS_FOCUSED) << "b is still selected";
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTIONMARK, 0, 0), 1);
    EXPECT_EQ(take(), Log{}) << "sorting changes no state";

    // Equal keys keep their order: b before c, a before d.
    Sorter by_code{list, 1, false};
    ASSERT_TRUE(SendMessage(list, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&by_code),
                            reinterpret_cast<LPARAM>(&by_text)));
    // Sorting by code starts from a, b, c, d with the codes 2, 1, 1, 2. The two with code 1 come
    // first as b, c, followed by a, d, so the sort has to be stable.
    EXPECT_EQ(column_texts(list, 0), (std::vector<std::u16string>{u"b", u"c", u"a", u"d"}));
    by_name.descending = true;
    ASSERT_TRUE(SendMessage(list, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&by_name),
                            reinterpret_cast<LPARAM>(&by_text)));
    EXPECT_EQ(column_texts(list, 0), (std::vector<std::u16string>{u"d", u"c", u"b", u"a"}));
    EXPECT_FALSE(SendMessage(list, LVM_SORTITEMS, 0, 0)) << "no comparison, no sort";
}

// Comparisons that are no order at all: never equal, or answering at random.
int always_after(LPARAM, LPARAM, LPARAM) {
    // Claims that a comes after b for either order of the same pair, so no arrangement can satisfy
    // it.
    return 1;
}
int never_equal(LPARAM a, LPARAM b, LPARAM) {
    // Compares by tens and answers 1 where a sort would expect 0: 24 and 27 both give 2, so each
    // is said to come after the other.
    return a / 10 < b / 10 ? -1 : 1;
}
int scrambled(LPARAM a, LPARAM b, LPARAM calls) {
    // The counter belongs to the caller and grows with every call, so one pair can get different
    // answers. For 3 and 6 the sum is 99 + n, which gives -1, 0 and 1 for n of 0, 1 and 2.
    int n = (*reinterpret_cast<int*>(calls))++;
    return static_cast<int>((a * 7 + b * 13 + n) % 3) - 1;
}

TEST_F(ItemsTest, SortingWithComparisonsThatAreNoOrderKeepsEveryItem) {
    HWND list = make_list(LVS_REPORT);
    add_columns(list, {60});
    for (int i = 0; i < 37; ++i) {
        std::u16string t = u"r" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = i;
        item.pszText = t.data();
        // The values run down from 111 to 3 in steps of 3, so they are distinct and start in
        // reverse order.
        item.lParam = (37 - i) * 3; // tens repeat, so never_equal meets equal keys
        SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    }
    std::vector<LPARAM> before;
    for (int i = 0; i < 37; ++i)
        before.push_back(param_of(list, i));
    // Sorted copies are compared later, so the check is about which items exist and not where they
    // stand. An item lost or doubled by a sort would make the two lists differ.
    std::sort(before.begin(), before.end());
    int calls = 0;
    struct Case {
        const char* what;
        PFNLVCOMPARE compare;
    } const cases[] = {
        {"always after", always_after}, {"never equal", never_equal}, {"scrambled", scrambled}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(SendMessage(list, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&calls),
                                reinterpret_cast<LPARAM>(c.compare)));
        std::vector<LPARAM> after;
        for (int i = 0; i < 37; ++i)
            after.push_back(param_of(list, i));
        // Order can be checked for this comparison alone, since it does rank different tens. The
        // other two define no order to expect.
        if (c.compare == never_equal) {
            EXPECT_TRUE(std::is_sorted(after.begin(), after.end(),
                                       [](LPARAM a, LPARAM b) { return a / 10 < b / 10; }));
        }
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);
    }
}

TEST_F(ItemsTest, CallbackTextsComeFromTheParentWithTheItemData) {
    HWND list = make_list(LVS_REPORT, 300, 120);
    add_columns(list, {80, 80});
    std::map<std::pair<int, int>, LPARAM> asked;
    // Records which cell was asked for and with what data, then builds a text from the last digit
    // of lParam and the column. Item 321 has lParam 1321, so its column 1 reads "P1:1".
    s_texts = [&](int item, int column, LPARAM param) {
        asked[{item, column}] = param;
        return u"P" + std::u16string(1, static_cast<char16_t>(u'0' + param % 10)) + u":" +
               std::u16string(1, static_cast<char16_t>(u'0' + column));
    };
    for (int i = 0; i < 500; ++i) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = i;
        // This value marks the text as one the parent supplies on request. The loop sets it for
        // both columns of all 500 rows, far more than the list can show.
        item.pszText = LPSTR_TEXTCALLBACK;
        item.cchTextMax = 260;
        item.lParam = 1000 + i;
        ASSERT_EQ(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)), i);
        LVITEMW sub{};
        sub.iSubItem = 1;
        sub.pszText = LPSTR_TEXTCALLBACK;
        SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&sub));
    }
    EXPECT_EQ(s_dispinfo_calls, 0) << "nothing is asked before it is needed";
    testkit::pump();
    // Painting asks for the rows that show only.
    int per_page = static_cast<int>(SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0));
    EXPECT_GT(s_dispinfo_calls, 0);
    // Two columns are asked for in each visible row, and the extra row allows for one partly
    // showing at the bottom.
    EXPECT_LE(s_dispinfo_calls, 2 * (per_page + 1));
    // Forgets what painting asked for, so that the map then holds the one cell read explicitly.
    asked.clear();
    EXPECT_EQ(text(list, 321, 1), u"P1:1");
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ((asked[{321, 1}]), 1321) << "the handler gets the item's lParam";
    // A handler may also point pszText at a text of its own instead of filling the buffer.
    s_own_text = true;
    EXPECT_EQ(text(list, 4, 0), u"P4:0");
    s_own_text = false;
    LVFINDINFOW info{};
    info.flags = LVFI_STRING;
    info.psz = u"P7:0";
    // A text search has to ask the parent for the texts it compares. Items 7 and 17 both answer
    // "P7:0", and the first match is returned.
    EXPECT_EQ(SendMessage(list, LVM_FINDITEM, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&info)), 7);
}

TEST_F(ItemsTest, OwnerDataKeepsTheCountAndStatesOnly) {
    HWND list = make_list(LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL);
    add_columns(list, {80, 80});
    // The list stores no data for its items in this mode, so the handler expects lParam 0 and
    // works from the index. Item 27 gives 27 % 26 = 1, the letter b, and with column 1 the text
    // "b1".
    s_texts = [](int item, int column, LPARAM param) {
        EXPECT_EQ(param, 0);
        return std::u16string(1, static_cast<char16_t>(u'a' + item % 26)) +
               std::u16string(1, static_cast<char16_t>(u'0' + column));
    };
    EXPECT_TRUE(SendMessage(list, LVM_SETITEMCOUNT, 50, LVSICF_NOSCROLL));
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 50);
    EXPECT_EQ(text(list, 27, 1), u"b1");
    // With the items owned by the parent, inserting, sorting and setting a text are refused, each
    // with its message's failure value.
    EXPECT_EQ(insert(list, 0, u"x", 1), -1);
    EXPECT_FALSE(SendMessage(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&always_after)));
    LVITEMW sub{};
    sub.pszText = const_cast<LPWSTR>(u"x");
    EXPECT_FALSE(SendMessage(list, LVM_SETITEMTEXT, 0, reinterpret_cast<LPARAM>(&sub)));
    take();
    set_state(list, 30, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(take(), (Log{"changing 30 0>3", "changed 30 0>3"}));
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 30);
    // Item 30 lies beyond the new count of 10, so the focus, the mark and the selection it held
    // must go with it instead of pointing at a missing item.
    SendMessage(list, LVM_SETITEMCOUNT, 10, 0);
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), -1);
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTIONMARK, 0, 0), -1);
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 0);
}

} // namespace
} // namespace olza::test
