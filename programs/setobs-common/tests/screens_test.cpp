// Both program libraries as the main program drives them, headless: the three menus, the route
// check from the menu, the route conditions and the route definition with their messages, the
// work record they create, and the entry points' edges; the menus read whole. Screenshots are saved.

#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/tests/program_fixture.h"

#include "common/records/setobs_records.h"
#include "libs/formkit/formkit_resource.h"
#include "platform/files/device_root.h"
#include "platform/testkit/screen_layout.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/static.h"
#include "platform/user/styles.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

namespace olza::setobs {
namespace {

using formkit::screen_test::enter_text;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

// Runs the programs 350, 351 and 352 through their entry points and works their screens by control
// ID, typing and tapping as a user would. A test then reads back both what the screen shows and
// what reached the store: settings, work records and the records under their root. A tap may
// replace the whole screen, so controls are looked up again through Item or Screen after it. Boxes
// and dialogs hold up the call that opens them, so their answer or script is set before that call.
// A test that runs a second program first takes the running one down by hand.
const char16_t* const kWriteError =
    u"データを書き込む事ができませんでした。本機のメモリ残量を確認してください。";

// Adds to the program fixture the steps these tests share: choosing in a combo box, reading the
// limits, reading stored records and getting as far as the route conditions.
class SetObsScreens : public ProgramTest {
protected:
    // CB_SETCURSEL changes the choice without telling the parent, so the CBN_SELCHANGE a user's
    // choice would cause is sent by hand; without it the limits would still be those of the former
    // choice.
    static void Select(int combo, int index) {
        HWND dialog = Screen(combo);
        SendMessage(GetDlgItem(dialog, combo), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, combo)));
        testkit::pump();
    }
    // A control that does not exist counts as not visible, so an EXPECT_FALSE on this also passes
    // when the ID is not on the current screen.
    static bool Visible(int id) { return Item(id) != nullptr && IsWindowVisible(Item(id)); }
    static bool Enabled(int id) { return Item(id) != nullptr && IsWindowEnabled(Item(id)); }
    // Gathers the texts by counting up the control IDs, so the IDs from IDC_SETS to
    // IDC_DISTANCE_LIMIT must stay consecutive and in this order. The tests rely on the positions:
    // 3 is the kind of difference, 7 the distance limit.
    static std::vector<std::u16string> Limits() {
        std::vector<std::u16string> out;
        for (int id = IDC_SETS; id <= IDC_DISTANCE_LIMIT; ++id)
            out.push_back(text_of(Item(id)));
        return out;
    }
    // The 104-byte records of the work record's root.
    static std::vector<std::array<uint8_t, 104>> RootRecords(int part) {
        // Stays empty when the root or its first record cannot be found, so callers assert the
        // size before they index into it.
        std::vector<std::array<uint8_t, 104>> out;
        JDbNodeLoc root{};
        int p = -1;
        if (JDbNode0serch(0, &root, 2, part, u"") != 0 ||
            JDbData0top(root.part, root.node, root.slot, &p) != 0)
            return out;
        std::array<uint8_t, 104> r{};
        // The position goes in by address and the loop relies on the call moving it on; a negative
        // position or a failed read ends the walk.
        while (p >= 0 && JDbData0get(root.part, root.node, root.slot, &p, 104, r.data()) == 0)
            out.push_back(r);
        return out;
    }
    // The assertion here leaves only this helper, not the test that called it; the calling test
    // runs on after a failure.
    void ToConditions(const char16_t* route) {
        Start(350);
        enter_text(Item(IDC_WORK_NAME), route);
        tap(Item(IDC_MENU1));
        ASSERT_NE(Item(IDC_OBSERVATION_CLASS), nullptr) << "the route conditions did not open";
    }
};

