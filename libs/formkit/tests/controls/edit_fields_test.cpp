// The typed edit fields on a live dialog: what a typed text becomes when the focus leaves, the
// display and editing forms, refused characters, Esc, and the light-yellow colour of fields
// with a hold menu.

#include "libs/formkit/tests/controls/fields_fixture.h"

#include "outside/padstate/padstate.h"
#include "platform/device/sound.h"
#include "platform/screen/screen.h"

#include <vector>

namespace formkit_test {
namespace {

using EditFieldsTest = FieldsTest;

// One entry made in one field, with the text that the field must show afterwards.
struct TextCase {
    int id;
    const char16_t* typed; // nullptr: the field is emptied
    const char16_t* shown; // after the focus left
};

// Typed into the field and left with Tab.
void run_text_cases(const std::vector<TextCase>& cases, FieldLimits limits = {}) {
    for (const TextCase& c : cases) {
        // The text is cut down to single-byte characters for the failure message only; what is
        // typed further down is the original.
        SCOPED_TRACE(testing::Message()
                     << "field " << c.id << " typed "
                     << (c.typed ? std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed))
                                 : "(empty)"));
        // A new dialog for each case, so a refused text falls back to the initial value and not to
        // what the row before left behind.
        FieldsDialog dialog(limits);
        run_modal(dialog, [&](HWND dlg) {
            HWND field = item(dlg, c.id);
            focus(field);
            // Taking the focus selects the whole text: typing therefore replaces it, and a single
            // Backspace empties the field.
            if (c.typed != nullptr)
                type(c.typed);
            else
                press(VK_BACK);
            press(VK_TAB);
            EXPECT_EQ(text_of(field), c.shown);
        });
    }
}

// Both bounds belong to the range. An accepted text is rewritten from its value, so "+7" loses its
// sign and " 8" its blank, and an emptied field stays empty and does not fall back to 50.
TEST_F(EditFieldsTest, IntegerFieldKeepsItsValueWhenTheTextIsOutOfRange) {
    // 0..100, initially 50.
    run_text_cases({
        {IDC_INT, u"150", u"50"},
        {IDC_INT, u"-1", u"50"},
        {IDC_INT, u"0", u"0"},
        {IDC_INT, u"100", u"100"},
        {IDC_INT, u"+7", u"7"},
        {IDC_INT, u" 8", u"8"},
        {IDC_INT, nullptr, u""},
    });
}

// The steps build on one another: each starts from the value, text and format the previous one
// left, so their order matters.
TEST_F(EditFieldsTest, IntegerFieldValues) {
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        HWND field = item(dlg, IDC_INT);
        EXPECT_EQ(dialog.m_int.GetVal(), 50);
        enter_text(field, u"150");
        EXPECT_EQ(dialog.m_int.GetVal(), 50);
        // A text longer than the field takes, as a program could set it, must not wrap into the
        // range: 4294967346 is 50 above 2^32.
        ::SetWindowText(field, u"4294967346");
        EXPECT_EQ(dialog.m_int.GetVal(), 50);
        focus(field);
        press(VK_BACK);
        press(VK_TAB);
        EXPECT_TRUE(dialog.m_int.IsNull());
        // An empty field reads as 999999999, far outside its own range; IsNull tells it apart
        // without comparing numbers.
        EXPECT_EQ(dialog.m_int.GetVal(), 999999999);
        dialog.m_int.SetVal(7);
        EXPECT_EQ(text_of(field), u"7");
        dialog.m_int.SetVal(101); // outside: ignored
        EXPECT_EQ(text_of(field), u"7");
        // The format is set before SetVal, which writes the text anew in the display form.
        dialog.m_int.SetFormat(1);
        dialog.m_int.SetVal(7);
        EXPECT_EQ(text_of(field), u"007"); // the display form, zero-padded to the width
        focus(field);
        EXPECT_EQ(text_of(field), u"7"); // the editing form
        press(VK_TAB);
        EXPECT_EQ(dialog.m_int.GetVal(), 7);
        // Goes back to the initial 50, not to the last value, and keeps the padded format that was
        // set meanwhile.
        dialog.m_int.RevertVal();
        EXPECT_EQ(text_of(field), u"050");
    });
}

