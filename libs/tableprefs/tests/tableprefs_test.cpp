// Plane-table settings: defaults, stored texts, 8-bit values, bounded names, the offset line.

#include "libs/prefstore/jkn_text.h"
#include "libs/prefstore/prefstore.h"
#include "libs/prefstore/tests/settings_test_env.h"
#include "libs/tableprefs/sokusen_state.h"
#include "libs/tableprefs/tableprefs.h"

#include <string>

namespace olza::jkn::test {
namespace {

// Gives each test the offset-line state as at load, and a way to look at the stored text behind
// the getters.
class TablePrefs : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // The offset-line state outlives a single test, so without this a switch or width put by
        // one test would show up in the next.
        tableprefs::reset_sokusen();
        JKJknInit();
    }
    // A missing value comes back as "(missing)", which keeps it apart from a value stored as empty
    // text, such as GpsNm after JknPutGpsNoNm(-5, u"").
    static std::u16string stored(const char16_t* name, int program = 310) {
        WCHAR text[260];
        return GetAppJkn(program, name, text) == 0 ? std::u16string(text) : u"(missing)";
    }
};

TEST_F(TablePrefs, DefaultsWhenNothingIsStored) {
    int number = -1;
    // The buffer starts as "x" so that the empty-name check proves the getter wrote a terminator.
    WCHAR name[260] = u"x";
    // Braced initialisers run from top to bottom, so JknGetAutoSave has filled number before the
    // AutoSaveTim row copies it; with the rows swapped, that row would hold -1.
    struct Case {
        const char* what;
        int value;
        int expected;
    } cases[] = {
        {"Snap", JknGetSnap(), 1},
        {"LayNo", JknGetLayNo(), 1},
        {"ColorNo", JknGetColorNo(), 0},
        {"MarkNo", JknGetMarkNo(), 1},
        {"Kessen", JknGetKessen(), 0},
        {"Hosya", JknGetHosya(), 0},
        {"AutoSaveSw", JknGetAutoSave(&number), 0},
        {"AutoSaveTim", number, 30},
        {"KansokuAreaChk", JknGetKansokuAreaChk(), 0},
        {"KansokuAreaDsp", JknGetKansokuAreaDsp(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.what;
    struct NumberName {
        void (*get)(int*, WCHAR*);
        int expected;
    } pairs[] = {{JknGetSttNoNm, 1}, {JknGetGpsNoNm, 5001}, {JknGetMapNoNm, 10001}};
    // The expected numbers differ from each other and from the 30 left in number, so a getter that
    // wrote nothing would fail on the value before it.
    for (const NumberName& p : pairs) {
        SCOPED_TRACE(p.expected);
        p.get(&number, name);
        EXPECT_EQ(number, p.expected);
        EXPECT_EQ(std::u16string(name), u"");
    }
    // No default is -1, so an output that was never written fails its check.
    int kind = -1, width = -1, height = -1;
    double x = -1, y = -1;
    JknGetKansokuArea(&kind, &x, &y, &width, &height);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 300);
    EXPECT_EQ(GetCmdJkn(u"MpWn_Han", name), 1);
    EXPECT_EQ(std::u16string(name), u"");
}

TEST_F(TablePrefs, SettersStoreTheDocumentedTexts) {
    JknPutSnap(0);
    JknPutSttNoNm(12, u"ST-12");
    JknPutGpsNoNm(-5, u"");
    JknPutLayNo(16);
    JknPutColorNo(31);
    JknPutMarkNo(81);
    JknPutKessen(1);
    JknPutHosya(300);
    JknPutMapNoNm(2147483647, u"地図");
    JknPutAutoSave(1, 15);
    // Coordinates are stored to three decimals: 12.3456 becomes 12.346, and -0.0004 becomes
    // -0.000, keeping its sign although no digit is left.
    JknPutKansokuArea(1, 1, 2, 12.3456, -0.0004, 150, 250);
    SetCmdJkn(u"AngDir", u"1");
    struct Case {
        const char16_t* name;
        const char16_t* text;
    } cases[] = {
        {u"Snap", u"0"},
        {u"SttNo", u"12"},
        {u"SttNm", u"ST-12"},
        {u"GpsNo", u"-5"},
        {u"GpsNm", u""},
        {u"LayNo", u"16"},
        {u"ColorNo", u"31"},
        {u"MarkNo", u"81"},
        {u"Kessen", u"1"},
        {u"Hosya", u"300"},
        {u"MapNo", u"2147483647"},
        {u"MapNm", u"地図"},
        {u"AutoSaveSw", u"1"},
        {u"AutoSaveTim", u"15"},
        {u"KansokuAreaChk", u"1"},
        {u"KansokuAreaDsp", u"1"},
        {u"KansokuAreaGen", u"2"},
        {u"KansokuAreaX", u"12.346"},
        {u"KansokuAreaY", u"-0.000"},
        {u"KansokuAreaW", u"150"},
        {u"KansokuAreaH", u"250"},
        {u"AngDir", u"1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stored(c.name), c.text)
            << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));

    int number = 0;
    WCHAR name[260];
    JknGetMapNoNm(&number, name);
    EXPECT_EQ(number, 2147483647);
    EXPECT_EQ(std::u16string(name), u"地図");
    EXPECT_EQ(JknGetHosya(), 300);
    int kind = 0, width = 0, height = 0;
    double x = 0, y = 0;
    // Reading goes through the stored text, so x comes back as 12.346 and the fourth decimal that
    // was put is gone.
    JknGetKansokuArea(&kind, &x, &y, &width, &height);
    EXPECT_EQ(kind, 2);
    EXPECT_DOUBLE_EQ(x, 12.346);
    EXPECT_EQ(width + height, 400);
    EXPECT_EQ(JknGetAutoSave(&number), 1);
    EXPECT_EQ(number, 15);
}

// Layer, colour, mark and snap are 8-bit values: the stored text keeps what was put, and reads
// back as its low eight bits taken as a signed byte.
TEST_F(TablePrefs, EightBitValuesReadBackAsTheirLowEightBits) {
    // The low eight bits count as they are up to 127 and minus 256 from 128 on: 200 gives -56, 300
    // is 256 + 44 and gives 44, and -129 wraps round to 127.
    struct Case {
        int put;
        int layer; // what JknGetLayNo gives
    } cases[] = {{1, 1},    {16, 16}, {127, 127}, {-128, -128}, {128, -128}, {200, -56},
                 {255, -1}, {256, 0}, {300, 44},  {-129, 127},  {-300, -44}, {65536 + 7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.put);
        JknPutLayNo(c.put);
        // The text still holds the full number, so the narrowing takes place on reading and not on
        // writing.
        EXPECT_EQ(stored(u"LayNo"), std::u16string(decimal(c.put)));
        EXPECT_EQ(JknGetLayNo(), c.layer);
    }
    JknPutColorNo(200);
    EXPECT_EQ(JknGetColorNo(), -56);
    JknPutMarkNo(300);
    EXPECT_EQ(JknGetMarkNo(), 44);
    JknPutSnap(256);
    EXPECT_EQ(JknGetSnap(), 0);
    // Kessen is not narrowed: 300 comes back whole, where the same number as a mark gave 44.
    JknPutKessen(300);
    EXPECT_EQ(JknGetKessen(), 300);
    // A text stored by hand reads as its leading number, narrowed the same way.
    SetAppJkn(310, u"MarkNo", u" 300 marks");
    EXPECT_EQ(JknGetMarkNo(), 44);
}

// Texts restored from a backup file can be anything the store holds (up to 129 characters).
TEST_F(TablePrefs, StoredTextsOfAnyLengthStayInBounds) {
    // Leading blanks and a sign are accepted, reading stops at the first character that is no
    // digit, and a text without digits gives 0. Numbers too large for an int stop at INT32_MAX or
    // INT32_MIN instead of wrapping. The last row also passes a null minutes pointer.
    struct Case {
        const char16_t* name;
        std::u16string text;
        int (*get)();
        int expected;
    } cases[] = {
        {u"LayNo", u"   12abc", JknGetLayNo, 12},
        {u"LayNo", u"abc", JknGetLayNo, 0},
        {u"Kessen", std::u16string(129, u'7'), JknGetKessen, INT32_MAX},
        {u"Hosya", u"-" + std::u16string(100, u'9'), JknGetHosya, INT32_MIN},
        {u"AutoSaveSw", u"+5", [] { return JknGetAutoSave(nullptr); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        SetCmdJkn(c.name, c.text.c_str());
        EXPECT_EQ(c.get(), c.expected);
    }
    // Names come back with at most 19 characters, so a 20-character buffer never overflows.
    SetCmdJkn(u"SttNm", std::u16string(129, u'N').c_str());
    SetCmdJkn(u"SttNo", std::u16string(60, u'4').c_str());
    WCHAR buffer[40];
    // The filler shows any write past the limit: 19 characters and the terminator take indexes 0
    // to 19, so everything from index 20 on must still be '#'.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    int number = 0;
    JknGetSttNoNm(&number, buffer);
    EXPECT_EQ(std::u16string(buffer), std::u16string(19, u'N'));
    EXPECT_EQ(std::u16string(buffer + 20, buffer + 40), std::u16string(20, u'#'));
    EXPECT_EQ(number, INT32_MAX);

    SetCmdJkn(u"KansokuAreaX", std::u16string(129, u'1').c_str());
    SetCmdJkn(u"KansokuAreaY", u"1e5x");
    double x = 0, y = 0;
    // Null outputs are passed over, so a caller can ask for the coordinates alone.
    JknGetKansokuArea(nullptr, &x, &y, nullptr, nullptr);
    // 129 ones make about 1.1e128, so a text cut off well before its end would stay below the
    // limit.
    EXPECT_GT(x, 1e127);
    EXPECT_EQ(y, 1e5);
}

TEST_F(TablePrefs, OffsetLineLivesInMemory) {
    double left = 0, right = 0;
    JknGetSokusenLR(&left, &right);
    EXPECT_EQ(left, 0.1);
    EXPECT_EQ(right, 0.1);
    EXPECT_EQ(JknGetSokusenSW(), 0);
    EXPECT_EQ(JknChkSokusenAB(), -1);

    EXPECT_EQ(JknPutSokusenSW(1), 1);
    // One end point of 0 leaves the line incomplete, so the check stays at -1 until both are
    // nonzero.
    EXPECT_EQ(JknPutSokusenAB(5, 0), 5);
    EXPECT_EQ(JknChkSokusenAB(), -1);
    EXPECT_EQ(JknPutSokusenAB(5, 6), 5);
    EXPECT_EQ(JknChkSokusenAB(), 0);
    int a = 0, b = 0;
    JknGetSokusenAB(&a, &b);
    // 5 * 10 + 6 checks both end points and their order in one number.
    EXPECT_EQ(a * 10 + b, 56);

    JknPutSokusenLR(1.25, 0.5);
    EXPECT_EQ(stored(u"SokusenL", 99999), u"1.250");
    EXPECT_EQ(stored(u"SokusenR", 99999), u"0.500");
    SetAppJkn(99999, u"SokusenL", u"9.000"); // the getter does not read the store
    JknGetSokusenLR(&left, &right);
    EXPECT_EQ(left, 1.25);
    EXPECT_EQ(right, 0.5);

    // Starting the offset line again clears the switch and end points, which are not stored, and
    // reads the widths from the store: the 9.000 written by hand and the 0.500 left by the setter.
    JknIniSokusen();
    EXPECT_EQ(JknGetSokusenSW(), 0);
    EXPECT_EQ(JknChkSokusenAB(), -1);
    JknGetSokusenLR(&left, &right);
    EXPECT_EQ(left, 9.0);
    EXPECT_EQ(right, 0.5);
    EXPECT_EQ(stored(u"SokusenL", 310), u"(missing)");
}

// The widths 3.0 and 4.0 are in memory as well as in the store, so 0.1 after the reset shows that
// JknIniSokusen falls back to the default and not to the width it held before.
TEST_F(TablePrefs, IniSokusenKeepsDefaultWidthsWhenNoneAreStored) {
    JknPutSokusenLR(3.0, 4.0);
    JKJknReset();
    JknIniSokusen();
    double left = 0, right = 0;
    JknGetSokusenLR(&left, &right);
    EXPECT_EQ(left, 0.1);
    EXPECT_EQ(right, 0.1);
}

} // namespace
} // namespace olza::jkn::test
