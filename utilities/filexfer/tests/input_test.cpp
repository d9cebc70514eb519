// "座標入力" headless: keying by number and by name, the next point prepared after each stored
// one, the Z field following its check box, and the fields that must be filled before storing.

#include "utilities/filexfer/filexfer_resource.h"
#include "utilities/filexfer/tests/points.h"
#include "utilities/filexfer/tests/utility_fixture.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/button.h"

#include <gtest/gtest.h>

#include <string>

namespace olza::filexfer {
namespace {

using namespace formkit::screen_test;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

constexpr int kInput = 0;

class Input : public Utility {
protected:
    void SetUp() override {
        Utility::SetUp();
        SetIntJkn(u"InpHoho", 0);
        SetIntJkn(u"NoMov", 1);
        SetIntJkn(u"NoCount", 0);
    }
    static void Key(HWND s, std::u16string_view no, std::u16string_view name, std::u16string_view x,
                    std::u16string_view y) {
        if (!no.empty())
            enter_text(item(s, IDC_INPUT_NO), no);
        enter_text(item(s, IDC_INPUT_NAME), name);
        enter_text(item(s, IDC_INPUT_X), x);
        enter_text(item(s, IDC_INPUT_Y), y);
    }
};

std::u16string Field(HWND s, int id) {
    return text_of(item(s, id));
}

TEST_F(Input, ByNumberStepsToTheNextNumberAndShowsAnExistingPoint) {
    Point(11, u"EXIST", 5.5, 6.5, 7.5);
    RunWith(kInput, [](HWND s) {
        EXPECT_FALSE(IsWindowVisible(item(s, IDC_INPUT_Z)));
        EXPECT_FALSE(IsWindowVisible(item(s, IDC_INPUT_Z_LABEL)));
        EXPECT_TRUE(IsWindowEnabled(item(s, IDC_INPUT_NO)));
        Key(s, u"10", u"P10", u"100.1234", u"-200.5");
        tap(item(s, IDC_INPUT_STORE));
        // Point 11 exists: its name and coordinates, not the advanced name.
        EXPECT_NE(Field(s, IDC_INPUT_NO).find(u"11"), std::u16string::npos);
        EXPECT_EQ(Field(s, IDC_INPUT_NAME), u"EXIST");
        EXPECT_NE(Field(s, IDC_INPUT_X).find(u"5.5"), std::u16string::npos);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_INPUT_NO);
        save_screenshot("filexfer_input_by_number");
        // Storing 11 prepares 12 with the name advanced by the store's rule, coordinates empty.
        enter_text(item(s, IDC_INPUT_NAME), u"Q7");
        tap(item(s, IDC_INPUT_STORE));
        EXPECT_EQ(Field(s, IDC_INPUT_NAME), u"Q8");
        EXPECT_EQ(Field(s, IDC_INPUT_X), u"");
        EXPECT_EQ(Field(s, IDC_INPUT_Y), u"");
    });
    double x = 0, y = 0;
    ASSERT_GE(JZaSearchNo(10), 0);
    EXPECT_EQ(NameAt(10), u"P10");
    JZaGetXY(JZaSearchNo(10), &x, &y);
    EXPECT_DOUBLE_EQ(x, 100.1234);
    EXPECT_DOUBLE_EQ(y, -200.5);
    EXPECT_EQ(JZaHasZ(JZaSearchNo(10)), -1); // the Z field was not in use
    EXPECT_EQ(NameAt(11), u"Q7");            // the name replaced, the number kept
    EXPECT_EQ(JZaSearchNo(12), -1);
}

// With the overwrite check on, storing over a point with coordinates asks; いいえ keeps the
// point, name and all, says it was not stored and stays on it rather than stepping on.
TEST_F(Input, ADeclinedOverwriteStaysOnThePoint) {
    Point(11, u"EXIST", 5.5, 6.5, 7.5);
    SetIntJkn(u"ZhyChk", 1);
    Box told;
    RunWith(kInput, [&](HWND s) {
        Key(s, u"11", u"CHANGED", u"1.5", u"2.5");
        answer_screen(IDCANCEL);
        answer_box(IDC_TMB_OK, &told);
        tap(item(s, IDC_INPUT_STORE));
        EXPECT_NE(Field(s, IDC_INPUT_NO).find(u"11"), std::u16string::npos) << "still on the point";
        EXPECT_EQ(Field(s, IDC_INPUT_NAME), u"CHANGED");
    });
    SetIntJkn(u"ZhyChk", 0);
    EXPECT_EQ(told.text, u"点番号 11 は登録しませんでした。登録済みの座標はそのままです。");
    EXPECT_EQ(NameAt(11), u"EXIST");
    double x = 0, y = 0;
    JZaGetXY(JZaSearchNo(11), &x, &y);
    EXPECT_DOUBLE_EQ(x, 5.5);
}

TEST_F(Input, LeavingTheNumberFieldFillsFromTheStore) {
    Point(3, u"THREE", 1.25, 2.5); // no Z
    RunWith(kInput, [](HWND s) {
        enter_text(item(s, IDC_INPUT_Z), u"9"); // hidden, still emptied by the fill
        enter_text(item(s, IDC_INPUT_NO), u"3");
        EXPECT_EQ(Field(s, IDC_INPUT_NAME), u"THREE");
        EXPECT_NE(Field(s, IDC_INPUT_Y).find(u"2.5"), std::u16string::npos);
        EXPECT_EQ(Field(s, IDC_INPUT_Z), u"");
        // A number without a point changes nothing.
        enter_text(item(s, IDC_INPUT_NO), u"4");
        EXPECT_EQ(Field(s, IDC_INPUT_NAME), u"THREE");
    });
}

TEST_F(Input, NothingIsStoredWhileARequiredFieldIsEmpty) {
    RunWith(kInput, [](HWND s) {
        Key(s, u"5", u"A", u"1", u"");
        tap(item(s, IDC_INPUT_STORE));
        EXPECT_EQ(JZaSearchNo(5), -1);
        // The Z field in use must be filled too.
        tap(item(s, IDC_INPUT_ZFLAG));
        enter_text(item(s, IDC_INPUT_Y), u"2");
        tap(item(s, IDC_INPUT_STORE));
        EXPECT_EQ(JZaSearchNo(5), -1);
        enter_text(item(s, IDC_INPUT_Z), u"3.5");
        tap(item(s, IDC_INPUT_STORE));
    });
    ASSERT_GE(JZaSearchNo(5), 0);
    double z = 0;
    JZaGetZ(JZaSearchNo(5), &z);
    EXPECT_DOUBLE_EQ(z, 3.5);
}

TEST_F(Input, TheZCheckBoxShowsTheFieldAndIsKept) {
    RunWith(kInput, [](HWND s) {
        tap(item(s, IDC_INPUT_ZFLAG));
        EXPECT_TRUE(IsWindowVisible(item(s, IDC_INPUT_Z)));
        EXPECT_TRUE(IsWindowVisible(item(s, IDC_INPUT_Z_LABEL)));
        save_screenshot("filexfer_input_with_z");
    });
    WCHAR text[261] = {};
    ASSERT_EQ(GetAppJkn(99999, u"Zflg", text), 0);
    EXPECT_EQ(std::u16string(text), u"1");
    RunWith(kInput, [](HWND s) {
        EXPECT_TRUE(checked(s, IDC_INPUT_ZFLAG));
        EXPECT_TRUE(IsWindowVisible(item(s, IDC_INPUT_Z)));
        tap(item(s, IDC_INPUT_ZFLAG));
        EXPECT_FALSE(IsWindowVisible(item(s, IDC_INPUT_Z)));
    });
    GetAppJkn(99999, u"Zflg", text);
    EXPECT_EQ(std::u16string(text), u"0");
}

TEST_F(Input, CountingDownFromPointOneKeepsTheFields) {
    SetIntJkn(u"NoCount", 1);
    RunWith(kInput, [](HWND s) {
        Key(s, u"2", u"D2", u"1", u"2");
        tap(item(s, IDC_INPUT_STORE));
        EXPECT_EQ(Field(s, IDC_INPUT_NAME), u"D1");
        Key(s, u"", u"D1", u"3", u"4");
        tap(item(s, IDC_INPUT_STORE));
        // The next number 0 is outside 1 to 99999: what was keyed stays.
        EXPECT_NE(Field(s, IDC_INPUT_NO).find(u"1"), std::u16string::npos);
        EXPECT_EQ(Field(s, IDC_INPUT_NAME), u"D1");
        EXPECT_NE(Field(s, IDC_INPUT_X).find(u"3"), std::u16string::npos);
    });
    EXPECT_GE(JZaSearchNo(2), 0);
    EXPECT_EQ(NameAt(1), u"D1");
}

std::u16string Trimmed(std::u16string text) {
    text.erase(0, text.find_first_not_of(u' '));
    text.erase(text.find_last_not_of(u' ') + 1);
    return text;
}

// The step and the direction at the edges the input conditions allow: the next number and the
// name's trailing number move by the step, up or down; a next number below 1 keeps the fields.
TEST_F(Input, TheNextPointFollowsEveryStepAndDirection) {
    const struct {
        int step, down;
        const char16_t *no, *name;
        const char16_t *nextNo, *nextName;
    } cases[] = {
        {1, 0, u"10", u"P10", u"11", u"P11"},     {3, 0, u"10", u"P10", u"13", u"P13"},
        {10, 0, u"10", u"A07", u"20", u"A17"},    {10, 0, u"99989", u"Q1", u"99999", u"Q11"},
        {3, 1, u"10", u"P10", u"7", u"P07"},      {10, 1, u"15", u"B15", u"5", u"B05"},
        {10, 1, u"10", u"B10", u"10", u"B10"},    // 0 lies outside 1 to 99999
        {2, 0, u"99998", u"E1", u"99998", u"E1"}, // so does 100000
    };
    for (const auto& c : cases) {
        SetIntJkn(u"NoMov", c.step);
        SetIntJkn(u"NoCount", c.down);
        RunWith(kInput, [&c](HWND s) {
            Key(s, c.no, c.name, u"1.5", u"2.5");
            tap(item(s, IDC_INPUT_STORE));
            EXPECT_EQ(Trimmed(Field(s, IDC_INPUT_NO)), c.nextNo);
            EXPECT_EQ(Field(s, IDC_INPUT_NAME), c.nextName);
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_INPUT_NO);
        });
        const int stored = std::stoi(std::string(c.no, c.no + std::char_traits<char16_t>::length(c.no)));
        EXPECT_EQ(NameAt(stored), c.name) << c.step << " " << c.down;
        JZaReset();
    }
}

