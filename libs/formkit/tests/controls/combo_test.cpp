// The typed combo boxes: parsing on leaving, the history of a drop-down combo box, Esc, IsNull
// before leaving, GetStr.

#include "libs/formkit/tests/controls/fields_fixture.h"

#include <vector>

namespace formkit_test {
namespace {

using ComboTest = FieldsTest;
using Texts = std::vector<std::u16string>;

// Reads the list through window messages, so the tests compare what the control really holds.
Texts entries(HWND combo) {
    Texts texts;
    int n = static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        int length = static_cast<int>(::SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
        // CB_GETLBTEXTLEN does not count the terminator that CB_GETLBTEXT writes, hence one extra
        // character, which is cut off again below so that comparisons match.
        std::u16string text(static_cast<size_t>(length) + 1, u'\0');
        ::SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length));
        texts.push_back(text);
    }
    return texts;
}

TEST_F(ComboTest, HistoryKeepsFiveTypedValuesAtTheTop) {
    struct Case {
        const char* what;
        Texts filled;
        const char16_t* typed;
        Texts after;
        int selected;
    };
    const Texts five = {u"a", u"b", u"c", u"d", u"e"};
    // New text pushes out the fifth entry only. With a to f filled in, e drops while f, beyond the
    // first five, stays, so six entries remain.
    const Case cases[] = {
        {"new text goes on top, the fifth drops", five, u"new", {u"new", u"a", u"b", u"c", u"d"}, 0},
        {"an equal entry is selected in place", five, u"c", five, 2},
        {"letter case makes a new entry", five, u"C", {u"C", u"a", u"b", u"c", u"d"}, 0},
        {"six filled by the screen: six remain",
         {u"a", u"b", u"c", u"d", u"e", u"f"},
         u"new",
         {u"new", u"a", u"b", u"c", u"d", u"f"},
         0},
        {"a short list grows", {u"a", u"b"}, u"x", {u"x", u"a", u"b"}, 0},
        {"trailing blanks are not kept", {u"a"}, u"q  ", {u"q", u"a"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh dialog for each case keeps one case's history out of the next.
        FieldsDialog dialog;
        dialog.m_on_init = [&](FieldsDialog& d) {
            for (const std::u16string& text : c.filled)
                d.m_combo.AddString(text.c_str());
        };
        run_modal(dialog, [&](HWND dlg) {
            HWND combo = item(dlg, IDC_COMBO_STR);
            enter_text(combo, c.typed);
            EXPECT_EQ(entries(combo), c.after);
            EXPECT_EQ(dialog.m_combo.GetCurSel(), c.selected);
            // The value must equal the selected entry, so the trailing blanks of the last case
            // have to be gone from the value as well as from the list.
            EXPECT_EQ(dialog.m_combo.GetVal(), c.after[static_cast<size_t>(c.selected)].c_str());
        });
    }
}

TEST_F(ComboTest, AnEmptyTextLeavesTheHistoryAlone) {
    FieldsDialog dialog;
    dialog.m_on_init = [](FieldsDialog& d) { d.m_combo.AddString(u"a"); };
    run_modal(dialog, [&](HWND dlg) {
        HWND combo = item(dlg, IDC_COMBO_STR);
        // Tab leaves the field with nothing typed, which must neither add a blank entry nor move
        // the existing one.
        focus(combo);
        press(VK_TAB);
        EXPECT_EQ(entries(combo), Texts{u"a"});
        EXPECT_TRUE(dialog.m_combo.IsNull());
    });
}

// Both limits are inclusive, so -30 and 60 are taken, while 70 and -31 bring back the initial
// 20.0.
TEST_F(ComboTest, NumbersOutsideTheLimitsKeepTheValue) {
    struct Case {
        const char16_t* typed;
        const char16_t* shown;
        double value;
    };
    // -30 .. 60 with 1 decimal, initially 20.
    const Case cases[] = {
        {u"70", u"20.0", 20.0},    {u"-30", u"-30.0", -30.0}, {u"60", u"60.0", 60.0},
        {u"12.34", u"12.3", 12.3}, {u"-31", u"20.0", 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        FieldsDialog dialog;
        run_modal(dialog, [&](HWND dlg) {
            HWND combo = item(dlg, IDC_COMBO_DBL);
            enter_text(combo, c.typed);
            EXPECT_EQ(text_of(combo), c.shown);
            // Typing 12.34 must store 12.3, so the rounding applies to the value and not just to
            // its text. The small tolerance is there because 12.3 has no exact binary form.
            EXPECT_NEAR(dialog.m_comboDbl.GetVal(), c.value, 1e-9);
        });
    }
}

TEST_F(ComboTest, IsNullReadsTheStoredValueNotTheText) {
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        HWND combo = item(dlg, IDC_COMBO_DBL);
        focus(combo);
        // A single Backspace empties the box, which requires the whole text to be selected when
        // the focus arrives.
        press(VK_BACK);
        EXPECT_EQ(text_of(combo), u"");
        // This differs from TEdit::IsNull, which reads the window text first; here the stored 20
        // still counts until Tab stores the empty text.
        EXPECT_FALSE(dialog.m_comboDbl.IsNull()) << "the focus has not left yet";
        press(VK_TAB);
        EXPECT_TRUE(dialog.m_comboDbl.IsNull());
        EXPECT_EQ(dialog.m_comboDbl.GetVal(), 1.0e9);
    });
}

TEST_F(ComboTest, EscRestoresTheShownValueAndStays) {
    FieldsDialog dialog;
    int result = run_modal(dialog, [&](HWND dlg) {
        HWND combo = item(dlg, IDC_COMBO_DBL);
        focus(combo);
        type(u"45");
        // The first Esc is used up restoring the text and the dialog stays open. The second finds
        // nothing to restore, reaches the dialog and ends it with IDCANCEL.
        press(VK_ESCAPE);
        EXPECT_EQ(text_of(combo), u"20.0");
        EXPECT_TRUE(dialog.ContinueModal());
        press(VK_ESCAPE);
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(ComboTest, EnterMovesOnAndSetsTheFlag) {
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        focus(item(dlg, IDC_COMBO_STR));
        type(u"x");
        press(VK_RETURN);
        // The dialog records the flag for each item as the focus leaves it. Leaving again with Tab
        // must give 0, so an earlier Enter does not linger.
        EXPECT_EQ(dialog.m_enter_on_leave[IDC_COMBO_STR], 1);
        EXPECT_EQ(focus_id(), IDC_COMBO_LIST);
        focus(item(dlg, IDC_COMBO_STR));
        press(VK_TAB);
        EXPECT_EQ(dialog.m_enter_on_leave[IDC_COMBO_STR], 0);
    });
}

// An open drop-down list takes Enter itself: the highlighted entry is chosen and the focus stays;
// the next Enter moves on.
TEST_F(ComboTest, EnterOnAnOpenListChoosesTheEntry) {
    FieldsDialog dialog;
    dialog.m_on_init = [](FieldsDialog& d) {
        for (const char16_t* text : {u"0", u"1", u"2", u"3"})
            d.m_list.AddString(text);
        d.m_list.SetCurSel(0);
    };
    run_modal(dialog, [&](HWND dlg) {
        HWND list = item(dlg, IDC_COMBO_LIST);
        focus(list);
        SendMessage(list, CB_SHOWDROPDOWN, TRUE, 0);
        // Had the list not opened, the Enter below would test the closed case instead, so the test
        // stops here.
        ASSERT_NE(SendMessage(list, CB_GETDROPPEDSTATE, 0, 0), 0);
        // From entry 0, two steps down highlight entry 2.
        press(VK_DOWN);
        press(VK_DOWN);
        press(VK_RETURN);
        EXPECT_EQ(SendMessage(list, CB_GETDROPPEDSTATE, 0, 0), 0);
        EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 2) << "the highlighted entry chosen";
        EXPECT_EQ(focus_id(), IDC_COMBO_LIST);
        // With the list closed, Enter moves the focus and must leave the chosen entry alone.
        press(VK_RETURN);
        EXPECT_NE(focus_id(), IDC_COMBO_LIST) << "a closed list moves on";
        EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 2);
    });
}

