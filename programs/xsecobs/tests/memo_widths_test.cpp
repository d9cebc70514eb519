// The memo composer with its code table, the observation widths as stored, and the station
// settings as this program reads them: each against the values and texts worked out by hand.

#include "programs/xsecobs/memo_compose.h"
#include "programs/xsecobs/settings_screen.h"
#include "programs/xsecobs/widths.h"

#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

namespace olza::xsecobs {
namespace {

// Finds a table row by its code by walking the menu commands, as the lookup used here goes by
// command number. The limits are the first and last command with a row;
// TheMenuCommandsFollowTheTable checks that the numbers just outside have none.
const MemoCode& Code(std::u16string_view code) {
    for (unsigned c = 32778; c <= 32806; ++c)
        if (const MemoCode* m = MemoCodeOfCommand(c); m && m->code == code)
            return *m;
    ADD_FAILURE() << "no code";
    // Static, because a reference is returned and must stay valid after the failure has been
    // reported.
    static MemoCode none{};
    return none;
}

TEST(XsecMemo, ComposedAsTheSurveyorReadsIt) {
    // The inputs with their memo as a literal: a table of inputs holding strings makes gcc 12 at -O3
    // warn of an uninitialised string where there is none.
    struct Inputs {
        // An empty optional stands for an input the surveyor left blank, which differs from 0.
        std::optional<double> height, width, length;
        bool end, right, append;
        const char16_t* current;
    };
    // A memo of nullopt means that nothing is composed; it is not the same as an empty memo.
    struct Case {
        std::u16string_view code;
        Inputs in;
        std::optional<std::u16string> memo;
    };
    // The parts join as current memo, &, code, side or start/end letter, then the numbers: X with
    // L1, right, 0.25 and 0.4 gives X&L1R0.25W0.4. The side is R or L, and the end flag picks E or
    // S.
    const std::vector<Case> cases = {
        {u"HB", {1.5, 0.3, {}, false, false, true, u""}, u"HB1.5W0.3"},
        {u"L1", {0.25, 0.4, {}, false, true, true, u"X"}, u"X&L1R0.25W0.4"},
        {u"L1", {0.25, 0.4, {}, false, true, false, u"X"}, u"L1R0.25W0.4"}, // not added to
        {u"RA", {{}, {}, {}, true, false, true, u""}, u"RAE"},
        {u"MD", {{}, {}, {}, false, false, true, u""}, u"MDS"},
        {u"LT", {{}, {}, 12.0, false, false, true, u""}, u"LT12.0"},
        {u"PG", {2.345, {}, {}, false, false, true, u""}, u"PGL2.345"},
        {u"PF", {1.0, 9.0, 3.0, true, true, true, u""}, u"PF1.0"}, // only the enabled inputs count
        // 17 characters cut to 16, and 19.
        {u"HB", {12.345, 23.456, {}, false, false, true, u"X"}, u"X&HB12.345W23.45"},
        {u"TC", {12.345, 23.456, {}, false, true, true, u"AB"}, u"AB&TCR12.345W23."},
        // An enabled input left empty composes nothing: the shown memo stays.
        {u"HB", {1.5, {}, {}, false, false, true, u""}, std::nullopt},
        {u"LD", {{}, {}, {}, false, false, true, u""}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The codes are plain ASCII, so copying them character by character into a narrow string
        // loses nothing.
        SCOPED_TRACE(std::string(c.code.begin(), c.code.end()));
        const MemoInputs in{c.in.height, c.in.width,  c.in.length, c.in.end,
                            c.in.right,  c.in.append, c.in.current};
        EXPECT_EQ(ComposeMemo(Code(c.code), in), c.memo);
    }
    // Trailing zeros are dropped but one decimal stays: 2.0 keeps its zero, while 2.345 keeps all
    // three places.
    EXPECT_EQ(MemoNumber(1.5), u"1.5");
    EXPECT_EQ(MemoNumber(2.0), u"2.0");
    EXPECT_EQ(MemoNumber(2.345), u"2.345");
    EXPECT_EQ(MemoNumber(0.1), u"0.1");
}

TEST(XsecMemo, TheMenuCommandsFollowTheTable) {
    // One below the first command and one above the last: both must give null rather than a
    // neighbouring row.
    EXPECT_EQ(MemoCodeOfCommand(32777), nullptr);
    EXPECT_EQ(MemoCodeOfCommand(32807), nullptr);
    struct Row {
        unsigned command;
        std::u16string_view code, name;
        unsigned picture;
        uint8_t inputs;
    };
    // A selection of the rows, including the first and the last. The inputs are bit flags compared
    // as a whole, so an extra flag fails as well as a missing one.
    const Row rows[] = {
        {32778, u"PF", u"フェンス", 158, kMemoHeight},
        {32780, u"PG", u"ガードレール", 156, kMemoHeight | kMemoSide},
        {32781, u"PP", u"ガードパイプ", 157, kMemoHeight | kMemoSide},
        {32784, u"HB", u"ブロック塀", 151, kMemoHeight | kMemoWidth},
        {32789, u"UU", u"Ｕ字溝", 152, kMemoHeight | kMemoWidth},
        {32790, u"L1", u"Ｌ字溝", 154, kMemoHeight | kMemoWidth | kMemoSide},
        {32791, u"RA", u"アスファルト", 0, kMemoStartEnd},
        {32797, u"MD", u"水田", 0, kMemoStartEnd},
        {32801, u"TM", u"木造建物", 159, kMemoHeight | kMemoWidth | kMemoSide},
        {32802, u"TC", u"コンクリート住宅", 160, kMemoHeight | kMemoWidth | kMemoSide},
        {32803, u"TK", u"小屋", 161, kMemoHeight | kMemoWidth},
        {32806, u"LK", u"以降勾配", 0, kMemoLength},
    };
    for (const Row& r : rows) {
        const MemoCode* m = MemoCodeOfCommand(r.command);
        ASSERT_NE(m, nullptr) << r.command;
        EXPECT_EQ(m->code, r.code);
        EXPECT_EQ(m->name, r.name);
        EXPECT_EQ(m->picture, r.picture);
        EXPECT_EQ(m->inputs, r.inputs);
    }
}

class XsecSettingsTest : public testkit::DeviceTest {
protected:
    // The settings are initialised after the base set-up and before each test, since the tests
    // read and write them directly.
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
    }
    // Returns a text of its own for a missing key, so that it cannot be confused with a key stored
    // empty.
    static std::u16string Stored(int program, const char16_t* key) {
        WCHAR text[260] = {};
        return GetAppJkn(program, key, text) == 0 ? std::u16string(text) : u"(missing)";
    }
};

TEST_F(XsecSettingsTest, WidthsAreStoredAsTextAndReadBack) {
    Widths none = ReadWidths();
    EXPECT_FALSE(none.display || none.check || none.hasLeft || none.hasRight);
    EXPECT_EQ(none.left, 0.0);
    // The flags and the two widths all differ between their partners, so exchanging display with
    // check or left with right would show. Widths are written with three decimals: 4.0 becomes
    // 4.000.
    WriteWidths({true, false, 4.0, 0.25, true, true});
    EXPECT_EQ(Stored(301, u"HabaDsp"), u"1");
    EXPECT_EQ(Stored(301, u"HabaChk"), u"0");
    EXPECT_EQ(Stored(301, u"HabaL"), u"4.000");
    EXPECT_EQ(Stored(301, u"HabaR"), u"0.250");
    const Widths w = ReadWidths();
    EXPECT_TRUE(w.display);
    EXPECT_FALSE(w.check);
    EXPECT_TRUE(w.hasLeft && w.hasRight);
    EXPECT_EQ(w.left, 4.0);
    EXPECT_EQ(w.right, 0.25);
    SetAppJkn(301, u"HabaL", u"abc"); // no number: as if missing
    EXPECT_FALSE(ReadWidths().hasLeft);
}

// The argument only replaces a missing value, and the station pitch then limits it: with StPichi
// at 5 the default of 10 becomes 5. A stored ClPichi of 4 lies below that limit and is used as it
// is.
TEST_F(XsecSettingsTest, AMissingIntermediatePitchIsTenHereAndTwentyInTheProfile) {
    EXPECT_EQ(section::ReadPitches(kXsecInterMissing).inter, 10);
    EXPECT_EQ(section::ReadPitches().inter, 20);
    SetAppJkn(99999, u"StPichi", u"5");
    EXPECT_EQ(section::ReadPitches(kXsecInterMissing).inter, 5); // never wider than the station pitch
    SetAppJkn(99999, u"ClPichi", u"4");
    EXPECT_EQ(section::ReadPitches(kXsecInterMissing).inter, 4);
}

} // namespace
} // namespace olza::xsecobs
