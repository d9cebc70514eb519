// LVS_EX_CHECKBOXES: the boxes the control makes, ticking by tap and by the space key with the
// parent's say in it, and who owns the box pictures.

#include "listview_test.h"

#include "platform/core/constants.h"

namespace olza::test {
namespace {

using ChecksTest = ListViewTest;

// The state image index sits in bits 12 to 15 of an item's state, so index 1, the clear box, is
// 4096 and index 2, the ticked one, is 8192. Index 0 means no image.
constexpr UINT kClear = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kTicked = INDEXTOSTATEIMAGEMASK(2);

// The log writes states in decimal, so a tick on item 1 reads "changing 1 4096>8192".
std::string num(UINT n) {
    return std::to_string(n);
}

void checkboxes(HWND list, bool on) {
    // The first value is the mask of styles to change, so the list's other extended styles stay as
    // they are.
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, on ? LVS_EX_CHECKBOXES : 0);
}

HIMAGELIST state_list(HWND list) {
    return reinterpret_cast<HIMAGELIST>(SendMessage(list, LVM_GETIMAGELIST, LVSIL_STATE, 0));
}

// The middle of an item's state image, in client coordinates.
POINT box_of(HWND list, int item) {
    // The state image lies directly left of the icon and is taken to be 16 pixels wide, which puts
    // its centre 8 pixels left of the icon's edge. The height comes from the whole row.
    RECT bounds = ListViewTest::item_rect(list, item);
    RECT icon = ListViewTest::item_rect(list, item, LVIR_ICON);
    return POINT{icon.left - 8, (bounds.top + bounds.bottom) / 2};
}

void tap_box(HWND list, int item) {
    POINT p = box_of(list, item);
    ListViewTest::tap_client(list, p.x, p.y);
}

// Dark pixels left of an item's icon: the box's frame, and the tick when there is one.
int dark_pixels(HWND list, int item) {
    testkit::pump();
    RECT bounds = ListViewTest::item_rect(list, item);
    RECT icon = ListViewTest::item_rect(list, item, LVIR_ICON);
    HDC dc = GetDC(list);
    int n = 0;
    for (int y = bounds.top; y < bounds.bottom; ++y)
        for (int x = bounds.left; x < icon.left; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            // The three channels add up to at most 765, so a sum below 200 counts only pixels
            // close to black.
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 200)
                ++n;
        }
    ReleaseDC(list, dc);
    return n;
}

