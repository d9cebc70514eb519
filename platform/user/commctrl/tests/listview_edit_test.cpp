// Label editing: the edit box over the label, LVN_BEGINLABELEDIT and LVN_ENDLABELEDIT, commit and
// cancel, the parent's answers, and an edit started again from the end notification.

#include "listview_test.h"

#include "platform/core/constants.h"
#include "platform/user/controls/edit.h"

namespace olza::test {
namespace {

// Drives in-place label editing with messages and simulated stylus and keys, and compares the
// parent's log with the list's state after each stage. A three-row list is focused and its log
// emptied, start opens the box and gives its handle, and typing, a key, a focus change or elapsed
// time moves the edit on. take() hands over the entries gathered since the last call, so its
// placement decides what an expected log covers. s_answer holds the parent's reply and is shared
// state, set before the notification it has to answer.
class EditTest : public ListViewTest {
protected:
    // The focus is set before the log is emptied, so later logs start without a "setfocus" entry
    // and the box has a focus to take from the list.
    HWND make_names() {
        HWND list = make_list(LVS_REPORT | LVS_SINGLESEL | LVS_EDITLABELS);
        add_columns(list, {120});
        add_rows(list, {{u"Alpha"}, {u"Beta"}, {u"Gamma"}});
        SetFocus(list);
        take();
        return list;
    }
    static HWND edit_of(HWND list) {
        return reinterpret_cast<HWND>(SendMessage(list, LVM_GETEDITCONTROL, 0, 0));
    }
    // Gives null when no edit begins: the parent refuses, the item does not exist, or item is -1,
    // which cancels a running edit.
    static HWND start(HWND list, int item) {
        return reinterpret_cast<HWND>(SendMessage(list, LVM_EDITLABEL, static_cast<WPARAM>(item), 0));
    }
};

TEST_F(EditTest, TheEndOfAnEditGivesTheTypedTextOrNull) {
    struct Case {
        const char* what;
        BYTE key;       // how the edit ends
        LRESULT answer; // to LVN_ENDLABELEDIT
        Log expected;   // from the end on
        const char16_t* label;
    };
    // The Esc case answers TRUE on purpose: a cancelled edit reports null text, and even an
    // accepting parent leaves "Beta" in place.
    const Case cases[] = {
        {"Enter, taken",
         VK_RETURN,
         TRUE,
         {"end 1 Delta", "changing 1 text", "changed 1 text", "setfocus"},
         u"Delta"},
        {"Enter, refused", VK_RETURN, FALSE, {"end 1 Delta", "setfocus"}, u"Beta"},
        {"Esc", VK_ESCAPE, TRUE, {"end 1 null", "setfocus"}, u"Beta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND list = make_names();
        s_answer = [&c](const NMHDR& h) -> LRESULT { return h.code == LVN_ENDLABELEDIT ? c.answer : 0; };
        HWND edit = start(list, 1);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit_of(list), edit);
        EXPECT_EQ(GetFocus(), edit);
        EXPECT_EQ(testkit::text_of(edit), u"Beta");
        EXPECT_EQ(take(), (Log{"begin 1 Beta", "killfocus"})) << "the box takes the focus from the list";
        testkit::type(u"Delta"); // replaces the selected text
        testkit::press(c.key);
        // The list gets the focus back when the box goes.
        EXPECT_EQ(take(), c.expected);
        EXPECT_FALSE(IsWindow(edit));
        EXPECT_EQ(edit_of(list), nullptr);
        EXPECT_EQ(GetFocus(), list);
        EXPECT_EQ(text(list, 1), c.label);
        DestroyWindow(list);
        // The handler refers to this round's case, so it is dropped before the next one. It stays
        // in place during DestroyWindow, which may still notify.
        s_answer = nullptr;
    }
}

TEST_F(EditTest, TheParentMayRefuseToStart) {
    HWND list = make_names();
    s_answer = [](const NMHDR& h) -> LRESULT { return h.code == LVN_BEGINLABELEDIT ? TRUE : 0; };
    EXPECT_EQ(start(list, 0), nullptr);
    EXPECT_EQ(edit_of(list), nullptr);
    EXPECT_EQ(GetWindow(list, GW_CHILD), nullptr) << "the box is gone";
    EXPECT_EQ(take(), (Log{"begin 0 Alpha"}));
    EXPECT_EQ(start(list, 5), nullptr);
}

TEST_F(EditTest, LosingTheFocusKeepsTheTextAndEditLabelMinusOneCancels) {
    HWND list = make_names();
    // Without TRUE for the end notification the typed text would be discarded, as in the refused
    // Enter case above.
    s_answer = [](const NMHDR& h) -> LRESULT { return h.code == LVN_ENDLABELEDIT ? TRUE : 0; };
    ASSERT_NE(start(list, 2), nullptr);
    testkit::type(u"Omega");
    SetFocus(m_parent);
    testkit::pump();
    EXPECT_EQ(text(list, 2), u"Omega");
    EXPECT_EQ(GetFocus(), m_parent) << "the focus stays where it went";

    ASSERT_NE(start(list, 0), nullptr);
    take();
    // The parent would still accept a text here, but a cancel offers null, so "Alpha" stays.
    EXPECT_EQ(start(list, -1), nullptr);
    Log log = take();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "end 0 null");
    EXPECT_EQ(text(list, 0), u"Alpha");
}

// The suite's rename: a name already taken is refused and the edit starts again at once.
TEST_F(EditTest, TheParentMayStartAgainFromTheEnd) {
    HWND list = make_names();
    int ends = 0;
    // The restart happens while the list is still inside the first edit's end notification.
    // Counting to 1 stops the second end from opening a third box, and the answer 0 refuses
    // "Gamma".
    s_answer = [&](const NMHDR& h) -> LRESULT {
        if (h.code == LVN_ENDLABELEDIT && ++ends == 1)
            start(list, 1);
        return 0;
    };
    HWND first = start(list, 1);
    ASSERT_NE(first, nullptr);
    testkit::type(u"Gamma");
    testkit::press(VK_RETURN);
    // The list must name the new box here: finishing the first edit after the handler returns must
    // not clear or destroy the second.
    HWND second = edit_of(list);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(GetFocus(), second);
    EXPECT_EQ(testkit::text_of(second), u"Beta");
    testkit::press(VK_ESCAPE);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(edit_of(list), nullptr);
}

TEST_F(EditTest, ATapOnTheFocusedLabelEditsAfterTheDoubleTapTime) {
    HWND list = make_names();
    tap_item(list, 0);
    take();
    RECT r = item_rect(list, 0, LVIR_LABEL);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // Waiting past the double-tap time keeps the next tap from pairing with the one that selected
    // the row.
    testkit::advance(GetDoubleClickTime() + 1);
    ClientToScreen(list, &p);
    testkit::tap_at(p.x, p.y);
    EXPECT_EQ(edit_of(list), nullptr) << "not before the double-tap time";
    testkit::advance(GetDoubleClickTime());
    ASSERT_NE(edit_of(list), nullptr);
    EXPECT_EQ(take(), (Log{"click 0:0", "begin 0 Alpha", "killfocus"}));
    testkit::press(VK_ESCAPE);
    // A double tap does not edit.
    take();
    testkit::advance(GetDoubleClickTime() + 1);
    testkit::tap_at(p.x, p.y);
    testkit::tap_at(p.x, p.y);
    // This wait covers the moment at which a single tap would have opened the box, so it shows
    // that the second tap called the pending edit off.
    testkit::advance(GetDoubleClickTime() + 1);
    EXPECT_EQ(edit_of(list), nullptr);
    EXPECT_EQ(take(), (Log{"click 0:0", "dblclk 0:0"}));
}

} // namespace
} // namespace olza::test