TEST_F(Input, ByNameTheNumberFollowsTheName) {
    SetIntJkn(u"InpHoho", 1);
    Point(7, u"KNOWN", 10, 20, 30);
    RunWith(kInput, [](HWND s) {
        EXPECT_FALSE(IsWindowEnabled(item(s, IDC_INPUT_NO)));
        enter_text(item(s, IDC_INPUT_NAME), u"KNOWN");
        EXPECT_NE(Field(s, IDC_INPUT_NO).find(u"7"), std::u16string::npos);
        EXPECT_NE(Field(s, IDC_INPUT_X).find(u"10"), std::u16string::npos);
        // A new name takes the lowest free number.
        enter_text(item(s, IDC_INPUT_NAME), u"NEW1");
        EXPECT_NE(Field(s, IDC_INPUT_NO).find(u"1"), std::u16string::npos);
        const int free = JZaNewNo();
        enter_text(item(s, IDC_INPUT_X), u"1");
        enter_text(item(s, IDC_INPUT_Y), u"2");
        tap(item(s, IDC_INPUT_STORE));
        EXPECT_GE(JZaSearchNo(free), 0);
        save_screenshot("filexfer_input_by_name");
        // An empty name empties the number, and nothing can be stored.
        enter_text(item(s, IDC_INPUT_NAME), u"");
        EXPECT_EQ(Field(s, IDC_INPUT_NO), u"");
    });
    EXPECT_EQ(JZaGetCnt(), 2);
}

} // namespace
} // namespace olza::filexfer