TEST_F(ChecksTest, TheStyleGivesEveryItemAClearBox) {
    HWND list = make_list(LVS_REPORT);
    add_columns(list, {100, 80});
    add_rows(list, {{u"a", u"1"}, {u"b", u"2"}, {u"c", u"3"}});
    set_state(list, 1, kTicked, LVIS_STATEIMAGEMASK);
    // Items 1 and 2 get state images before the style is on, one of them with an index beyond the
    // two boxes, so the loop below can show that both are reset to the clear box.
    set_state(list, 2, INDEXTOSTATEIMAGEMASK(5), LVIS_STATEIMAGEMASK);
    EXPECT_EQ(state_list(list), nullptr);
    // Empties the log of what the setup caused, so that the next take covers only the style
    // change.
    take();

    checkboxes(list, true);
    EXPECT_EQ(take(), Log{}) << "set up without notifications";
    HIMAGELIST boxes = state_list(list);
    ASSERT_NE(boxes, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(boxes), 2);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(state(list, i, LVIS_STATEIMAGEMASK), kClear) << "earlier state images are dropped";
        EXPECT_EQ(ListView_GetCheckState(list, i), 0u);
    }
    EXPECT_GE(item_rect(list, 0).bottom - item_rect(list, 0).top, 16) << "rows hold the box";

    // Turning it on again changes nothing.
    ListView_SetCheckState(list, 0, TRUE);
    // Item 0 is ticked at this point; a second set-up of the boxes would clear it or replace the
    // image list.
    checkboxes(list, true);
    EXPECT_EQ(ListView_GetCheckState(list, 0), 1u);
    EXPECT_EQ(state_list(list), boxes);

    // Items inserted later: a clear box unless they bring a state image.
    struct Case {
        const char* what;
        UINT state;
        UINT check;
    };
    const Case cases[] = {
        {"no state", 0, 0u},
        {"selected", LVIS_SELECTED, 0u},
        {"ticked", kTicked, 1u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_STATE;
        // Far beyond the last item, so the real position is taken from the reply and not from this
        // number.
        item.iItem = 100;
        item.pszText = const_cast<LPWSTR>(u"new");
        item.state = c.state;
        item.stateMask = 0xFFFF;
        int at = static_cast<int>(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
        ASSERT_GE(at, 0);
        EXPECT_EQ(ListView_GetCheckState(list, at), c.check);
    }

    // The pictures: a clear box and a ticked one.
    SetFocus(m_parent);
    // Item 1 is still clear and item 0 ticked, so the difference between the two counts is the
    // tick.
    int clear = dark_pixels(list, 1);
    int ticked = dark_pixels(list, 0);
    EXPECT_GT(clear, 0) << "the box is drawn";
    EXPECT_GT(ticked, clear + 4) << "the tick is drawn";

    // Without a state image there is no box: the check state reads -1.
    set_state(list, 1, 0, LVIS_STATEIMAGEMASK);
    // The check state is the state image index less one: 1 gives 0, 2 gives 1, and 0 wraps round
    // to the largest UINT.
    EXPECT_EQ(ListView_GetCheckState(list, 1), static_cast<UINT>(-1));

    // Owner-data lists give their new items clear boxes too.
    HWND od = make_list(LVS_REPORT | LVS_OWNERDATA);
    checkboxes(od, true);
    // The style is already on when the count is set, so these items get their boxes on arrival and
    // not through the style change.
    SendMessage(od, LVM_SETITEMCOUNT, 3, 0);
    EXPECT_EQ(ListView_GetCheckState(od, 2), 0u);
}

TEST_F(ChecksTest, TapsOnTheBoxAndTheSpaceKeyTick) {
    HWND list = make_list(LVS_REPORT);
    add_columns(list, {100, 80});
    add_rows(list, {{u"a", u"1"}, {u"b", u"2"}, {u"c", u"3"}});
    checkboxes(list, true);
    SetFocus(list);
    take();
    RECT label = item_rect(list, 2, LVIR_LABEL);
    const std::string clear = num(kClear);
    const std::string ticked = num(kTicked);
    // Selection and focus are part of the same state value: a clear box with both is 4096 + 2 + 1
    // = 4099, a ticked one 8195.
    const std::string chosen = num(kClear | LVIS_SELECTED | LVIS_FOCUSED);
    const std::string chosen_ticked = num(kTicked | LVIS_SELECTED | LVIS_FOCUSED);
    struct Step {
        const char* what;
        std::function<void()> act;
        Log expected;
        // The expected check state of all three items after the step, so a tick on the wrong item
        // is caught too.
        UINT checks[3];
    };
    const Step steps[] = {
        {"a tap on a box ticks it and leaves the selection alone",
         [&] { tap_box(list, 1); },
         {"changing 1 " + clear + ">" + ticked, "changed 1 " + clear + ">" + ticked, "click 1:0"},
         {0, 1, 0}},
        {"a second tap clears it",
         [&] { tap_box(list, 1); },
         {"changing 1 " + ticked + ">" + clear, "changed 1 " + ticked + ">" + clear, "click 1:0"},
         {0, 0, 0}},
        {"a tap on the label selects and does not tick",
         [&] { tap_client(list, (label.left + label.right) / 2, (label.top + label.bottom) / 2); },
         {"changing 2 " + clear + ">" + chosen, "changed 2 " + clear + ">" + chosen, "click 2:0"},
         {0, 0, 0}},
        {"space ticks the focused item",
         [&] { testkit::press(VK_SPACE); },
         {"key 32", "changing 2 " + chosen + ">" + chosen_ticked,
          "changed 2 " + chosen + ">" + chosen_ticked},
         {0, 0, 1}},
        {"and clears it again",
         [&] { testkit::press(VK_SPACE); },
         {"key 32", "changing 2 " + chosen_ticked + ">" + chosen,
          "changed 2 " + chosen_ticked + ">" + chosen},
         {0, 0, 0}},
        {"each tap of a double tap counts",
         [&] {
             // The second tap goes to the same screen point through testkit directly and is
             // reported as "dblclk". It still toggles, so the pair of taps ends with a clear box.
             tap_box(list, 0);
             POINT p = box_of(list, 0);
             ClientToScreen(list, &p);
             testkit::tap_at(p.x, p.y);
         },
         {"changing 0 " + clear + ">" + ticked, "changed 0 " + clear + ">" + ticked, "click 0:0",
          "changing 0 " + ticked + ">" + clear, "changed 0 " + ticked + ">" + clear, "dblclk 0:0"},
         {0, 0, 0}},
        {"the caller ticks through the helper",
         [&] { ListView_SetCheckState(list, 0, TRUE); },
         {"changing 0 " + clear + ">" + ticked, "changed 0 " + clear + ">" + ticked},
         {1, 0, 0}},
    };
    // The steps build on each other and must stay in this order: the tap on item 2's label gives
    // the space key its focused item, and each expected log starts from the box the step before
    // left.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(take(), s.expected);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ListView_GetCheckState(list, i), s.checks[i]) << "item " << i;
    }
    // Item 2 is still the only selected one, although the boxes of items 0 and 1 were tapped and
    // ticked after it was chosen.
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    EXPECT_EQ(GetFocus(), list);

    // A box taken away (state image 0) no longer ticks.
    set_state(list, 1, 0, LVIS_STATEIMAGEMASK);
    take();
    tap_box(list, 1);
    // The tap is still reported as a click; what is missing is the changing and changed pair.
    EXPECT_EQ(take(), Log{"click 1:0"});
    EXPECT_EQ(state(list, 1, LVIS_STATEIMAGEMASK), 0u);

    // Without the style neither the tap nor the key ticks.
    checkboxes(list, false);
    // Item 0 was left ticked by the last step. Both items get an explicit clear image, so a toggle
    // would show up as kTicked in the checks below.
    set_state(list, 0, kClear, LVIS_STATEIMAGEMASK);
    set_state(list, 2, kClear, LVIS_STATEIMAGEMASK);
    take();
    tap_box(list, 0);
    testkit::press(VK_SPACE);
    EXPECT_EQ(state(list, 0, LVIS_STATEIMAGEMASK), kClear);
    EXPECT_EQ(state(list, 2, LVIS_STATEIMAGEMASK), kClear);
}

