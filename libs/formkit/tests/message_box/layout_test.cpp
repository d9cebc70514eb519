// The message box's line breaking and fitting, without windows.

#include "libs/formkit/message_box_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace olza::formkit;

// The count of pieces gives the column count directly: repeat(u"あ", 16) is 32 columns. An n of
// zero or less gives an empty string.
std::u16string repeat(std::u16string_view piece, int n) {
    std::u16string s;
    for (int i = 0; i < n; ++i)
        s += piece;
    return s;
}

// Forty different full-width characters, so that a misplaced break shows where it went.
const std::u16string k_forty = u"一二三四五六七八九十"
                               u"壱弐参肆伍陸漆捌玖拾"
                               u"甲乙丙丁戊己庚辛壬癸"
                               u"子丑寅卯辰巳午未申酉";

// The cases fix one rule: a full-width character counts two columns and a half-width one counts
// one, and on a line holding a full-width character, whatever would pass column 33 starts the next
// line. After sixteen "あ" (32 columns), another "あ" would make 34 and moves down, while "a" makes
// 33 and stays. Lines of half-width characters alone get no break at any length.
TEST(MessageLineBreaking, BreaksFullWidthLinesAtThirtyTwoColumns) {
    // The first case cuts this string by UTF-16 units at 16 and 32, which matches characters only
    // while each is a single unit. A string shorter than 32 would make substr(32) throw, so a
    // wrong size stops the test here.
    ASSERT_EQ(k_forty.size(), 40u);
    struct Case {
        const char* name;
        std::u16string text;
        // The whole expected text with its inserted line feeds; it equals text where no break is
        // due.
        std::u16string broken;
    };
    // Ends at column 32, one short of the limit, so whatever follows it tests who may take the
    // last column. "。" and "、" count one there instead of two, and 32 + 1 = 33 fits.
    const std::u16string a16 = repeat(u"あ", 16);
    const Case cases[] = {
        {"forty full-width characters: after the 16th and the 32nd", k_forty,
         k_forty.substr(0, 16) + u"\n" + k_forty.substr(16, 16) + u"\n" + k_forty.substr(32)},
        {"\"。\" arriving at column 32 stays on the line", a16 + u"。いう", a16 + u"。\nいう"},
        {"\"、\" arriving at column 32 stays on the line", a16 + u"、いう", a16 + u"、\nいう"},
        {"\"。\" at column 30 still counts two", repeat(u"あ", 15) + u"。い", repeat(u"あ", 15) + u"。\nい"},
        {"sixty half-width characters: nothing inserted", repeat(u"0123456789", 6), repeat(u"0123456789", 6)},
        {"forty half-width katakana: nothing inserted", repeat(u"ｿｸﾃﾝ", 10), repeat(u"ｿｸﾃﾝ", 10)},
        {"a line feed starts the count again", repeat(u"あ", 10) + u"\n" + repeat(u"い", 20),
         repeat(u"あ", 10) + u"\n" + repeat(u"い", 16) + u"\n" + repeat(u"い", 4)},
        {"a full-width line may end with a half-width character in column 33", a16 + u"abc", a16 + u"a\nbc"},
        {"31 half-width and one full-width character fill 33 columns", repeat(u"a", 31) + u"あ",
         repeat(u"a", 31) + u"あ"},
        {"a full-width character overflowing a half-width line goes to the next", repeat(u"a", 33) + u"あ",
         repeat(u"a", 33) + u"\nあ"},
        // The line after a break starts with its flag clear even though it holds a full-width
        // character, so its half-width overflow is left to the control's word wrap.
        {"the line after a break counts as half-width until its next full-width character",
         repeat(u"あ", 17) + repeat(u"a", 40), a16 + u"\nあ" + repeat(u"a", 40)},
        {"a surrogate pair is one character and never split", a16 + u"\U00020BB7" + u"x",
         a16 + u"\n\U00020BB7x"},
        // Only "、" and "。" may take the last column: any other mark goes to the next line, so
        // no line runs past 33 columns.
        {"\"」\" arriving at column 32 starts the next line", a16 + u"」いう", a16 + u"\n」いう"},
        {"\"。\" after a half-width column 33 starts the next line", a16 + u"a。いう", a16 + u"a\n。いう"},
        {"\"ー\" arriving at column 32 starts the next line", a16 + u"ーッテ", a16 + u"\nーッテ"},
        {"a line of 32 columns that ends with its full stop stays whole",
         u"水平角を[ 7-35-41]に設定します。\nよろしいですか？",
         u"水平角を[ 7-35-41]に設定します。\nよろしいですか？"},
        // The break falls at the column, wherever words begin and end.
        {"the send's time-out message breaks at the column",
         u"タイムアウトエラーが発生しました\n受信側を確認して再度実行してください",
         u"タイムアウトエラーが発生しました\n受信側を確認して再度実行してくだ\nさい"},
        {"a compound verb stays whole where the column falls elsewhere",
         u"点名称が未入力のため、ＴＰリストへの追加を取り消しました。",
         u"点名称が未入力のため、ＴＰリスト\nへの追加を取り消しました。"},
        {"a text of line feeds only", u"\n\n", u"\n\n"},
        {"empty", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing whole strings also catches a character lost or doubled at a break.
        EXPECT_EQ(break_message_lines(c.text), c.broken);
    }
}

TEST(MessageLineBreaking, CountsColumnsAsTheBreakingDoes) {
    EXPECT_EQ(message_line_columns(u""), 0);
    // Half-width katakana lie outside ASCII but still count one each: 2 + 1 + 2 = 5.
    EXPECT_EQ(message_line_columns(u"ab ｿｸ"), 5);
    // The mark counts one at column 32, but two at column 30 in the next check: 32 + 1 and 30 + 2
    // + 1 both give 33.
    EXPECT_EQ(message_line_columns(repeat(u"あ", 16) + u"。"), 33);
    EXPECT_EQ(message_line_columns(repeat(u"あ", 15) + u"。a"), 33);
    EXPECT_EQ(message_line_columns(u"\U00020BB7x"), 3);
}

// A face of 10-pixel half-width and 20-pixel full-width characters, and a word wrap that breaks
// at blanks and beside full-width characters, leaving a run of half-width characters whole with
// the "。" after it.
int fake_width(std::u16string_view s) {
    int w = 0;
    // Low surrogates are passed over, so a pair counts once through its high half: 20 pixels, not
    // 40.
    for (char16_t c : s)
        if (!(c >= 0xDC00 && c <= 0xDFFF))
            w += c <= 0x7F ? 10 : 20;
    return w;
}

// The result exceeds limit only when a single unbroken run does, which tells the breaking that
// word wrap cannot help. At a limit of 100, "aaa bbb ccc ddd eee" is 190 pixels wide but gives
// 100, while ten digits followed by "ab" give 120.
int fake_wrapped_width(std::u16string_view line, int limit) {
    int widest = std::min(fake_width(line), limit);
    for (size_t i = 0; i < line.size();) {
        size_t end = i;
        // Keeping "。" in the run makes ten digits and the mark 100 + 20 = 120 pixels. If the mark
        // ended the run, that line would measure 100 and seem to need no break.
        while (end < line.size() && (line[end] <= 0x7F || line[end] == u'。') && line[end] != u' ')
            ++end;
        widest = std::max(widest, fake_width(line.substr(i, end - i)));
        // Steps over the blank or full-width character that ended the run, so the loop advances
        // even when the run is empty.
        i = end + 1;
    }
    return widest;
}

TEST(MessageLineBreaking, BreaksRunsWiderThanTheTextByCharacter) {
    const TextMeasure measure{fake_width, fake_wrapped_width};
    struct Case {
        const char* name;
        std::u16string text;
        std::u16string broken;
    };
    // Exactly 100 pixels in the fake face, the width the cases break at, so one more character
    // overflows.
    const std::u16string digits = u"0123456789";
    const Case cases[] = {
        {"a wide line of short words is left to the control", u"aaa bbb ccc ddd eee", u"aaa bbb ccc ddd eee"},
        {"a run exactly as wide as the text is left whole", digits, digits},
        {"a number wider than the text: by character", digits + u"0123", digits + u"\n0123"},
        {"a run after full-width words starts its own line", u"ファイル" + digits + u"ab",
         u"ファイル\n" + digits + u"\nab"},
        {"words before the run wrap at their blank", u"abc " + digits + u"ab", u"abc \n" + digits + u"\nab"},
        {"the run's end goes on with the words after it", u"[" + digits + u"x]を開けません。",
         u"[" + digits.substr(0, 9) + u"\n" + digits.substr(9) + u"x]を開け\nません。"},
        {"\"。\" never starts a line: the cut comes before the character it follows", digits + u"。",
         digits.substr(0, 9) + u"\n9。"},
        {"only the lines that need it", u"短い\n" + digits + u"01\naaa bbb ccc ddd",
         u"短い\n" + digits + u"\n01\naaa bbb ccc ddd"},
        {"a surrogate pair is never split", u"a\U00020BB7" + digits + u"0",
         u"a\U00020BB7\n" + digits + u"\n0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A line of 100 pixels holds ten half-width or five full-width characters. In the
        // bracketed case "[012345678" fills the first line; "9x]" (30) and "を開け" (60) make 90, and
        // "ま" would make 110, so it starts the third.
        EXPECT_EQ(break_long_runs(c.text, 100, measure), c.broken);
    }
}

// Growth is the measured size less the control's, for example 203 - 180 = 23. Shrinking applies to
// the width only and keeps 10 pixels spare: 60 + 10 - 180 = -110.
TEST(MessageBoxFit, GrowsShrinksAndMovesByTheMeasuredText) {
    // A text control of 180 x 26 pixels.
    const RECT text{45, 13, 225, 39}; // 180 x 26
    struct Case {
        const char* name;
        SIZE measured;
        bool may_shrink;
        // The most pixels the width may lose, as a positive number: 40 turns a shrink of 110 into
        // -40.
        int most_shrink;
        // Expected grow_width, negative when the box narrows, and grow_height, which stays zero
        // for text shorter than the control.
        int f, g;
        RECT text;
        // Expected button shift: half of f rounded toward zero (23 gives 11, -3 gives -1), and all
        // of g.
        int dx, dy;
    };
    const Case cases[] = {
        {"exactly the control's size", {180, 26}, true, 1000, 0, 0, {45, 13, 225, 39}, 0, 0},
        {"wider text grows the box", {203, 26}, false, 1000, 23, 0, {45, 13, 248, 39}, 11, 0},
        {"taller text grows the box and moves the buttons down",
         {180, 65},
         false,
         1000,
         0,
         39,
         {45, 13, 225, 78},
         0,
         39},
        {"short line in an MB_OK box: narrower by the shortfall less 10, centred vertically",
         {60, 13},
         true,
         1000,
         -110,
         0,
         {45, 19, 115, 45},
         -55,
         0},
        {"the same line in any other box keeps the width",
         {60, 13},
         false,
         1000,
         0,
         0,
         {45, 19, 225, 45},
         0,
         0},
        {"10 pixels short: no change", {170, 26}, true, 1000, 0, 0, {45, 13, 225, 39}, 0, 0},
        {"11 pixels short: one pixel narrower, buttons stay",
         {169, 26},
         true,
         1000,
         -1,
         0,
         {45, 13, 224, 39},
         0,
         0},
        {"13 pixels short: the buttons move half, toward zero",
         {167, 26},
         true,
         1000,
         -3,
         0,
         {45, 13, 222, 39},
         -1,
         0},
        {"an odd shortfall in height moves the text down half, toward zero",
         {180, 13},
         false,
         1000,
         0,
         0,
         {45, 19, 225, 45},
         0,
         0},
        {"nothing measured (an empty text)", {0, 0}, true, 1000, -170, 0, {45, 26, 55, 52}, -85, 0},
        {"a short line shrinks no further than the buttons let it",
         {60, 13},
         true,
         40,
         -40,
         0,
         {45, 19, 185, 45},
         -20,
         0},
        {"nor does an empty one", {0, 0}, true, 0, 0, 0, {45, 26, 225, 52}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageFit fit = fit_message_box(text, c.measured, c.may_shrink, c.most_shrink);
        EXPECT_EQ(fit.grow_width, c.f);
        EXPECT_EQ(fit.grow_height, c.g);
        // The left edge stays at 45 in every case; width changes fall on the right edge.
        EXPECT_EQ(fit.text.left, c.text.left);
        // Shorter text moves top and bottom together, keeping the height of 26: for 13 pixels of
        // text the shift is (26 - 13) / 2 = 6, giving 19 and 45.
        EXPECT_EQ(fit.text.top, c.text.top);
        EXPECT_EQ(fit.text.right, c.text.right);
        EXPECT_EQ(fit.text.bottom, c.text.bottom);
        EXPECT_EQ(fit.button_dx, c.dx);
        EXPECT_EQ(fit.button_dy, c.dy);
    }
}

} // namespace