TEST_F(SetObsScreens, ControlPointMenu) {
    Start(350);
    EXPECT_EQ(text_of(Item(IDC_TITLE)), u"図根点観測");
    EXPECT_EQ(text_of(Item(IDC_NAME_LABEL)), u"路線名");
    EXPECT_EQ(text_of(Item(IDC_MENU2)), u"路線チェック");
    EXPECT_EQ(text_of(Item(IDC_MENU5)), u"野帳計算");
    EXPECT_FALSE(Visible(IDC_NAME_RULE_PICTURE));
    save_screenshot("ctrlobs_menu");
    testkit::expect_reads_whole(Screen(IDC_WORK_NAME));
    // One button opens and closes the picture, and its caption tells which comes next. While the
    // picture is up the menu's own controls have to be hidden, and the second tap must bring them
    // back.
    tap(Item(IDC_NAME_RULE));
    EXPECT_TRUE(Visible(IDC_NAME_RULE_PICTURE));
    EXPECT_FALSE(Visible(IDC_MENU1));
    EXPECT_FALSE(Visible(IDC_WORK_GROUP));
    EXPECT_EQ(text_of(Item(IDC_NAME_RULE)), u"閉じる");
    // The rule is the program's bitmap 8018, above the button that closes it.
    HWND picture = Item(IDC_NAME_RULE_PICTURE);
    EXPECT_EQ(GetWindowLong(picture, GWL_STYLE) & SS_TYPEMASK, static_cast<LONG>(SS_BITMAP));
    EXPECT_NE(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0) << "no bitmap 8018";
    // Both rectangles are in screen coordinates, so the picture's bottom can be compared directly
    // with the button's top.
    RECT at{}, button{};
    GetWindowRect(picture, &at);
    GetWindowRect(Item(IDC_NAME_RULE), &button);
    EXPECT_GT(at.bottom - at.top, 200);
    EXPECT_LE(at.bottom, button.top);
    save_screenshot("ctrlobs_menu_name_rule");
    testkit::expect_reads_whole(Screen(IDC_WORK_NAME));
    tap(Item(IDC_NAME_RULE));
    EXPECT_TRUE(Visible(IDC_MENU1));
    EXPECT_EQ(text_of(Item(IDC_NAME_RULE)), u"路線名ルール");

    // A route check without a route.
    formkit::screen_test::Box box = TapExpectingBox(IDC_MENU2);
    EXPECT_EQ(box.text, u"路線データが未登録です。");
    EXPECT_EQ(box.caption, u"路線チェック");

    // Leaving from the menu stores nothing.
    tap(Item(IDC_BUTTON0));
    EXPECT_TRUE(EndRequested());
    EXPECT_EQ(JDbPart0cnt(), 0);
}

TEST_F(SetObsScreens, ProjectionPointMenus) {
    Start(351);
    EXPECT_EQ(text_of(Item(IDC_NAME_LABEL)), u"パート名");
    EXPECT_EQ(text_of(Item(IDC_MENU2)), u"全体図表示");
    EXPECT_EQ(text_of(Item(IDC_MENU3)), u"野帳計算");
    EXPECT_EQ(text_of(Item(IDC_BUTTON2)), u"判別条件");
    EXPECT_FALSE(Visible(IDC_NAME_RULE));
    save_screenshot("spurobs_351_menu");
    // The right-hand column holds "判別条件" whole.
    testkit::expect_reads_whole(Screen(IDC_WORK_NAME));
    // The exit call has to come before FreeLibrary, as it runs code of the library that is then
    // unloaded. The cleared members let Start begin again with the next program.
    m_exit();
    m_started = false;
    FreeLibrary(m_module);
    m_module = nullptr;

    Start(352);
    EXPECT_EQ(text_of(Item(IDC_TITLE)), u"筆界点観測");
    EXPECT_EQ(text_of(Item(IDC_BUTTON2)), u"");
    save_screenshot("spurobs_352_menu");
    testkit::expect_reads_whole(Screen(IDC_WORK_NAME));
    HWND menu = Screen(IDC_WORK_NAME);
    // An empty text in the returned Box stands for no box having come up. The unchanged window
    // handle then shows that the tap did not lead to another screen either.
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON2).text, u""); // blank and inert
    EXPECT_EQ(Screen(IDC_WORK_NAME), menu);

    // "観測作業へ" creates the work record under the typed name.
    enter_text(Item(IDC_WORK_NAME), u"第1工区");
    tap(Item(IDC_MENU1));
    WCHAR name[260] = {}, title[260] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(1, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"第1工区");
    EXPECT_EQ(program, 352);
    EXPECT_EQ(std::u16string(title), u"筆界点観測");
    // A new work record carries 2 here; EntryPointEdges stores one with 1, which the program
    // refuses as old data.
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(EndRequested());
}

