// The edit control: typing within a limit, ES_NUMBER, selection, the order of EN_ notifications,
// focus notifications, single- and multi-line texts.

#include "control_test.h"

#include "platform/core/text.h"

namespace olza::test {
namespace {

constexpr int kEdit = 10;
constexpr int kOther = 11;

class EditTest : public ControlTest {
protected:
    // Makes an edit field with the focus and an empty log. The border takes one pixel on each
    // side, so the default field of 200 pixels has 198 inside.
    HWND edit(DWORD style = ES_AUTOHSCROLL, RECT r = {10, 10, 210, 34}, const char16_t* text = u"") {
        HWND h = make(WC_EDIT, style | WS_BORDER, r, kEdit, text);
        SetFocus(h);
        pump();
        MessageLog::get().clear();
        return h;
    }
    // The two ends come back in ascending order, so this does not tell at which of them the caret
    // is.
    static std::pair<DWORD, DWORD> selection(HWND h) {
        DWORD start = 0;
        DWORD end = 0;
        SendMessage(h, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
};

TEST_F(EditTest, TypingSendsUpdateBeforeChange) {
    HWND h = edit();
    // From here the log takes just the parent's messages, less the queries and colour requests
    // that drawing and hit tests bring.
    MessageLog::get().only({m_parent});
    MessageLog::get().ignore({WM_NCHITTEST, WM_GETTEXT, WM_GETTEXTLENGTH, WM_CTLCOLOREDIT});
    type(u"ab");
    // Each character gives its own pair, EN_UPDATE first, with the control's handle in lParam. The
    // empty entry ends the list.
    const Msg expected[] = {
        {WM_COMMAND, sent | parent | wparam | lparam, MAKEWPARAM(kEdit, EN_UPDATE),
         reinterpret_cast<LPARAM>(h)},
        {WM_COMMAND, sent | parent | wparam | lparam, MAKEWPARAM(kEdit, EN_CHANGE),
         reinterpret_cast<LPARAM>(h)},
        {WM_COMMAND, sent | parent | wparam | lparam, MAKEWPARAM(kEdit, EN_UPDATE),
         reinterpret_cast<LPARAM>(h)},
        {WM_COMMAND, sent | parent | wparam | lparam, MAKEWPARAM(kEdit, EN_CHANGE),
         reinterpret_cast<LPARAM>(h)},
        {},
    };
    ok_sequence(expected, "typing two characters");
    EXPECT_EQ(text_of(h), u"ab");
    EXPECT_EQ(selection(h), (std::pair<DWORD, DWORD>{2, 2}));
    EXPECT_EQ(SendMessage(h, EM_GETMODIFY, 0, 0), TRUE);
}

struct LimitCase {
    const char* name;
    WPARAM limit;
    const char16_t* initial;
    // Equal values place the caret without selecting anything.
    int sel_start, sel_end;
    const char16_t* typed;
    const char16_t* expected;
    size_t maxtext; // EN_MAXTEXT notifications
    size_t changes; // EN_CHANGE notifications
};

// A refused character counts as one EN_MAXTEXT and no EN_CHANGE. In the first row "d" is refused
// after three changes; in the fourth, backspace makes "a" and "z" then fits, so two changes and no
// refusal.
const LimitCase k_limits[] = {
    {"typing stops at the limit", 3, u"", 0, 0, u"abcd", u"abc", 1, 3},
    {"a selection is replaced within the limit", 3, u"abc", 1, 2, u"x", u"axc", 0, 1},
    {"a full field takes nothing more", 2, u"ab", 2, 2, u"xy", u"ab", 2, 0},
    {"backspace makes room again", 2, u"ab", 2, 2, u"\bz", u"az", 0, 2},
    {"a limit of 0 is no limit", 0, u"", 0, 0, u"abcdef", u"abcdef", 0, 6},
};

TEST_F(EditTest, TypingWithALimit) {
    for (const LimitCase& c : k_limits) {
        SCOPED_TRACE(c.name);
        HWND h = edit(ES_AUTOHSCROLL, {10, 10, 210, 34}, c.initial);
        SendMessage(h, EM_LIMITTEXT, c.limit, 0);
        SendMessage(h, EM_SETSEL, static_cast<WPARAM>(c.sel_start), c.sel_end);
        // Drops what the preparation logged, so that the counts cover the typing alone.
        MessageLog::get().clear();
        type(c.typed);
        EXPECT_EQ(text_of(h), std::u16string(c.expected));
        std::vector<WORD> codes = notifications(kEdit);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), WORD{EN_MAXTEXT}), static_cast<long>(c.maxtext));
        EXPECT_EQ(std::count(codes.begin(), codes.end(), WORD{EN_CHANGE}), static_cast<long>(c.changes));
        // The next case uses the same id and place.
        DestroyWindow(h);
    }
}

TEST_F(EditTest, ReplaceSelIsCutToTheLimit) {
    HWND h = edit(ES_AUTOHSCROLL, {10, 10, 210, 34}, u"ab");
    SendMessage(h, EM_LIMITTEXT, 4, 0);
    SendMessage(h, EM_SETSEL, 2, 2);
    // Two of the limit's 4 places are taken, so "xy" goes in and "z" is cut off. EN_MAXTEXT comes
    // ahead of the pair for the part that did fit.
    SendMessage(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"xyz"));
    EXPECT_EQ(text_of(h), u"abxy");
    EXPECT_EQ(notifications(kEdit), (std::vector<WORD>{EN_MAXTEXT, EN_UPDATE, EN_CHANGE}));
    EXPECT_EQ(selection(h), (std::pair<DWORD, DWORD>{4, 4}));
    // One undo takes back the whole insertion, not its last character.
    EXPECT_TRUE(SendMessage(h, EM_UNDO, 0, 0));
    EXPECT_EQ(text_of(h), u"ab");
}

