// The edit control's text model: replacing within the limit, deleting, caret steps and undo,
// without any window.

#include "platform/user/controls/edit_text.h"

#include <gtest/gtest.h>

#include <string>

namespace olza::controls {
namespace {

// Drives EditText directly, with positions counted in UTF-16 units. A table of replacements runs
// through one loop that sets text, then limit, then selection, and compares the outcome, text,
// caret and modified flag. The remaining tests walk through erasing, caret placement, undo and
// word lookup step by step. A fresh EditText serves each case, so no undo step or flag carries
// over.
struct ReplaceCase {
    const char* name;
    const char16_t* text;
    size_t anchor, caret;
    size_t limit;
    const char16_t* insert;
    const char16_t* expected;
    size_t expected_caret;
    EditText::Insert result;
};

// The limit applies to the length after the selection is gone. For "ab" with limit 4 there is room
// for 2 units, so "xyz" goes in as "xy" and the caret ends at 4. With room for 1, a line end or
// surrogate pair needs 2 and is refused whole.
const ReplaceCase k_replace[] = {
    {"typing at the end", u"ab", 2, 2, 10, u"c", u"abc", 3, EditText::Insert::done},
    {"over the selection", u"abcd", 1, 3, 10, u"X", u"aXd", 2, EditText::Insert::done},
    {"selection taken right to left", u"abcd", 3, 1, 10, u"X", u"aXd", 2, EditText::Insert::done},
    {"at the limit nothing fits", u"abc", 3, 3, 3, u"d", u"abc", 3, EditText::Insert::refused},
    {"a selection makes room at the limit", u"abc", 0, 1, 3, u"Z", u"Zbc", 1, EditText::Insert::done},
    {"cut to the room left", u"ab", 2, 2, 4, u"xyz", u"abxy", 4, EditText::Insert::truncated},
    {"a line end is never cut in half", u"a", 1, 1, 2, u"\r\n", u"a", 1, EditText::Insert::refused},
    {"a surrogate pair is never cut in half", u"a", 1, 1, 2, u"\U0001F600", u"a", 1,
     EditText::Insert::refused},
    {"empty insert deletes the selection", u"abc", 0, 2, 10, u"", u"c", 0, EditText::Insert::done},
};

TEST(EditTextTest, ReplaceKeepsTheLimit) {
    for (const ReplaceCase& c : k_replace) {
        SCOPED_TRACE(c.name);
        EditText t;
        t.set_text(c.text);
        t.set_limit(c.limit);
        t.select(c.anchor, c.caret);
        EXPECT_EQ(t.replace(c.insert), c.result);
        EXPECT_EQ(t.text(), std::u16string(c.expected));
        EXPECT_EQ(t.caret(), c.expected_caret);
        EXPECT_FALSE(t.has_selection());
        // A truncated insert still counts as a change; a refused one must leave the flag as
        // set_text left it.
        EXPECT_EQ(t.modified(), c.result != EditText::Insert::refused);
    }
}

TEST(EditTextTest, EraseTakesLineEndsAndPairsWhole) {
    EditText t;
    // Units: a at 0, the line end at 1 and 2, b at 3, the pair at 4 and 5.
    t.set_text(u"a\r\nb\U0001F600");
    t.select(3, 3); // after the line end
    EXPECT_TRUE(t.erase(false));
    EXPECT_EQ(t.text(), u"ab\U0001F600");
    t.select(2, 2);
    EXPECT_TRUE(t.erase(true));
    EXPECT_EQ(t.text(), u"ab");
    t.select(2, 2);
    EXPECT_FALSE(t.erase(true)); // nothing after the end
    t.select(0, 0);
    EXPECT_FALSE(t.erase(false));
}

TEST(EditTextTest, CaretNeverStandsInsideALineEnd) {
    EditText t;
    t.set_text(u"a\r\nb");
    // Position 2 lies between the two halves of the line end, so the caret drops back to 1.
    t.select(2, 2);
    EXPECT_EQ(t.caret(), 1u);
    EXPECT_EQ(t.next(1), 3u);
    EXPECT_EQ(t.previous(3), 1u);
    t.select(0, 99);
    EXPECT_EQ(t.end(), 4u);
}

TEST(EditTextTest, UndoGoesBackOneStepAndForwardAgain) {
    EditText t;
    t.set_text(u"ab");
    EXPECT_FALSE(t.can_undo());
    t.select(2, 2);
    t.replace(u"c");
    EXPECT_TRUE(t.undo());
    EXPECT_EQ(t.text(), u"ab");
    EXPECT_EQ(t.caret(), 2u);
    // There is a single step: undoing twice brings the typed text back.
    EXPECT_TRUE(t.undo());
    EXPECT_EQ(t.text(), u"abc");
    t.set_text(u"x");
    EXPECT_FALSE(t.can_undo());
    EXPECT_FALSE(t.modified());
}

TEST(EditTextTest, WordAroundAPosition) {
    EditText t;
    t.set_text(u"point A-12 set");
    size_t from = 0;
    size_t to = 0;
    // Position 7 is the hyphen, which belongs to the word; the end is exclusive, so A-12 spans 6
    // to 10.
    t.word_at(7, from, to);
    EXPECT_EQ(from, 6u);
    EXPECT_EQ(to, 10u);
    t.word_at(5, from, to); // on the blank
    EXPECT_EQ(from, 5u);
    EXPECT_EQ(to, 6u);
}

} // namespace
} // namespace olza::controls