// A field tapped with the stylus takes the focus with its whole text selected, so what is typed
// replaces the value (the surveyor never has to clear the field first); a drop-down combo box's
// edit part as well.
TEST_F(EditFieldsTest, AFieldTappedWithTheStylusTakesWhatIsTyped) {
    struct Case {
        int id;
        const char16_t* typed;
        const char16_t* shown; // after the focus left
    } cases[] = {
        {IDC_INT, u"7", u"7"},      {IDC_DBL, u"3.25", u"3.250"},  {IDC_DMS, u"45.3", u"45.3000"},
        {IDC_TEXT, u"new", u"new"}, {IDC_COMBO_DBL, u"5", u"5.0"}, {IDC_COMBO_STR, u"B-3", u"B-3"},
    };
    FieldLimits limits;
    // Gives the combo box a text to begin with, so that the tap has something to select and the
    // typing something to replace.
    limits.combo_str_init = u"A-1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        FieldsDialog dialog(limits);
        run_modal(dialog, [&](HWND dlg) {
            // The tap has to bring the focus in by itself, so it starts on another field; the text
            // field's own row starts from the integer field.
            focus(item(dlg, c.id == IDC_TEXT ? IDC_INT : IDC_TEXT)); // the focus elsewhere first
            HWND field = item(dlg, c.id);
            tap(field);
            // In a drop-down combo box the focus goes to the edit window inside it, so a child
            // counts as well.
            EXPECT_TRUE(::GetFocus() == field || ::IsChild(field, ::GetFocus()));
            type(c.typed);
            press(VK_TAB);
            EXPECT_EQ(text_of(field), c.shown);
        });
    }
}

// Both ends are accepted, and a thousandth below 0 is already refused. Extra decimals are rounded,
// not refused: 1.2345 becomes 1.235.
TEST_F(EditFieldsTest, DoubleFieldRangesAreInclusive) {
    // 0 .. 9999.999 with 3 decimals, initially 12.5.
    run_text_cases({
        {IDC_DBL, u"0", u"0.000"},
        {IDC_DBL, u"9999.999", u"9999.999"},
        {IDC_DBL, u"10000", u"12.500"},
        {IDC_DBL, u"-0.001", u"12.500"},
        {IDC_DBL, u"1.2345", u"1.235"},
        {IDC_DBL, nullptr, u""},
    });
}

TEST_F(EditFieldsTest, DoubleFieldInitialValues) {
    struct Case {
        double init;
        const char16_t* shown;
        double value;
    };
    // From 999999999 upwards an initial value counts as empty, and GetVal then answers 1.0e9
    // whatever was passed in. 999999998 is still an ordinary number.
    const Case cases[] = {
        {999999999.0, u"", 1.0e9},
        {999999998.0, u"999999998.000", 999999998.0},
        {1.0e12, u"", 1.0e9},
        {-3.25, u"-3.250", -3.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.init);
        FieldLimits limits;
        limits.dbl_init = c.init;
        // Widened so that 999999998 and -3.25 both lie inside the range.
        limits.dbl_min = -1.0e10;
        limits.dbl_max = 1.0e10;
        FieldsDialog dialog(limits);
        run_modal(dialog, [&](HWND dlg) {
            EXPECT_EQ(text_of(item(dlg, IDC_DBL)), c.shown);
            EXPECT_EQ(dialog.m_dbl.GetVal(), c.value);
        });
    }
}

TEST_F(EditFieldsTest, DoubleFieldZeroPaddingKeepsTheSign) {
    FieldLimits limits;
    // With the default lower bound of 0 the -5 below would be outside the range.
    limits.dbl_min = -999.0;
    FieldsDialog dialog(limits);
    run_modal(dialog, [&](HWND dlg) {
        HWND field = item(dlg, IDC_DBL);
        dialog.m_dbl.SetFormat(1);
        dialog.m_dbl.SetVal(5.0);
        EXPECT_EQ(text_of(field), u"0005.000");
        dialog.m_dbl.SetVal(-5.0);
        // The minus takes the place of one zero, so both texts are eight characters long.
        EXPECT_EQ(text_of(field), u"-005.000");
        // Read back from the padded text, the value stays.
        EXPECT_EQ(dialog.m_dbl.GetVal(), -5.0);
    });
}