TEST_F(EditTest, NumberFieldTakesDigitsOnlyAndBeepsAtTheRest) {
    HWND h = edit(ES_NUMBER | ES_AUTOHSCROLL);
    sound_log_clear();
    // The "a" and the "-" are refused with a beep each, and the digits around them still go in.
    type(u"1a2-3");
    EXPECT_EQ(text_of(h), u"123");
    std::vector<SoundEvent> beeps = sound_log();
    ASSERT_EQ(beeps.size(), 2u);
    EXPECT_EQ(beeps[0].kind, SoundEvent::Kind::MessageBeep);
    EXPECT_EQ(notifications(kEdit).size(), 6u); // three characters, EN_UPDATE and EN_CHANGE each
}

struct KeyCase {
    const char* name;
    std::vector<BYTE> keys; // VK_SHIFT is held for the keys after it until VK_LSHIFT
    DWORD start, end;
};

TEST_F(EditTest, KeysMoveAndExtendTheSelection) {
    const KeyCase cases[] = {
        {"home", {VK_HOME}, 0, 0},
        {"left from the end", {VK_LEFT}, 4, 4},
        {"shift+home selects to the start", {VK_SHIFT, VK_HOME, VK_LSHIFT}, 0, 5},
        {"shift+left twice", {VK_SHIFT, VK_LEFT, VK_LEFT, VK_LSHIFT}, 3, 5},
        {"left collapses a selection to its start", {VK_SHIFT, VK_LEFT, VK_LEFT, VK_LSHIFT, VK_LEFT}, 3, 3},
        {"right at the end stays", {VK_RIGHT}, 5, 5},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND h = edit(ES_AUTOHSCROLL, {10, 10, 210, 34}, u"hello");
        // Each case starts with the caret behind the last of the five characters, so the expected
        // positions count from 5.
        SendMessage(h, EM_SETSEL, 5, 5);
        for (BYTE k : c.keys) {
            // The two shift codes in a row of keys stand for pressing and releasing the shift key;
            // a plain key() would release it at once. The other keys are pressed and released in
            // between.
            if (k == VK_SHIFT)
                input_key_down(VK_SHIFT);
            else if (k == VK_LSHIFT)
                input_key_up(VK_SHIFT);
            else
                key(k);
        }
        pump();
        EXPECT_EQ(selection(h), (std::pair<DWORD, DWORD>{c.start, c.end}));
        DestroyWindow(h);
    }
}

