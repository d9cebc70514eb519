// DrawText's line plan with a made-up font: narrow characters 10 pixels, wide ones 20.

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using olza::gdi::DrawTextPlan;
using olza::gdi::plan_draw_text;

namespace {

// Gives one entry more than there are characters: the x position where each one starts and, last,
// the total width. "ab測" gives 0, 10, 20, 40 and an empty text just 0. The Japanese characters and
// marks in the cases below count as wide, an ASCII ')' as narrow.
std::vector<int> fake_edges(std::u16string_view t) {
    std::vector<int> e{0};
    for (char16_t c : t)
        e.push_back(e.back() + (c >= 0x2E80 ? 20 : 10));
    return e;
}

// Joins the pieces of each line. Their begin and end (end excluded) are offsets into the plan's
// own text, from which prefix marks are already gone, so they do not fit the source string.
std::vector<std::u16string> lines_of(const DrawTextPlan& p) {
    std::vector<std::u16string> out;
    for (const auto& line : p.lines) {
        std::u16string s;
        for (const auto& piece : line.pieces)
            s +=
                p.text.substr(static_cast<size_t>(piece.begin), static_cast<size_t>(piece.end - piece.begin));
        out.push_back(s);
    }
    return out;
}

// Makes a line printable in a failure message. Each character outside ASCII becomes '#', so lines
// are compared by their length, their ASCII characters and the places of the others.
std::string narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? static_cast<char>(c) : '#';
    return out;
}

TEST(PlanDrawText, LineBreaks) {
    struct Case {
        const char* name;
        std::u16string text;
        UINT format;
        int width;
        std::vector<std::u16string> lines;
        std::vector<int> widths;
    };
    // The comma case, traced: three 20-pixel characters fill the 60 pixels and the comma would
    // open the second line, so 名 moves down with it. That leaves 40 pixels, then 名、方 at 60, since
    // a line exactly as wide as the limit still fits, then 向 at 20.
    const Case cases[] = {
        {"fits", u"abc def", DT_WORDBREAK, 100, {u"abc def"}, {70}},
        {"breaks after the space, which vanishes", u"abc def", DT_WORDBREAK, 50, {u"abc", u"def"}, {30, 30}},
        {"several spaces vanish at the break", u"ab   cd", DT_WORDBREAK, 30, {u"ab", u"cd"}, {20, 20}},
        {"a long word stays whole", u"abcdefgh ij", DT_WORDBREAK, 30, {u"abcdefgh", u"ij"}, {80, 20}},
        {"Japanese breaks between any characters",
         u"測点名を入力",
         DT_WORDBREAK,
         50,
         {u"測点", u"名を", u"入力"},
         {40, 40, 40}},
        {"Latin word next to Japanese", u"ab測点", DT_WORDBREAK, 40, {u"ab測", u"点"}, {40, 20}},
        {"no break inside a Latin word before Japanese",
         u"abcd測",
         DT_WORDBREAK,
         30,
         {u"abcd", u"測"},
         {40, 20}},
        // No line starts with a closing mark: the character before it goes along.
        {"a full stop that overflows takes the character before it along",
         u"設定します。",
         DT_WORDBREAK,
         100,
         {u"設定しま", u"す。"},
         {80, 40}},
        {"a comma the same", u"測点名、方向", DT_WORDBREAK, 60, {u"測点", u"名、方", u"向"}, {40, 60, 20}},
        {"an opening bracket goes to the next line with what follows",
         u"測点「A」",
         DT_WORDBREAK,
         60,
         {u"測点", u"「A」"},
         {40, 50}},
        {"a half-width closer after a wide character",
         u"測点)ab",
         DT_WORDBREAK,
         30,
         {u"測", u"点)ab"},
         {20, 50}},
        {"line ends", u"ab\r\ncd\ne", 0, 100, {u"ab", u"cd", u"e"}, {20, 20, 10}},
        {"empty line kept, final line end adds none",
         u"ab\n\ncd\n",
         0,
         100,
         {u"ab", u"", u"cd"},
         {20, 0, 20}},
        {"single line ignores line ends", u"ab\r\ncd", DT_SINGLELINE | DT_WORDBREAK, 10, {u"abcd"}, {40}},
        {"empty text is one empty line", u"", DT_WORDBREAK, 100, {u""}, {0}},
        {"prefix underlines and &&", u"&File && more", DT_SINGLELINE, 100, {u"File & more"}, {110}},
        {"no prefix", u"&File", DT_SINGLELINE | DT_NOPREFIX, 100, {u"&File"}, {50}},
        {"tab without expansion is a space", u"a\tb", DT_SINGLELINE, 100, {u"a b"}, {30}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const DrawTextPlan p = plan_draw_text(k.text, k.format, k.width, 80, fake_edges);
        const auto lines = lines_of(p);
        // The loop below indexes the expected lines and widths by line number, so a wrong count
        // has to end the test here.
        ASSERT_EQ(lines.size(), k.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(narrow(lines[i]), narrow(k.lines[i])) << "line " << i;
            EXPECT_EQ(p.lines[i].width, k.widths[i]) << "line " << i;
        }
    }
}

TEST(PlanDrawText, PrefixMarksTheUnderlinedCharacter) {
    const DrawTextPlan p = plan_draw_text(u"Sa&ve", DT_SINGLELINE, 100, 80, fake_edges);
    ASSERT_EQ(p.underlined.size(), 1u);
    // The index counts in the text without its '&': 'v' is at 2 in "Save", though at 3 in the
    // source.
    EXPECT_EQ(p.text[static_cast<size_t>(p.underlined[0])], u'v');
}

TEST(PlanDrawText, TabsExpandToStops) {
    // With stops every 80 pixels, "ab" ends at 20 and 'c' goes to 80; 'c' ends at 90 and 'd' goes
    // to 160, ending at 170. The tabs form no pieces of their own, hence three.
    const DrawTextPlan p = plan_draw_text(u"ab\tc\td", DT_SINGLELINE | DT_EXPANDTABS, 500, 80, fake_edges);
    ASSERT_EQ(p.lines.size(), 1u);
    const auto& pieces = p.lines[0].pieces;
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].x, 0);
    EXPECT_EQ(pieces[1].x, 80);
    EXPECT_EQ(pieces[2].x, 160);
    EXPECT_EQ(p.lines[0].width, 170);
    EXPECT_EQ(p.max_width, 170);
}

} // namespace