// 351's discrimination conditions from the menu: the stored tolerances shown, the spins step the
// field's own value within 0..480 and leave an empty field alone, OK stores what the fields hold
// (an empty field keeps its setting), Cancel stores nothing.
TEST_F(SetObsScreens, DiscriminationConditionsFromTheMenu) {
    // AutoV gets a value and AutoH is not touched, so the first opening shows a stored number
    // beside the 0 of a setting left alone.
    SetIntJkn(u"AutoV", 30);
    Start(351);
    // A tap on a spin's upper (up) or lower (down) half.
    const auto spin = [](HWND dialog, int id, bool up, int times) {
        HWND control = GetDlgItem(dialog, id);
        RECT r{};
        GetClientRect(control, &r);
        // The tap lands in the middle of the chosen half, away from the border between them: on a
        // spin 40 high, up is at 10 and down at 30.
        for (int i = 0; i < times; ++i)
            formkit::screen_test::tap_client(control,
                                             POINT{r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4});
    };
    // The texts found on opening are kept apart from those left by the script, so one run checks
    // both what was loaded and what the spins did.
    struct Round {
        std::vector<std::u16string> shown;
        std::vector<std::u16string> afterSpins;
    };
    // The script is handed over before the tap, because the tap returns only once the dialog has
    // closed. The second reading comes after the script has sent OK or Cancel, so it relies on the
    // fields still existing at that point.
    const auto open = [&](const std::function<void(HWND, Round*)>& script) {
        Round round;
        formkit::screen_test::next_screen([&](HWND d) {
            round.shown = {text_of(d), text_of(GetDlgItem(d, IDC_DC_HORIZONTAL)),
                           text_of(GetDlgItem(d, IDC_DC_VERTICAL))};
            script(d, &round);
            round.afterSpins = {text_of(GetDlgItem(d, IDC_DC_HORIZONTAL)),
                                text_of(GetDlgItem(d, IDC_DC_VERTICAL))};
        });
        tap(Item(IDC_BUTTON2));
        return round;
    };

    Round first = open([&](HWND d, Round*) {
        // From 0 three steps up give 3, five down stop at 0 and two up give 2. Without the lower
        // stop the field would pass through -2 and end at 0, so the expected 2 proves the stop.
        spin(d, IDC_DC_HORIZONTAL_SPIN, true, 3);
        spin(d, IDC_DC_HORIZONTAL_SPIN, false, 5); // stops at 0 on the way down
        spin(d, IDC_DC_HORIZONTAL_SPIN, true, 2);
        // Starting from 479, three steps would reach 482; the expected 480 shows the upper stop.
        // It also shows that the spin steps the typed text, not the stored 30.
        enter_text(GetDlgItem(d, IDC_DC_VERTICAL), u"479");
        spin(d, IDC_DC_VERTICAL_SPIN, true, 3); // stops at 480
        save_screenshot("spurobs_discrimination_conditions");
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(first.shown, (std::vector<std::u16string>{u"No自動判別条件設定", u"0", u"30"}));
    EXPECT_EQ(first.afterSpins, (std::vector<std::u16string>{u"2", u"480"}));
    EXPECT_EQ(GetIntJkn(u"AutoH"), 2);
    EXPECT_EQ(GetIntJkn(u"AutoV"), 480);

    Round cancelled = open([&](HWND d, Round*) {
        enter_text(GetDlgItem(d, IDC_DC_HORIZONTAL), u"");
        spin(d, IDC_DC_HORIZONTAL_SPIN, true, 2); // an empty field is left alone
        enter_text(GetDlgItem(d, IDC_DC_VERTICAL), u"5");
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(cancelled.shown, (std::vector<std::u16string>{u"No自動判別条件設定", u"2", u"480"}));
    EXPECT_EQ(cancelled.afterSpins, (std::vector<std::u16string>{u"", u"5"}));
    EXPECT_EQ(GetIntJkn(u"AutoH"), 2);
    EXPECT_EQ(GetIntJkn(u"AutoV"), 480);

    // Here only the settings matter, so the returned texts are dropped. The empty field leaves
    // AutoH at the 2 of the first round, while AutoV takes the 5 that Cancel threw away before.
    open([&](HWND d, Round*) {
        enter_text(GetDlgItem(d, IDC_DC_HORIZONTAL), u"");
        enter_text(GetDlgItem(d, IDC_DC_VERTICAL), u"5");
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(GetIntJkn(u"AutoH"), 2); // the empty field kept its setting
    EXPECT_EQ(GetIntJkn(u"AutoV"), 5);
}

TEST_F(SetObsScreens, ProjectionMenuEndsWhenTheWorkRecordCannotBeMade) {
    // Takes the numbers 1 to 999 with records of another program, so that the menu's first button
    // finds no room for a new work record. The program then has to say so and ask to end.
    for (int n = 1; n <= 999; ++n)
        ASSERT_EQ(JDbPart0add(0, n, u"other", 40, u"x", 0), 0);
    Start(351);
    EXPECT_EQ(TapExpectingBox(IDC_MENU1).text, kWriteError);
    EXPECT_TRUE(EndRequested());
}

TEST_F(SetObsScreens, RouteConditionsByKindAndGrade) {
    // With InpHoho at 1 the box for automatic names is hidden; AutomaticNamesFollowTheBox leaves
    // the setting alone and finds the box on the screen.
    SetIntJkn(u"InpHoho", 1);
    ToConditions(u"A01B023004");
    EXPECT_FALSE(Visible(IDC_AUTO_NAME));
    EXPECT_EQ(text_of(Item(IDC_OBSERVATION_CLASS)), u"図根多角");
    EXPECT_EQ(text_of(Item(IDC_ACCURACY_CLASS)), u"甲一");
    EXPECT_EQ(Limits(), (std::vector<std::u16string>{u"2対回", u"1対回", u"2ｾｯﾄ", u"観測差", u"20”", u"30”",
                                                     u"60”", u"15mm"}));
    save_screenshot("ctrlobs_route_conditions_new");
    // The third grade changes more than numbers: the kind of difference gets another name and the
    // limit after the first angle shows dashes.
    Select(IDC_ACCURACY_CLASS, 2);
    EXPECT_EQ(Limits(), (std::vector<std::u16string>{u"1対回", u"1対回", u"2ｾｯﾄ", u"較差", u"20”", u"---",
                                                     u"60”", u"25mm"}));
    save_screenshot("ctrlobs_route_conditions_kou3");
    Select(IDC_OBSERVATION_CLASS, 1);
    const char16_t* distances[6] = {u"10mm", u"15mm", u"20mm", u"30mm", u"30mm", u"30mm"};
    for (int grade = 0; grade < 6; ++grade) {
        Select(IDC_ACCURACY_CLASS, grade);
        std::vector<std::u16string> l = Limits();
        EXPECT_EQ(l[0], u"1対回") << grade;
        EXPECT_EQ(l[3], u"較差") << grade;
        EXPECT_EQ(l[6], u"90”") << grade;
        EXPECT_EQ(l[7], distances[grade]) << grade;
    }
    // No work record until "次へ>".
    EXPECT_EQ(JDbPart0cnt(), 0);
    // The loop left the second kind and the last grade chosen. Both boxes go back to their first
    // entry, so that the stored record belongs to the choice compared below.
    Select(IDC_OBSERVATION_CLASS, 0);
    Select(IDC_ACCURACY_CLASS, 0);
    tap(Item(IDC_BUTTON5));
    ASSERT_NE(Item(IDC_ORDER), nullptr) << "the route definition did not open";
    auto root = RootRecords(1);
    ASSERT_EQ(root.size(), 1u);
    // Only these first 13 of the 104 bytes are compared; the rest of the record is left open.
    const uint8_t expected[13] = {0, 0, 0, 0, 0, 0, 2, 1, 2, 0x14, 0x1E, 0x3C, 0x0F};
    EXPECT_EQ(std::memcmp(root[0].data(), expected, 13), 0);
    WCHAR name[260] = {}, title[260] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(1, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"A01B023004");
    EXPECT_EQ(program, 350);
    EXPECT_EQ(value, 2);

    // Back to the conditions: the stored record, the focus on "次へ>".
    tap(Item(IDC_BUTTON4));
    ASSERT_NE(Item(IDC_OBSERVATION_CLASS), nullptr);
    EXPECT_EQ(GetFocus(), Item(IDC_BUTTON5));
    tap(Item(IDC_BUTTON0));
    EXPECT_NE(Item(IDC_MENU1), nullptr);
}

// Every kind and grade chosen on the screen shows its row of the conditions table.
TEST_F(SetObsScreens, RouteConditionsShowEveryRowOfTheTable) {
    ToConditions(u"R1");
    struct Row {
        int kind, grade;
        std::vector<std::u16string> limits;
    };
    // Two kinds times six grades, in the order of the combo entries. Only the two rows with 2対回
    // show 観測差 and a number in the sixth place; the other ten show 較差 and dashes.
    const Row kRows[] = {
        {0, 0, {u"2対回", u"1対回", u"2ｾｯﾄ", u"観測差", u"20”", u"30”", u"60”", u"15mm"}},
        {0, 1, {u"2対回", u"1対回", u"2ｾｯﾄ", u"観測差", u"40”", u"60”", u"60”", u"20mm"}},
        {0, 2, {u"1対回", u"1対回", u"2ｾｯﾄ", u"較差", u"20”", u"---", u"60”", u"25mm"}},
        {0, 3, {u"1対回", u"1対回", u"1ｾｯﾄ", u"較差", u"20”", u"---", u"60”", u"30mm"}},
        {0, 4, {u"1対回", u"1対回", u"1ｾｯﾄ", u"較差", u"40”", u"---", u"60”", u"30mm"}},
        {0, 5, {u"1対回", u"1対回", u"1ｾｯﾄ", u"較差", u"40”", u"---", u"60”", u"30mm"}},
        {1, 0, {u"1対回", u"1対回", u"1ｾｯﾄ", u"較差", u"40”", u"---", u"90”", u"10mm"}},
        {1, 1, {u"1対回", u"1対回", u"1ｾｯﾄ", u"較差", u"40”", u"---", u"90”", u"15mm"}},
        {1, 2, {u"1対回", u"1対回", u"1ｾｯﾄ", u"較差", u"60”", u"---", u"90”", u"20mm"}},
        {1, 3, {u"1対回", u"1対回", u"1ｾｯﾄ", u"較差", u"60”", u"---", u"90”", u"30mm"}},
        {1, 4, {u"1対回", u"1対回", u"1ｾｯﾄ", u"較差", u"60”", u"---", u"90”", u"30mm"}},
        {1, 5, {u"1対回", u"1対回", u"1ｾｯﾄ", u"較差", u"60”", u"---", u"90”", u"30mm"}},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(::testing::Message() << r.kind << " " << r.grade);
        // Both boxes are set for each row, so no row depends on what a change of kind does to the
        // grade chosen before.
        Select(IDC_OBSERVATION_CLASS, r.kind);
        Select(IDC_ACCURACY_CLASS, r.grade);
        EXPECT_EQ(Limits(), r.limits);
    }
}

TEST_F(SetObsScreens, AutomaticNamesFollowTheBox) {
    ToConditions(u"R1");
    EXPECT_TRUE(Visible(IDC_AUTO_NAME));
    EXPECT_TRUE(formkit::screen_test::checked(Screen(IDC_AUTO_NAME), IDC_AUTO_NAME));
    tap(Item(IDC_AUTO_NAME));
    tap(Item(IDC_BUTTON5));
    // The setting is read after the program has ended, so the check covers what it leaves behind
    // and not just what the screen held.
    m_exit();
    m_started = false;
    WCHAR text[261] = {};
    ASSERT_EQ(GetAppJkn(99999, u"AutoName", text), 0);
    EXPECT_EQ(std::u16string(text), u"0");
}

TEST_F(SetObsScreens, RouteDefinitionMessagesInOrderAndStored) {
    ToConditions(u"R1");
    tap(Item(IDC_BUTTON5));
    ASSERT_NE(Item(IDC_ORDER), nullptr);
    EXPECT_EQ(text_of(Item(IDC_ORDER)), u"1");
    EXPECT_EQ(GetFocus(), Item(IDC_ORDER));
    save_screenshot("ctrlobs_route_definition_new");

    // The fields are filled one at a time from the top, and each filled field uncovers the next
    // message: order, start, backsight, arrival, attach point. A check moved forward in the
    // program would show up here as the wrong text.
    enter_text(Item(IDC_ORDER), u"");
    // A refused tap leaves the screen as it was, so a second tap brings the same box again and its
    // caption can be read from that one.
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"次数を入力してください。");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).caption, u"入力エラー");
    enter_text(Item(IDC_ORDER), u"2");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"出発点を入力してください。");
    // The button beside the field has its own message for an empty number, different from the one
    // 次へ> gives for the same field.
    EXPECT_EQ(TapExpectingBox(IDC_START_BUTTON).text, u"出発点No/名称を入力してください。");
    enter_text(Item(IDC_START_NO), u"1");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"後視点を入力してください。");
    enter_text(Item(IDC_BACKSIGHT_NO), u"2");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"到着点を入力してください。");
    enter_text(Item(IDC_ARRIVAL_NO), u"5");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"取付点を入力してください。");
    EXPECT_EQ(TapExpectingBox(IDC_ATTACH_BUTTON).text, u"取付点No/名称を入力してください。");
    enter_text(Item(IDC_ATTACH_NO), u"6");
    save_screenshot("ctrlobs_route_definition_filled");

    // 取付点不要 clears and disables the attach point; the record then holds 0.
    tap(Item(IDC_NO_ATTACH));
    EXPECT_EQ(text_of(Item(IDC_ATTACH_NO)), u"");
    EXPECT_FALSE(Enabled(IDC_ATTACH_BUTTON));
    tap(Item(IDC_REVERSE));
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u""); // stored; on to the station screen
    auto root = RootRecords(1);
    // The conditions were stored first when the definition screen opened, so the definition is the
    // second record.
    ASSERT_EQ(root.size(), 2u);
    records::RouteDefinitionRecord d;
    std::memcpy(static_cast<void*>(&d), root[1].data(), 104);
    // The unary plus makes a promoted copy of the field, so EXPECT_EQ prints a small integer as a
    // number and binds no reference into the record.
    EXPECT_EQ(+d.kind, 1);
    EXPECT_EQ(+d.order, 2);
    EXPECT_EQ(+d.startPoint, 1);
    EXPECT_EQ(+d.backsightPoint, 2);
    EXPECT_EQ(+d.arrivalPoint, 5);
    EXPECT_EQ(+d.attachPoint, 0);
    EXPECT_EQ(+d.attachUsed, 0);
    EXPECT_EQ(+d.reverse, 1);
    // The points are in the coordinate list.
    for (int n : {1, 2, 5})
        EXPECT_GE(JZaSearchNo(n), 0) << n;

    // Reopened: the stored record, without the attach point, the focus on "次へ>".
    tap(Item(IDC_BUTTON0));
    // The way back leads through the menu and the conditions again, so the values below come from
    // the stored record and not from fields left open.
    tap(Item(IDC_MENU1));
    tap(Item(IDC_BUTTON5));
    ASSERT_NE(Item(IDC_ORDER), nullptr);
    EXPECT_EQ(text_of(Item(IDC_ORDER)), u"2");
    EXPECT_EQ(text_of(Item(IDC_START_NO)), u"1");
    EXPECT_EQ(text_of(Item(IDC_ATTACH_NO)), u"");
    EXPECT_TRUE(formkit::screen_test::checked(Screen(IDC_NO_ATTACH), IDC_NO_ATTACH));
    EXPECT_TRUE(formkit::screen_test::checked(Screen(IDC_REVERSE), IDC_REVERSE));
    EXPECT_EQ(GetFocus(), Item(IDC_BUTTON5));
}

