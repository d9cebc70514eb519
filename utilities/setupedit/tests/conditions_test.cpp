// The calculation conditions (the rows' lists and stored values, eight rows at a time, the scroll
// bar and the page turns by Enter) and the input conditions (the step field with its up-down).

#include "utilities/setupedit/setupedit_resource.h"
#include "utilities/setupedit/tests/utility_fixture.h"

#include "platform/user/controls/scrollbar.h"

#include <gtest/gtest.h>

#include <vector>

namespace olza::setupedit {
namespace {

using namespace formkit::screen_test;
using testkit::press;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

// A control's id is its column's base plus its row. Row 7 is the last one shown at scroll position
// 0; rows 8 and 9 have to be scrolled or paged into view.
constexpr int kAreaMethod = IDC_CALC_SECOND + 7;
constexpr int kWidthDigits = IDC_CALC_FIRST + 8;
constexpr int kWidthMethod = IDC_CALC_SECOND + 8;
constexpr int kAddDistance = IDC_CALC_FIRST + 9;

// The bar's position is also the number of the row at the top, so position 2 means that row 2
// fills the first slot.
int Top(HWND s) {
    return static_cast<int>(SendMessage(GetDlgItem(s, IDC_CALC_SCROLL), SBM_GETPOS, 0, 0));
}

// The rows whose label and first selector are shown.
std::vector<int> ShownRows(HWND s) {
    std::vector<int> rows;
    for (int r = 0; r < 10; ++r) {
        // A label and its first selector must appear and vanish together. A mismatch is reported
        // with its row number, while the returned list goes by the selector alone.
        EXPECT_EQ(Visible(s, IDC_CALC_LABEL + r), Visible(s, IDC_CALC_FIRST + r)) << r;
        if (Visible(s, IDC_CALC_FIRST + r))
            rows.push_back(r);
    }
    return rows;
}

// The top is in screen coordinates, so it compares only with tops measured while the dialog stays
// where it is.
int TopOf(HWND s, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(s, id), &r);
    return r.top;
}

// Sends the dialog the message its scroll bar would send. The position travels in the high word
// and counts only for the thumb codes, so line steps leave it at 0.
void Scroll(HWND s, int code, int pos = 0) {
    SendMessage(s, WM_VSCROLL, MAKEWPARAM(code, pos),
                reinterpret_cast<LPARAM>(GetDlgItem(s, IDC_CALC_SCROLL)));
    testkit::pump();
}

TEST_F(Utility, CalcConditionsShowTheStoredValuesAndStoreThemBack) {
    SetIntJkn(u"MenKeta", 9);
    SetIntJkn(u"SinKeta", 3); // not offered: shown and stored as six digits
    SetIntJkn(u"SinHoho", 0); // not edited here
    SetIntJkn(u"AngKeta", 2);
    SetIntJkn(u"HabaHoho", 3);
    RunWith(2, [](HWND s) {
        // The second text of row 5 is fixed: SinHoho is 0, which reads 切り捨て in row 6, yet row 5
        // still shows 四捨五入.
        const struct {
            int id;
            const char16_t* text;
        } shown[] = {{IDC_CALC_FIRST + 0, u"丸め処理"},  {IDC_CALC_FIRST + 1, u"３桁"},
                     {IDC_CALC_SECOND + 1, u"四捨五入"}, {IDC_CALC_FIRST + 4, u"２桁"},
                     {IDC_CALC_FIRST + 5, u"６桁"},      {IDC_CALC_SECOND + 5, u"四捨五入"},
                     {IDC_CALC_FIRST + 6, u"６桁"},      {IDC_CALC_SECOND + 6, u"切り捨て"},
                     {IDC_CALC_FIRST + 7, u"９桁"},      {kWidthDigits, u"３桁"},
                     {kWidthMethod, u"切り上げ"},        {kAddDistance, u"丸め処理"}};
        for (const auto& c : shown)
            EXPECT_EQ(text_of(item(s, c.id)), c.text) << c.id;
        // Lists as offered.
        EXPECT_EQ(SendMessage(item(s, IDC_CALC_FIRST + 4), CB_GETCOUNT, 0, 0), 3);
        // Two entries only, stored as 0 and 6, which is why the 3 set above has nothing to select.
        EXPECT_EQ(SendMessage(item(s, IDC_CALC_FIRST + 5), CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(SendMessage(item(s, IDC_CALC_FIRST + 7), CB_GETCOUNT, 0, 0), 8);
        EXPECT_EQ(SendMessage(item(s, kWidthMethod), CB_GETCOUNT, 0, 0), 4);
        save_screenshot("setupedit_calc_top");
        tap(item(s, IDOK));
    });
    // OK was tapped without a choice being made, so this is a round trip that includes rows 8 and
    // 9, still scrolled out of view. Of the five values set above, only SinKeta changes, from 3 to
    // 6.
    const struct {
        const char16_t* key;
        int value;
    } stored[] = {{u"ZhyCmp", 0},   {u"ZhyKeta", 3},  {u"ZhyHoho", 1},   {u"HigKeta", 3}, {u"HigHoho", 1},
                  {u"DisKeta", 3},  {u"DisHoho", 1},  {u"AngKeta", 2},   {u"AngHoho", 1}, {u"SinKeta", 6},
                  {u"SinHoho", 0},  {u"BaiKeta", 6},  {u"BaiHoho", 0},   {u"MenKeta", 9}, {u"MenHoho", 0},
                  {u"HabaKeta", 3}, {u"HabaHoho", 3}, {u"AddDisHoho", 0}};
    for (const auto& c : stored)
        EXPECT_EQ(GetIntJkn(c.key), c.value)
            << std::string(c.key, c.key + std::char_traits<char16_t>::length(c.key));
    // Choices stored as the lists give them: area digits as the number shown, "浮動" as 0.
    RunWith(2, [](HWND s) {
        // The first entry is stored as 2, so what is kept is the number of digits and not the list
        // index.
        Choose(s, IDC_CALC_FIRST + 6, 0);
        Choose(s, IDC_CALC_FIRST + 5, 0);
        Choose(s, IDC_CALC_FIRST + 0, 1);
        tap(item(s, IDOK));
    });
    EXPECT_EQ(GetIntJkn(u"BaiKeta"), 2);
    EXPECT_EQ(GetIntJkn(u"SinKeta"), 0);
    EXPECT_EQ(GetIntJkn(u"ZhyCmp"), 1);
}

TEST_F(Utility, CalcConditionsShowEightRowsScrolledFromZeroToFour) {
    RunWith(2, [](HWND s) {
        // Both ends start at -1 so that a bar which fills in nothing cannot pass the check for 0.
        int low = -1, high = -1;
        SendMessage(item(s, IDC_CALC_SCROLL), SBM_GETRANGE, reinterpret_cast<WPARAM>(&low),
                    reinterpret_cast<LPARAM>(&high));
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, 4);
        EXPECT_EQ(ShownRows(s), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        EXPECT_FALSE(Visible(s, kWidthMethod));
        // The tops at position 0 serve as the eight slots for the rest of the test: at position p,
        // row r must stand in slot r - p.
        std::vector<int> slots;
        for (int r = 0; r < 8; ++r)
            slots.push_back(TopOf(s, IDC_CALC_FIRST + r));
        // Two steps more than the range holds, so the last two must leave the position at 4.
        for (int i = 0; i < 6; ++i)
            Scroll(s, SB_LINEDOWN);
        EXPECT_EQ(Top(s), 4);
        // The range goes past the last full page, which is at 2. At 4 just six rows remain,
        // filling slots 0 to 5, with row 9 in slot 9 - 4 = 5.
        EXPECT_EQ(ShownRows(s), (std::vector<int>{4, 5, 6, 7, 8, 9}));
        EXPECT_EQ(TopOf(s, IDC_CALC_FIRST + 4), slots[0]);
        EXPECT_EQ(TopOf(s, kAddDistance), slots[5]);
        Scroll(s, SB_THUMBPOSITION, 2);
        EXPECT_EQ(Top(s), 2);
        EXPECT_EQ(ShownRows(s), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_TRUE(Visible(s, kWidthMethod));
        // Row 9 at position 2 takes slot 9 - 2 = 7, the last one.
        EXPECT_EQ(TopOf(s, kAddDistance), slots[7]);
        // The fixed text of "真数丸め" moves with its row.
        EXPECT_TRUE(Visible(s, IDC_CALC_SECOND + 5));
        EXPECT_LT(TopOf(s, IDC_CALC_SECOND + 5), TopOf(s, IDC_CALC_FIRST + 6));
        save_screenshot("setupedit_calc_scrolled");
        Scroll(s, SB_LINEUP);
        Scroll(s, SB_LINEUP);
        // The third step up from 2 has nowhere to go and must stay at 0.
        Scroll(s, SB_LINEUP);
        EXPECT_EQ(Top(s), 0);
        EXPECT_EQ(TopOf(s, IDC_CALC_FIRST + 0), slots[0]);
        EXPECT_FALSE(Visible(s, IDC_CALC_SECOND + 8));
    });
}

TEST_F(Utility, CalcConditionsTurnThePageWhenEnterLeavesTheLastSelector) {
    RunWith(2, [](HWND s) {
        // Enter on another selector only moves on.
        focus(item(s, IDC_CALC_FIRST + 1));
        press(VK_RETURN);
        EXPECT_EQ(GetFocus(), item(s, IDC_CALC_SECOND + 1));
        EXPECT_EQ(Top(s), 0);
        // Leaving the area method by a tap does not turn.
        focus(item(s, kAreaMethod));
        // The focus leaves the same selector as in the next case, but without Enter; this shows
        // that the key causes the turn and not the loss of focus.
        tap(item(s, IDC_CALC_FIRST + 2));
        EXPECT_EQ(Top(s), 0);

        focus(item(s, kAreaMethod));
        press(VK_RETURN);
        // A turn moves by one row, not by eight: row 8 comes in at the bottom and takes the focus,
        // so entry goes on without a gap.
        EXPECT_EQ(Top(s), 1);
        EXPECT_EQ(GetFocus(), item(s, kWidthDigits));
        EXPECT_EQ(ShownRows(s), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        focus(item(s, kWidthMethod));
        press(VK_RETURN);
        // The same rule one row further: Enter on the second selector of row 8 brings in row 9,
        // whose first selector takes the focus.
        EXPECT_EQ(Top(s), 2);
        EXPECT_EQ(GetFocus(), item(s, kAddDistance));
        // From the last row back to the first.
        press(VK_RETURN);
        EXPECT_EQ(Top(s), 0);
        EXPECT_EQ(GetFocus(), item(s, IDC_CALC_FIRST + 0));

        // The area method left by Enter at another position turns nothing.
        Scroll(s, SB_LINEDOWN);
        focus(item(s, kAreaMethod));
        press(VK_RETURN);
        // At position 1 row 8 is already visible below the area row, so Enter just moves the focus
        // there.
        EXPECT_EQ(Top(s), 1);
        EXPECT_EQ(GetFocus(), item(s, kWidthDigits));
    });
}

void Spin(HWND s, bool up) {
    HWND control = GetDlgItem(s, IDC_INPUT_STEP_SPIN);
    RECT r{};
    GetClientRect(control, &r);
    // Taps the middle of the upper or lower half: in a control 40 high, y is 10 for up and 30 for
    // down.
    tap_client(control, POINT{r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4});
}

// Starts at the upper limit, so the first step up must be refused, and later steps down from 1 to
// check the lower limit.
TEST_F(Utility, InputConditionsStepFieldStaysWithinOneToTen) {
    SetIntJkn(u"InpHoho", 1);
    SetIntJkn(u"NoCount", 1);
    SetIntJkn(u"NoMov", 10);
    RunWith(3, [](HWND s) {
        EXPECT_EQ(text_of(item(s, IDC_INPUT_METHOD)), u"名称入力");
        EXPECT_EQ(text_of(item(s, IDC_INPUT_COUNT)), u"カウントダウン");
        EXPECT_EQ(text_of(item(s, IDC_INPUT_STEP)), u"10");
        EXPECT_FALSE(checked(s, IDC_INPUT_CHECK));
        Spin(s, true);
        EXPECT_EQ(text_of(item(s, IDC_INPUT_STEP)), u"10");
        Spin(s, false);
        // Two steps from 10, by way of 9; the refused step up must not have been counted, or this
        // would end at 9.
        Spin(s, false);
        EXPECT_EQ(text_of(item(s, IDC_INPUT_STEP)), u"8");
        // A typed value is where the next step starts.
        enter_text(item(s, IDC_INPUT_STEP), u"1");
        // The spin was last at 8. Stepping from there would give 7, but stepping from the typed 1
        // gives 0, which the field refuses.
        Spin(s, false);
        EXPECT_EQ(text_of(item(s, IDC_INPUT_STEP)), u"1");
        Spin(s, true);
        EXPECT_EQ(text_of(item(s, IDC_INPUT_STEP)), u"2");
        Choose(s, IDC_INPUT_METHOD, 0);
        save_screenshot("setupedit_input");
        tap(item(s, IDOK));
    });
    EXPECT_EQ(GetIntJkn(u"NoMov"), 2);
    EXPECT_EQ(GetIntJkn(u"InpHoho"), 0);
    EXPECT_EQ(GetIntJkn(u"NoCount"), 1);
    // An empty field is not stepped and is stored as 1.
    RunWith(3, [](HWND s) {
        type_into(item(s, IDC_INPUT_STEP), u"");
        // Tab takes the focus out of the emptied field before the spin is tapped, so the step
        // meets a field that has been left empty.
        press(VK_TAB);
        Spin(s, true);
        EXPECT_EQ(text_of(item(s, IDC_INPUT_STEP)), u"");
        tap(item(s, IDC_INPUT_CHECK));
        tap(item(s, IDOK));
    });
    EXPECT_EQ(GetIntJkn(u"NoMov"), 1);
    EXPECT_EQ(GetIntJkn(u"ZhyChk"), 1);
}

} // namespace
} // namespace olza::setupedit