TEST_F(EditTest, DeleteAndBackspace) {
    HWND h = edit(ES_AUTOHSCROLL, {10, 10, 210, 34}, u"abcd");
    SendMessage(h, EM_SETSEL, 2, 2);
    // Delete takes the "c" behind the caret; the backspace after it takes the "b" before it,
    // leaving "ad".
    key(VK_DELETE);
    EXPECT_EQ(text_of(h), u"abd");
    type(u"\b");
    EXPECT_EQ(text_of(h), u"ad");
    SendMessage(h, EM_SETSEL, 0, -1);
    key(VK_DELETE);
    EXPECT_EQ(text_of(h), u"");
    // Three edits, three pairs: deleting the selected "ad" is one change, however many characters
    // it takes.
    EXPECT_EQ(notifications(kEdit),
              (std::vector<WORD>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
}

TEST_F(EditTest, SetSelSpecialValues) {
    HWND h = edit(ES_AUTOHSCROLL, {10, 10, 210, 34}, u"survey");
    SendMessage(h, EM_SETSEL, 0, -1);
    EXPECT_EQ(selection(h), (std::pair<DWORD, DWORD>{0, 6}));
    // With no addresses to fill, the answer is the return value alone: start in the low word, end
    // in the high word.
    EXPECT_EQ(SendMessage(h, EM_GETSEL, 0, 0), MAKELRESULT(0, 6));
    SendMessage(h, EM_SETSEL, 4, 1); // caret at the second value
    EXPECT_EQ(selection(h), (std::pair<DWORD, DWORD>{1, 4}));
    // Without shift, Right does not step on from a selection but collapses it to its end, 4.
    key(VK_RIGHT);
    EXPECT_EQ(selection(h), (std::pair<DWORD, DWORD>{4, 4}));
    SendMessage(h, EM_SETSEL, static_cast<WPARAM>(-1), 0); // deselects, the caret stays
    EXPECT_EQ(selection(h), (std::pair<DWORD, DWORD>{4, 4}));
    // An end beyond the text is cut to its length, 6. Typing then replaces characters 2 to 5,
    // which leaves "su" and the new "X".
    SendMessage(h, EM_SETSEL, 2, 99);
    EXPECT_EQ(selection(h), (std::pair<DWORD, DWORD>{2, 6}));
    type(u"X");
    EXPECT_EQ(text_of(h), u"suX");
}

TEST_F(EditTest, SetTextNotifiesASingleLineFieldOnly) {
    HWND single = edit();
    SetWindowText(single, u"12.5");
    EXPECT_EQ(notifications(kEdit), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
    // Text set by the program leaves the caret at the start and the field unmodified, though it
    // has been notified as a change.
    EXPECT_EQ(selection(single), (std::pair<DWORD, DWORD>{0, 0}));
    EXPECT_EQ(SendMessage(single, EM_GETMODIFY, 0, 0), FALSE);
    // The multi-line field takes the same id, so notifications() could not tell the two apart.
    DestroyWindow(single);
    HWND multi = edit(ES_MULTILINE, {10, 10, 210, 90});
    SetWindowText(multi, u"a\r\nb");
    EXPECT_TRUE(notifications(kEdit).empty());
    EXPECT_EQ(SendMessage(multi, EM_GETLINECOUNT, 0, 0), 2);
}

TEST_F(EditTest, ReadOnlyTakesNoTyping) {
    HWND h = edit(ES_READONLY | ES_AUTOHSCROLL, {10, 10, 210, 34}, u"fixed");
    type(u"x\b");
    key(VK_DELETE);
    EXPECT_EQ(text_of(h), u"fixed");
    EXPECT_TRUE(notifications(kEdit).empty());
    SendMessage(h, EM_SETREADONLY, FALSE, 0);
    type(u"!");
    // The refused keys left the caret at the start, where creation had put it, so the character
    // goes in front.
    EXPECT_EQ(text_of(h), u"!fixed");
}

TEST_F(EditTest, PasswordShowsStarsButKeepsTheText) {
    HWND h = edit(ES_PASSWORD | ES_AUTOHSCROLL);
    type(u"secret");
    // The stars are a matter of display: the window text is what was typed.
    EXPECT_EQ(text_of(h), u"secret");
    EXPECT_EQ(SendMessage(h, EM_GETPASSWORDCHAR, 0, 0), u'*');
}

TEST_F(EditTest, FixedWidthFieldTakesOnlyWhatFits) {
    // Without the style the field cannot scroll sideways, so its 40 pixels of width limit the
    // text.
    HWND h = edit(0, {10, 10, 50, 34}); // no ES_AUTOHSCROLL
    type(u"WWWWWWWWWWWWWWWWWWWW");
    std::u16string t = text_of(h);
    EXPECT_GT(t.size(), 0u);
    EXPECT_LT(t.size(), 20u);
    std::vector<WORD> codes = notifications(kEdit);
    // Each character is either kept or refused with one EN_MAXTEXT: if 3 fit, 17 codes are due.
    // The count therefore needs no knowledge of the font.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), WORD{EN_MAXTEXT}), static_cast<long>(20 - t.size()));
}

TEST_F(EditTest, MultiLineEnterAndWrapping) {
    HWND h = edit(ES_MULTILINE, {10, 10, 110, 110});
    // Enter is stored as two characters, CR and LF, so the second line starts at index 4 and not
    // 3.
    type(u"ab\rcd");
    EXPECT_EQ(text_of(h), u"ab\r\ncd");
    EXPECT_EQ(SendMessage(h, EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessage(h, EM_LINEINDEX, 1, 0), 4);
    EXPECT_EQ(SendMessage(h, EM_LINELENGTH, 4, 0), 2);
    // EM_GETLINE reads the buffer's size from its first element. It adds no terminator, so the
    // string below is built from the returned length.
    char16_t line[8] = {8};
    EXPECT_EQ(SendMessage(h, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 2);
    EXPECT_EQ(std::u16string(line, 2), u"cd");
    key(VK_UP);
    EXPECT_EQ(SendMessage(h, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 0);
    // The text has no line break, so more than two lines can come from wrapping alone.
    SetWindowText(h, u"one two three four five six seven eight nine ten");
    EXPECT_GT(SendMessage(h, EM_GETLINECOUNT, 0, 0), 2);
}

TEST_F(EditTest, FocusMovesKillBeforeSet) {
    HWND first = edit();
    HWND second = make(WC_EDIT, WS_BORDER | ES_AUTOHSCROLL, {10, 40, 210, 64}, kOther);
    // Subclassed because WM_KILLFOCUS and WM_SETFOCUS go to the controls themselves; the parent
    // sees just the notifications.
    log_control(first);
    log_control(second);
    MessageLog::get().only({first, second, m_parent});
    MessageLog::get().ignore(
        {WM_NCHITTEST, WM_GETTEXT, WM_GETTEXTLENGTH, WM_PAINT, WM_ERASEBKGND, WM_NCPAINT, WM_CTLCOLOREDIT});
    MessageLog::get().clear();
    SetFocus(second);
    // Each focus message names the other window: the one that gains the focus in WM_KILLFOCUS, the
    // one that lost it in WM_SETFOCUS. The parent hears of each in between.
    const Msg expected[] = {
        {WM_KILLFOCUS, sent | wparam, reinterpret_cast<WPARAM>(second)},
        {WM_COMMAND, sent | parent | wparam, MAKEWPARAM(kEdit, EN_KILLFOCUS)},
        {WM_SETFOCUS, sent | wparam, reinterpret_cast<WPARAM>(first)},
        {WM_COMMAND, sent | parent | wparam, MAKEWPARAM(kOther, EN_SETFOCUS)},
        {},
    };
    ok_sequence(expected, "focus from one field to the next");
}

TEST_F(EditTest, TapPutsTheCaretWhereItLands) {
    HWND h = edit(ES_AUTOHSCROLL, {10, 10, 210, 34}, u"12345");
    // The focus goes to the parent, so that the tap has to bring it back as well as place the
    // caret.
    SetFocus(m_parent);
    pump();
    tap(12, 20); // left edge
    EXPECT_EQ(GetFocus(), h);
    EXPECT_EQ(selection(h), (std::pair<DWORD, DWORD>{0, 0}));
    tap(200, 20); // beyond the text
    EXPECT_EQ(selection(h), (std::pair<DWORD, DWORD>{5, 5}));
    // A drag selects.
    input_stylus_down(12, 20);
    // The anchor stays at the point of contact, before the first character, while the move carries
    // the other end past the last one.
    input_stylus_move(200, 20);
    input_stylus_up(200, 20);
    pump();
    EXPECT_EQ(selection(h), (std::pair<DWORD, DWORD>{0, 5}));
}

// A number field selects its whole text when it gains the focus, so that what is typed replaces
// it. A tap into it puts the caret at the tap first and hands the focus over after it: the
// field's own focus handler has the last word, and typing replaces the whole text.
WNDPROC g_edit_proc = nullptr;
LRESULT select_all_on_focus(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // The edit's own procedure runs first, so the selection made here comes after its handling of
    // the focus.
    LRESULT r = CallWindowProc(g_edit_proc, hwnd, message, wparam, lparam);
    if (message == WM_SETFOCUS)
        SendMessage(hwnd, EM_SETSEL, 0, -1);
    return r;
}

TEST_F(EditTest, TapIntoAFieldThatSelectsAllOnFocusLeavesItsTextToBeTypedOver) {
    HWND number = edit(ES_AUTOHSCROLL, {10, 10, 210, 34}, u"0.000");
    HWND other = make(WC_EDIT, WS_BORDER | ES_AUTOHSCROLL, {10, 40, 210, 64}, kOther, u"ST1");
    // Saved before the swap, as select_all_on_focus calls it for each message. The variable is a
    // single global, so it serves one subclassed field at a time.
    g_edit_proc = reinterpret_cast<WNDPROC>(GetWindowLong(number, GWL_WNDPROC));
    SetWindowLong(number, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(select_all_on_focus));
    SetFocus(other);
    pump();

    // Inside the text, off its ends: at its third character.
    const LRESULT third = SendMessage(number, EM_POSFROMCHAR, 2, 0);
    const int inside_x = 10 + 1 + LOWORD(third) + 1; // the field's left, its border, the character
    tap(inside_x, 20);
    ASSERT_EQ(GetFocus(), number);
    EXPECT_EQ(selection(number), (std::pair<DWORD, DWORD>{0, 5})) << "the focus handler's selection stands";
    type(u"1.52");
    // All five old characters were selected, so the first typed one replaced them and the rest
    // followed it.
    EXPECT_EQ(text_of(number), u"1.52");

    // Once the field has the focus, a second tap puts the caret where it lands, as before.
    tap(12, 20);
    // The focus does not change this time, so the handler does not run and the caret stays at the
    // tap.
    EXPECT_EQ(selection(number), (std::pair<DWORD, DWORD>{0, 0}));
    type(u"-");
    EXPECT_EQ(text_of(number), u"-1.52");

    // A stylus lifted without moving leaves no drag: the whole text stays selected.
    SetFocus(other);
    pump();
    input_stylus_down(inside_x, 20);
    pump();
    // The stylus is still down: contact alone gives the focus and the full selection, and the lift
    // below must not shrink it.
    EXPECT_EQ(selection(number), (std::pair<DWORD, DWORD>{0, 5}));
    input_stylus_up(inside_x, 20);
    pump();
    EXPECT_EQ(selection(number), (std::pair<DWORD, DWORD>{0, 5}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(EditTest, RightAlignedTextEndsAtTheRightMargin) {
    HWND right = edit(ES_RIGHT | ES_AUTOHSCROLL, {10, 10, 210, 34}, u"1.520");
    HWND left = make(WC_EDIT, WS_BORDER | ES_AUTOHSCROLL, {10, 40, 210, 64}, kOther, u"1.520");
    auto x_of = [](HWND h, WPARAM i) {
        // Read as signed, since a character scrolled out to the left has a negative position.
        return static_cast<int>(static_cast<SHORT>(LOWORD(SendMessage(h, EM_POSFROMCHAR, i, 0))));
    };
    EXPECT_EQ(x_of(left, 0), 2) << "after the left margin";
    // Inside its border the field is 198 pixels wide, and the right margin takes 2, so the text
    // ends at 196.
    EXPECT_EQ(x_of(right, 5), 198 - 2) << "the end of the text at the right margin";
    // The same text must be equally wide in both fields: alignment shifts it and does not stretch
    // it.
    EXPECT_EQ(x_of(right, 5) - x_of(right, 0), x_of(left, 5) - x_of(left, 0));
}

TEST_F(EditTest, ClassNamesAreFoundWithoutCase) {
    HWND h = CreateWindowEx(0, u"eDiT", u"", WS_CHILD, 0, 0, 10, 10, m_parent, nullptr, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    char16_t name[16] = {};
    GetClassName(h, name, 16);
    // The name comes back as it was registered, not as the caller spelt it.
    EXPECT_EQ(std::u16string(name), u"Edit");
    EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL, DLGC_HASSETSEL);
}

TEST_F(EditTest, CharFromPosAndBackAgree) {
    HWND h = edit(ES_AUTOHSCROLL, {10, 10, 210, 34}, u"abcdef");
    // Goes to 6 inclusive: the position behind the last of the six characters must be found too.
    for (WPARAM i = 0; i <= 6; ++i) {
        LRESULT pos = SendMessage(h, EM_POSFROMCHAR, i, 0);
        // One pixel right of a character's left edge still belongs to its first half, so the hit
        // gives that character and not the next. The low word is the character index.
        LRESULT hit = SendMessage(h, EM_CHARFROMPOS, 0, MAKELPARAM(LOWORD(pos) + 1, HIWORD(pos) + 2));
        EXPECT_EQ(LOWORD(hit), i) << "character " << i;
    }
}

} // namespace
} // namespace olza::test
