// The panels' key geometry and key actions as tables: which key a press hits, what every key
// types on every page, what the page buttons do; the registered strings as the registry holds
// them; the narrowed font of long strings.

#include "inputpanels/panel_keys.h"
#include "inputpanels/panel_registry.h"
#include "inputpanels/panel_strings.h"

#include "platform/files/registry.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace olza::panels {
namespace {

// A lookup in which every registered string is empty, for the pages that type none.
std::u16string none(int) {
    return {};
}

// Makes a panel name printable in a failure trace; each character outside ASCII becomes a question
// mark.
std::string narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// A point in the window and the key it must hit, or nullopt where there is no key.
struct Press {
    int x, y;
    std::optional<int> key;
};

TEST(PanelKeys, PressesMapToKeysAndOnlyTheGridHasKeys) {
    struct Case {
        const PanelKind* kind;
        std::vector<Press> presses;
    };
    // The points sit on either side of the borders. On the numeric panel column 0 ends at x 70 and
    // column 4 begins at 212; 211, 30 is column 3 of row 1, so key 5 + 3 = 8. Row 1 already begins
    // at y 25, as the roman pair 60, 24 and 61, 25 shows. x 24 belongs to the strip, x 238 and y
    // 78 are just past the picture, and a negative x can occur while the mouse is captured.
    const Case cases[] = {
        {&kNumboard,
         {{25, 0, 0},
          {70, 0, 0},
          {71, 0, 1},
          {211, 30, 8},
          {212, 0, 4},
          {237, 77, 14},
          {100, 77, 11},
          {24, 40, std::nullopt},
          {238, 10, std::nullopt},
          {300, 10, std::nullopt},
          {100, 78, std::nullopt},
          {100, 200, std::nullopt},
          {-5, 10, std::nullopt}}},
        {&kRomanboard,
         {{25, 0, 0},
          {60, 24, 0},
          {61, 25, 7},
          {208, 0, 4},
          {209, 0, 5},
          {237, 60, 17},
          {130, 52, 14},
          {238, 0, std::nullopt},
          {260, 0, std::nullopt}}},
        {&kKanaboard, {{25, 77, 12}, {209, 26, 11}, {237, 0, 5}, {250, 40, std::nullopt}}},
    };
    for (const Case& c : cases)
        for (const Press& p : c.presses) {
            // Names the failing press, since one assertion serves the whole table.
            SCOPED_TRACE(narrow(std::u16string(c.kind->name)) + " at " + std::to_string(p.x) + "," +
                         std::to_string(p.y));
            EXPECT_EQ(key_at(*c.kind, p.x, p.y), p.key);
        }
}

TEST(PanelKeys, KeyCellsLieOneKeyWidthAndAPixelApart) {
    EXPECT_EQ(key_cell(kNumboard, 0).x, 24);
    // Key 8 with five keys per row is column 3, row 1. Roman key 17 with six per row is column 5,
    // row 2.
    EXPECT_EQ(key_cell(kNumboard, 8).x, 24 + 48 * 3);
    EXPECT_EQ(key_cell(kNumboard, 8).y, 26);
    EXPECT_EQ(key_cell(kRomanboard, 17).x, 24 + 38 * 5);
    EXPECT_EQ(key_cell(kRomanboard, 17).y, 52);
}

// What a key should send: vk is 0 for ordinary characters and set only for backspace (8) and Enter
// (13).
struct Typed {
    UINT vk;
    std::u16string chars;
};

void expect_typed(const PanelKind& kind, int page, int index, const Typed& want,
                  const std::function<std::u16string(int)>& registered = none) {
    SCOPED_TRACE("page " + std::to_string(page) + " key " + std::to_string(index));
    KeyOutput out = key_output(kind, page, index, registered);
    EXPECT_EQ(out.vk, want.vk);
    EXPECT_EQ(out.chars, want.chars);
}

TEST(PanelKeys, NumericKeypadPage) {
    // A character's position is its key index: key 6 types 5. The blank at 4 is the hide key's
    // place, while B at 9 and R at 13 only mark backspace and Enter, whose expected output is
    // replaced in the loop.
    const std::u16string keys = u"7890 456.B123R-";
    for (int index = 0; index < 15; ++index) {
        // The hide key closes the panel on release and never reaches key_output, so no output is
        // expected of it.
        if (index == kNumboard.hide_key)
            continue;
        Typed want{0, keys.substr(static_cast<size_t>(index), 1)};
        if (index == 9)
            want = {8, u"\b"};
        if (index == 13)
            want = {13, u"\r"};
        if (index == 14)
            want = {0, u"-"};
        expect_typed(kNumboard, 0, index, want);
    }
}

TEST(PanelKeys, NumericStringPagesTypeTheRegisteredStrings) {
    // Each string is different, so a wrong cell or page shows at once: 1 is SA, 12 is SL, 13 is SM
    // and 24 is SX. Number 5 is left empty on purpose for the last check.
    auto registered = [](int n) {
        return n == 5 ? std::u16string() : u"S" + std::u16string(1, u'A' + n - 1);
    };
    // index -> cell: 0..3 -> 0..3, 5..8 -> 4..7, 10..13 -> 8..11.
    const std::vector<std::pair<int, int>> cells = {{0, 0}, {3, 3}, {5, 4}, {8, 7}, {10, 8}, {13, 11}};
    // A cell is the key index less its row, because column 4 holds no strings. Key 8 in row 1 is
    // cell 7, which types string 8 on page 1 and string 20 on page 2.
    for (auto [index, cell] : cells) {
        expect_typed(kNumboard, 1, index, {0, registered(cell + 1)}, registered);
        expect_typed(kNumboard, 2, index, {0, registered(cell + 13)}, registered);
    }
    // Enter's cell is a string cell on these pages; column 4 keeps backspace and minus.
    expect_typed(kNumboard, 1, 13, {0, u"SL"}, registered);
    expect_typed(kNumboard, 2, 13, {0, u"SX"}, registered);
    for (int page : {1, 2}) {
        expect_typed(kNumboard, page, 9, {8, u"\b"}, registered);
        expect_typed(kNumboard, page, 14, {0, u"-"}, registered);
    }
    // An empty string is a call with no characters.
    expect_typed(kNumboard, 1, 5, {0, u""}, registered);
}

// Every page's rows as printed for the roman and kana panels.
struct Letters {
    const PanelKind* kind;
    std::vector<std::u16string> pages;
};

TEST(PanelKeys, EveryRomanAndKanaKey) {
    const Letters panels[] = {
        {&kRomanboard,
         {u"abcde fghij@klmno-", u"pqrst uvwxy@z. /+-", u"ABCDE FGHIJ@KLMNO-", u"PQRST UVWXY@Z. *+-"}},
        {&kKanaboard,
         {u"ｱｲｳｴｵ ｶｷｸｹｺBｻｼｽｾｿ-", u"ﾀﾁﾂﾃﾄ ﾅﾆﾇﾈﾉBﾊﾋﾌﾍﾎ-", u"ﾏﾐﾑﾒﾓ ﾔﾕﾖ  Bﾗﾘﾙﾚﾛ-", u"ﾜｦﾝﾟﾞ ｧｨｩｪｫBｬｭｮｰｯ-"}},
    };
    for (const Letters& panel : panels) {
        SCOPED_TRACE(narrow(std::u16string(panel.kind->name)));
        int keys = 0;
        for (int page = 0; page < 4; ++page)
            for (int index = 0; index < 18; ++index) {
                // This place is blank in the rows above, but it is not a space key.
                if (index == 5)
                    continue; // the hide key
                // Counts the keys checked: 17 on each of four pages makes the 68 expected below,
                // so a loop that skips too much fails the test.
                ++keys;
                char16_t ch = panel.pages[static_cast<size_t>(page)][static_cast<size_t>(index)];
                Typed want{0, std::u16string(1, ch)};
                // The rows hold the panel's marker here, @ for roman and B for kana; the key must
                // send a backspace instead.
                if (index == 11)
                    want = {8, u"\b"};
                expect_typed(*panel.kind, page, index, want);
            }
        EXPECT_EQ(keys, 68);
    }
    // The backspace markers cannot be typed; the space keys type a blank.
    for (int page = 0; page < 4; ++page)
        for (int index = 0; index < 18; ++index) {
            // Runs over all 18 places, the hide key's included, so a marker cannot leak out
            // through any index.
            EXPECT_NE(key_output(kRomanboard, page, index, none).chars, u"@");
            EXPECT_NE(key_output(kKanaboard, page, index, none).chars, u"B");
        }
    expect_typed(kRomanboard, 1, 14, {0, u" "});
    expect_typed(kKanaboard, 2, 9, {0, u" "});
    expect_typed(kKanaboard, 2, 10, {0, u" "});
}

TEST(PanelKeys, PageButtons) {
    // A page, the y of a press on the strip, and the page that must follow.
    struct Case {
        const PanelKind* kind;
        int page, y, after;
    };
    // The y values probe the first and last row of the buttons. Numeric and roman change from
    // middle to bottom button between 52 and 53; the kana label spans 43 to 60 and keeps the page.
    // The lowest button still answers at 78, one row below the picture, but the numeric one no
    // longer does at 79. The drag handle, at 0 or 25, leaves the page alone.
    const Case cases[] = {
        // Numeric: middle button keypad <-> strings, bottom button to and from strings 13..24.
        {&kNumboard, 0, 26, 1},
        {&kNumboard, 1, 52, 0},
        {&kNumboard, 2, 40, 0},
        {&kNumboard, 0, 53, 2},
        {&kNumboard, 1, 78, 2},
        {&kNumboard, 2, 60, 1},
        {&kNumboard, 1, 79, 1},
        {&kNumboard, 2, 0, 2},
        // Roman: low bit and high bit.
        {&kRomanboard, 0, 30, 1},
        {&kRomanboard, 1, 30, 0},
        {&kRomanboard, 2, 30, 3},
        {&kRomanboard, 3, 52, 2},
        {&kRomanboard, 0, 53, 2},
        {&kRomanboard, 1, 78, 3},
        {&kRomanboard, 3, 60, 1},
        {&kRomanboard, 2, 70, 0},
        {&kRomanboard, 2, 25, 2},
        // Kana: up and down round the four pages; the page label does nothing.
        {&kKanaboard, 0, 24, 3},
        {&kKanaboard, 1, 42, 0},
        {&kKanaboard, 3, 30, 2},
        {&kKanaboard, 0, 61, 1},
        {&kKanaboard, 3, 78, 0},
        {&kKanaboard, 2, 43, 2},
        {&kKanaboard, 2, 60, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(std::u16string(c.kind->name)) + " page " + std::to_string(c.page) + " y " +
                     std::to_string(c.y));
        EXPECT_EQ(page_after_strip_press(*c.kind, c.page, c.y), c.after);
    }
    // Feeds each result into the next press: 0, 1, 2, 3 and back to 0.
    int page = 0;
    for (int downs = 0; downs < 4; ++downs)
        page = page_after_strip_press(kKanaboard, page, 70);
    EXPECT_EQ(page, 0) << "four downs come back to the first page";
}

TEST(PanelKeys, DragHandleAndStrip) {
    // The handle's height differs by panel: y 25 is still on it for numeric but not for roman.
    // Across, it covers x 1 to 23, one pixel less than the strip at each side, so x 24 is on the
    // strip without being on the handle.
    EXPECT_TRUE(on_drag_handle(kNumboard, 1, 25));
    EXPECT_FALSE(on_drag_handle(kRomanboard, 1, 25));
    EXPECT_TRUE(on_drag_handle(kKanaboard, 23, 23));
    EXPECT_FALSE(on_drag_handle(kNumboard, 0, 10));
    EXPECT_FALSE(on_drag_handle(kNumboard, 24, 10));
    EXPECT_TRUE(on_strip(24));
    EXPECT_FALSE(on_strip(25));
}

TEST(PanelKeys, AStoredPageOutsideThePanelReadsAsTheFirst) {
    // The numeric panel has pages 0 to 2, the other two 0 to 3; the first number past the end
    // already falls back to 0.
    EXPECT_EQ(page_or_first(kNumboard, 2), 2);
    EXPECT_EQ(page_or_first(kNumboard, 3), 0);
    EXPECT_EQ(page_or_first(kRomanboard, 3), 3);
    EXPECT_EQ(page_or_first(kKanaboard, 4), 0);
    // Taken as a signed number this value would be -1 and pass a check that looks only at the
    // upper limit.
    EXPECT_EQ(page_or_first(kKanaboard, 0xFFFFFFFFu), 0);
}

TEST(PanelStrings, LongStringsGetTheNarrowedFont) {
    LOGFONTW base{};
    base.lfHeight = -12;
    base.lfWeight = FW_NORMAL;
    // 47 is exactly the cell's width and still counts as fitting: only a wider string is narrowed.
    LOGFONTW fits = string_cell_font(base, 47, 2);
    EXPECT_EQ(fits.lfWeight, FW_BOLD);
    EXPECT_EQ(fits.lfWidth, 0);
    // Six double-width characters are wider than a cell in bold: 47 / 12 = 3.
    LOGFONTW narrowed = string_cell_font(base, 72, 6);
    EXPECT_EQ(narrowed.lfWeight, FW_NORMAL);
    EXPECT_EQ(narrowed.lfWidth, 3);
    // Narrowing changes width and weight only; the height comes through from the base font.
    EXPECT_EQ(narrowed.lfHeight, -12);
    // Cell 11 is column 3 of row 2, the last of the page.
    RECT last = string_cell_rect(11);
    EXPECT_EQ(last.left, 25 + 48 * 3);
    EXPECT_EQ(last.top, 1 + 26 * 2);
    EXPECT_EQ(last.right - last.left, 47);
    EXPECT_EQ(last.bottom - last.top, 25);
}

class RegisteredStrings : public testkit::DeviceTest {
protected:
    // Creates the key if needed and stores one value. The type is a parameter so that a test can
    // store something that is not a string. It returns void because ASSERT_EQ leaves the function
    // with a plain return.
    static void put(const char16_t* name, DWORD type, const std::u16string& text) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza\\Data\\Joken\\Common", 0,
                                 nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The size is in bytes and includes the terminating null: T- takes 3 characters, so 6
        // bytes.
        RegSetValueEx(key, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                      static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
        RegCloseKey(key);
    }
};

TEST_F(RegisteredStrings, ReadFromTheCommonConditionsAndCutAtNineteen) {
    // Must come before the first put, which creates the key; afterwards this case could no longer
    // be seen.
    EXPECT_EQ(registered_string(1), u"") << "no key";
    put(u"Toroku1", REG_SZ, u"T-");
    put(u"Toroku24", REG_SZ, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    put(u"Toroku13", REG_BINARY, u"XY");
    put(u"Toroku12", REG_SZ, u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ");
    EXPECT_EQ(registered_string(1), u"T-");
    EXPECT_EQ(registered_string(2), u"") << "no value";
    // 26 letters are stored and 19 come back, A to S.
    EXPECT_EQ(registered_string(24), u"ABCDEFGHIJKLMNOPQRS");
    // 20 half-width kana lose only the last one: the limit counts characters, not bytes.
    EXPECT_EQ(registered_string(12), u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃ");
    EXPECT_EQ(registered_string(13), u"") << "not a string";
}

} // namespace
} // namespace olza::panels