// Digits after the point are minutes and seconds: 179.5959 is 179 degrees 59' 59". Accepted angles
// are brought into one circle: 1799.5959 less four times 360 is 359.5959, and -10 becomes 350.
// Rounding works on seconds, so 12.34567, or 56.7 seconds, becomes 12.3457.
TEST_F(EditFieldsTest, AngleFieldRangeIsOpenAndValuesAreRounded) {
    // 4 decimals (whole seconds), initially 90.
    run_text_cases({
        {IDC_DMS, u"1800", u"90.0000"},
        {IDC_DMS, u"-1800", u"90.0000"},
        {IDC_DMS, u"179.5959", u"179.5959"},
        {IDC_DMS, u"1799.5959", u"359.5959"},
        {IDC_DMS, u"12.34567", u"12.3457"},
        {IDC_DMS, u"-10", u"350.0000"},
        {IDC_DMS, u"179.59595", u"180.0000"}, // 59.5 seconds carry into the degree
        {IDC_DMS, u"359.59595", u"0.0000"},   // and a full circle wraps
        {IDC_DMS, nullptr, u""},
    });
}

TEST_F(EditFieldsTest, AngleFieldSeconds) {
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        HWND field = item(dlg, IDC_DMS);
        EXPECT_EQ(dialog.m_dms.GetSec(), 90 * 3600);
        // 972000 / 3600 = 270 degrees.
        dialog.m_dms.SetSec(972000);
        EXPECT_EQ(text_of(field), u"270.0000");
        EXPECT_EQ(dialog.m_dms.GetVal(), 270.0);
        // The same number that an empty field reports empties it when set, so a value can be
        // copied from one field to another without a test for empty.
        dialog.m_dms.SetSec(999999999);
        EXPECT_EQ(text_of(field), u"");
        EXPECT_EQ(dialog.m_dms.GetSec(), 999999999);
        // A typed angle of this size would be refused or brought into the circle; a value set by
        // the program is shown as it is.
        dialog.m_dms.SetVal(2000.0); // stored unchanged, no range test
        EXPECT_EQ(text_of(field), u"2000.0000");
    });
}

// Leading blanks are part of the text and stay; two blanks before and after "ab" leave four
// characters.
TEST_F(EditFieldsTest, TextFieldDropsTrailingBlanksOnly) {
    run_text_cases({
        {IDC_TEXT, u"  ab  ", u"  ab"},
        {IDC_TEXT, u"x", u"x"},
        {IDC_TEXT, nullptr, u""},
    });
}

TEST_F(EditFieldsTest, RefusedCharactersBeepAndNeverReachTheField) {
    struct Case {
        int id;
        const char16_t* typed;
        const char16_t* kept;
        size_t beeps;
    };
    // A refused character is skipped and the rest is still taken, so "1a2" leaves "12" with one
    // beep. The point is refused only in the integer field.
    const Case cases[] = {
        {IDC_INT, u"1a2", u"12", 1},  {IDC_INT, u"3.5", u"35", 1},    {IDC_DBL, u"3.5", u"3.5", 0},
        {IDC_DBL, u"1e3", u"13", 1},  {IDC_DMS, u"4.30", u"4.30", 0}, {IDC_TEXT, u"a.b-c", u"a.b-c", 0},
        {IDC_INT, u"\u3081", u"", 1}, // its low byte leads a double-byte character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        FieldsDialog dialog;
        run_modal(dialog, [&](HWND dlg) {
            HWND field = item(dlg, c.id);
            focus(field);
            press(VK_BACK);
            // Cleared after the Backspace, so that only the sounds of the typing are counted.
            olza::sound_log_clear();
            type(c.typed);
            EXPECT_EQ(text_of(field), c.kept);
            size_t beeps = 0;
            // Other sounds in the log are passed over; only the asterisk beep signals a refused
            // character.
            for (const olza::SoundEvent& e : olza::sound_log())
                if (e.kind == olza::SoundEvent::Kind::MessageBeep &&
                    e.number == static_cast<int>(MB_ICONASTERISK))
                    ++beeps;
            EXPECT_EQ(beeps, c.beeps);
        });
    }
}

TEST_F(EditFieldsTest, EscRestoresTheTypingFirstAndClosesSecond) {
    FieldsDialog dialog;
    int result = run_modal(dialog, [&](HWND dlg) {
        HWND field = item(dlg, IDC_INT);
        focus(field);
        type(u"77");
        press(VK_ESCAPE);
        EXPECT_EQ(text_of(field), u"50");
        // The first Esc is used up by the field because there is typing to undo; with nothing left
        // to undo, the second one reaches the dialog.
        EXPECT_TRUE(dialog.ContinueModal()) << "the first Esc closed the dialog";
        press(VK_ESCAPE);
        EXPECT_FALSE(dialog.ContinueModal());
    });
    EXPECT_EQ(result, IDCANCEL);
    // 77 never became the value, since the focus did not leave the field while it stood there.
    EXPECT_EQ(dialog.m_int.GetVal(), 50);
}