TEST_F(ComboTest, ValuesAndTexts) {
    FieldsDialog dialog;
    dialog.m_on_init = [](FieldsDialog& d) {
        for (const char16_t* text : {u"0", u"1", u"2", u"3"})
            d.m_list.AddString(text);
    };
    run_modal(dialog, [&](HWND dlg) {
        // GetStr formats a given number without touching the stored value and returns an empty
        // text outside the limits: 61 is above 60, while -30 is exactly on the lower one.
        EXPECT_EQ(dialog.m_comboDbl.GetStr(61.0), u"");
        EXPECT_EQ(dialog.m_comboDbl.GetStr(-30.0), u"-30.0");
        // 12.25 is exact in binary and so a true tie; the result shows that halves round up here
        // rather than to the even digit, which would give 12.2.
        EXPECT_EQ(dialog.m_comboDbl.GetStr(12.25), u"12.3");
        EXPECT_EQ(dialog.m_list.GetStr(10), u"");
        // The list holds only 0 to 3, yet 9 is formatted: the limits decide, not the entries.
        EXPECT_EQ(dialog.m_list.GetStr(9), u"9");
        // No entry has been selected yet, so the list reports the no-value number.
        EXPECT_EQ(dialog.m_list.GetVal(), 999999999);
        // A number this large is taken as no value although it lies outside the limits, whereas
        // 99.0 below is simply ignored and the field stays empty. RevertVal then goes back to the
        // initial 20.
        dialog.m_comboDbl.SetVal(1.0e12);
        EXPECT_TRUE(dialog.m_comboDbl.IsNull());
        dialog.m_comboDbl.SetVal(99.0); // outside: ignored
        EXPECT_TRUE(dialog.m_comboDbl.IsNull());
        dialog.m_comboDbl.RevertVal();
        EXPECT_EQ(text_of(item(dlg, IDC_COMBO_DBL)), u"20.0");
        // The drop-down list: choosing an item and leaving takes its number.
        focus(item(dlg, IDC_COMBO_LIST));
        // Nothing is selected beforehand, so the first Down picks 0 and the second picks 1.
        press(VK_DOWN);
        press(VK_DOWN);
        press(VK_TAB);
        EXPECT_EQ(dialog.m_list.GetVal(), 1);
        dialog.m_combo.SetVal(u"abc   ");
        EXPECT_EQ(text_of(item(dlg, IDC_COMBO_STR)), u"abc");
    });
}

} // namespace
} // namespace formkit_test