TEST_F(SetObsScreens, EntryPointEdges) {
    // An older data version: the program ends at once and a recalculation reports 1.
    ASSERT_EQ(JDbPart0add(0, 3, u"old", 350, u"図根点観測", 1), 0);
    formkit::screen_test::Box box;
    // The box comes up inside Start, so its answer has to be waiting before the call; it is set
    // again below for the box of the recalculation.
    formkit::screen_test::answer_box(IDC_TMB_OK, &box);
    Start(350, 3);
    EXPECT_EQ(box.text, u"指示されたデータは旧データのため開くことができません。");
    EXPECT_EQ(box.caption, u"データエラー");
    EXPECT_TRUE(EndRequested());
    EXPECT_EQ(Item(IDC_MENU1), nullptr);
    EXPECT_EQ(m_event(41, 0), 0); // no screen: dropped
    formkit::screen_test::answer_box(IDC_TMB_OK, &box);
    EXPECT_EQ(m_calc(m_host, 350, u"図根点観測", 3), 1);
    EXPECT_EQ(box.caption, u"データエラー");
}

// A safety log that cannot be opened: each program says why under "セーフティーデータエラー" and
// runs on to its menu.
TEST_F(SetObsScreens, ASafetyLogThatCannotBeOpenedIsToldAndTheProgramRunsOn) {
    // The log's file taken by a folder: no log can be opened there.
    const auto file = map_device_path(u"\\Disk\\olzadata\\VIGILANC.db", true);
    ASSERT_TRUE(file.has_value());
    std::error_code ec;
    // A folder cannot be made where a file already stands, so the file goes first. The error code
    // form keeps a failed removal from throwing, and create_directories returns true only if it
    // made the folder.
    std::filesystem::remove(*file, ec);
    ASSERT_TRUE(std::filesystem::create_directories(*file));
    for (int program : {350, 351}) {
        SCOPED_TRACE(program);
        formkit::screen_test::Box box;
        formkit::screen_test::answer_box(IDC_TMB_OK, &box);
        Start(program);
        // If no box came up, the answer set above would still be waiting with the address of this
        // round's box, which is gone in the next round.
        testkit::forget_pending_answers();
        EXPECT_EQ(box.caption, u"セーフティーデータエラー");
        EXPECT_EQ(box.text, u"セーフティーデータを開けませんでした。");
        EXPECT_FALSE(EndRequested());
        EXPECT_NE(Item(IDC_MENU1), nullptr) << "the menu did not open";
        m_exit();
        m_started = false;
        FreeLibrary(m_module);
        m_module = nullptr;
    }
}

} // namespace
} // namespace olza::setobs