TEST_F(EditFieldsTest, EnterFlagFollowsTheLastKey) {
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        focus(item(dlg, IDC_INT));
        press(VK_RETURN);
        // The flag is recorded when the field is left: 1 after Enter, although Enter moves the
        // focus just as Tab does.
        EXPECT_EQ(dialog.m_enter_on_leave[IDC_INT], 1);
        EXPECT_EQ(focus_id(), IDC_DBL);
        focus(item(dlg, IDC_INT));
        type(u"1");
        press(VK_TAB);
        // The same field left with Tab overwrites the 1, so an earlier Enter does not stick.
        EXPECT_EQ(dialog.m_enter_on_leave[IDC_INT], 0);
    });
}

TEST_F(EditFieldsTest, FieldsWithAHoldMenuAreLightYellowUntilDisabled) {
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        // Reads a pixel near the left edge at half height, after pending painting has been done,
        // so a change of state just before is already visible.
        auto inside = [](HWND field) {
            RECT r{};
            ::GetWindowRect(field, &r);
            pump();
            return olza::screen_pixel(r.left + 3, (r.top + r.bottom) / 2);
        };
        HWND name = item(dlg, IDC_NAME16);
        HWND text = item(dlg, IDC_TEXT);
        EXPECT_EQ(dialog.m_name.GetPopupStyle(), 7u);
        EXPECT_EQ(dialog.m_text.GetPopupStyle(), 0u);
        // Full red and green with less blue, since a COLORREF has blue in its high byte: light
        // yellow.
        EXPECT_EQ(inside(name), 0xC0FFFFu);
        EXPECT_NE(inside(text), 0xC0FFFFu);
        ::EnableWindow(name, FALSE);
        EXPECT_NE(inside(name), 0xC0FFFFu);
        ::EnableWindow(name, TRUE);
        EXPECT_EQ(inside(name), 0xC0FFFFu);
        // The first argument names the bits to clear, the second those to set. Without any bit
        // left the colour goes at once, and a single bit is enough to bring it to the text field
        // below.
        dialog.m_name.ModifyPopupStyle(7, 0);
        EXPECT_NE(inside(name), 0xC0FFFFu);
        dialog.m_text.ModifyPopupStyle(0, 4);
        EXPECT_EQ(inside(text), 0xC0FFFFu);
    });
}

TEST_F(EditFieldsTest, PointFieldsGetTheirPopupStylesFromTheirLimits) {
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND) {
        EXPECT_EQ(dialog.m_pno.GetPopupStyle(), 3u);
        EXPECT_EQ(dialog.m_pnm.GetPopupStyle(), 7u);
        EXPECT_EQ(dialog.m_int.GetPopupStyle(), 0u);
        EXPECT_EQ(dialog.m_dbl.GetPopupStyle(), 0u);
        // 3 without bit 2 is 1, and with bit 4 added 5.
        dialog.m_pno.ModifyPopupStyle(2, 4);
        EXPECT_EQ(dialog.m_pno.GetPopupStyle(), 5u);
    });
}

TEST_F(EditFieldsTest, NumericFieldsTurnTheKeypadToDigits) {
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        for (int id : {IDC_INT, IDC_DBL, IDC_DMS, IDC_COMBO_DBL}) {
            SCOPED_TRACE(id);
            // The mode changes when the focus arrives, so each round starts outside the numeric
            // field and sets letters only then.
            focus(item(dlg, IDC_TEXT));
            Padstate_SetMultitapMode(1);
            focus(item(dlg, id));
            EXPECT_EQ(Padstate_GetMultitapMode(), 0);
        }
        Padstate_SetMultitapMode(2);
        focus(item(dlg, IDC_TEXT));
        // A text field leaves the mode as it finds it.
        EXPECT_EQ(Padstate_GetMultitapMode(), 2);
        // The mode belongs to the keypad and not to the dialog, so it is set back for whatever
        // runs next.
        Padstate_SetMultitapMode(0);
    });
}

} // namespace
} // namespace formkit_test