TEST_F(ChecksTest, TheParentMayRefuseATick) {
    HWND list = make_list(LVS_REPORT);
    add_columns(list, {100});
    add_rows(list, {{u"a"}, {u"b"}});
    checkboxes(list, true);
    s_answer = [](const NMHDR& h) -> LRESULT {
        // Other notifications get 0 and are not read as NMLISTVIEW, since only the common NMHDR
        // start is certain for them.
        if (h.code != LVN_ITEMCHANGING)
            return 0;
        const auto& nm = reinterpret_cast<const NMLISTVIEW&>(h);
        // Only a new state with the ticked box is refused. Selecting item 1 brings 4099, whose
        // image bits are still kClear, so that change goes through.
        return (nm.uNewState & LVIS_STATEIMAGEMASK) == kTicked ? TRUE : FALSE;
    };
    tap_box(list, 0);
    EXPECT_EQ(ListView_GetCheckState(list, 0), 0u) << "refused by tap";
    RECT label = item_rect(list, 1, LVIR_LABEL);
    // Makes item 1 the focused item, which is the one the space key acts on.
    tap_client(list, (label.left + label.right) / 2, (label.top + label.bottom) / 2);
    testkit::press(VK_SPACE);
    EXPECT_EQ(ListView_GetCheckState(list, 1), 0u) << "refused by key";
    EXPECT_EQ(state(list, 1, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED | LVIS_FOCUSED);
    Log log = take();
    // A refused change must not be announced as done: "changing" may be in the log, but "changed"
    // may not.
    EXPECT_EQ(std::count(log.begin(), log.end(), "changed 0 " + num(kClear) + ">" + num(kTicked)), 0);
}

TEST_F(ChecksTest, TheBoxPicturesBelongToTheControl) {
    struct Case {
        const char* what;
        DWORD style;
    };
    // LVS_SHAREIMAGELISTS leaves the caller's lists to the caller; the boxes were made by the
    // control and go with it in both cases.
    const Case cases[] = {{"own image lists", 0}, {"shared image lists", LVS_SHAREIMAGELISTS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND list = make_list(LVS_REPORT | c.style);
        checkboxes(list, true);
        HIMAGELIST boxes = state_list(list);
        ASSERT_NE(boxes, nullptr);
        DestroyWindow(list);
        // Destroying a list that no longer exists returns FALSE, which is how these tests find out
        // that the control has already freed it.
        EXPECT_FALSE(ImageList_Destroy(boxes)) << "made by the control, gone with it";
    }

    // Turning the style off drops them; the items keep their state images.
    HWND list = make_list(LVS_REPORT);
    add_rows(list, {{u"a"}});
    checkboxes(list, true);
    HIMAGELIST boxes = state_list(list);
    // Ticked before the style goes off, so that the last check can tell a kept state image from
    // one reset to clear.
    ListView_SetCheckState(list, 0, TRUE);
    checkboxes(list, false);
    EXPECT_EQ(state_list(list), nullptr);
    EXPECT_FALSE(ImageList_Destroy(boxes));
    EXPECT_EQ(state(list, 0, LVIS_STATEIMAGEMASK), kTicked);

    // A caller's own state images stay and serve as the boxes.
    HIMAGELIST own = ImageList_Create(16, 16, ILC_COLOR32, 2, 0);
    SendMessage(list, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(own));
    checkboxes(list, true);
    EXPECT_EQ(state_list(list), own);
    checkboxes(list, false);
    EXPECT_EQ(state_list(list), own) << "not the control's to drop";

    // Boxes the caller takes back with LVM_SETIMAGELIST are the caller's.
    HWND other = make_list(LVS_REPORT);
    checkboxes(other, true);
    // Setting a null list returns the previous one and hands it over. The control no longer holds
    // it, so it outlives the window with both pictures and the caller has to destroy it.
    HIMAGELIST made = reinterpret_cast<HIMAGELIST>(SendMessage(other, LVM_SETIMAGELIST, LVSIL_STATE, 0));
    ASSERT_NE(made, nullptr);
    DestroyWindow(other);
    EXPECT_EQ(ImageList_GetImageCount(made), 2);
    EXPECT_TRUE(ImageList_Destroy(made));
    // The caller's list is still set as the state images here, so destroying the window destroys
    // it as well.
    DestroyWindow(list);
    EXPECT_FALSE(ImageList_Destroy(own)) << "the list owned it (no LVS_SHAREIMAGELISTS)";
}

} // namespace
} // namespace olza::test
