// The command bar, built as the main frame builds it and driven by the stylus and keys.

#include "cmdbar_ids.h"

#include "platform/core/constants.h"
#include "platform/screen/screen.h"
#include "platform/testkit/menu_ui.h"
#include "platform/testkit/message_log.h"
#include "platform/testkit/ui.h"
#include "platform/user/cmdbar/cmdbar.h"
#include "platform/user/cmdbar/cmdbar_testing.h"
#include "platform/user/input.h"
#include "platform/user/menu_testing.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace olza {
namespace {

using testkit::pump;

// One message as the frame received it. The defaulted comparison lets whole vectors be compared,
// so a test checks the content, the order and the number of messages in one step.
struct Heard {
    UINT message;
    WPARAM wp;
    LPARAM lp;
    bool operator==(const Heard&) const = default;
};

// Gives each test a new frame with a complete bar. The hook set in SetUp gathers the frame's
// messages in m_heard. Tests find a place with part(), act on it through the stylus or keys, and
// then compare m_heard with what command() builds.
class CommandBarTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        testkit::clear_menu_handlers();
        test::register_test_classes();
        test::MessageLog::get().reset();
        // Counted before the bar loads its menu, so that TearDown can tell whether every menu made
        // since is gone.
        m_menus_before = menu_count();
        // The frame's parent hears commands and close requests (and keeps itself open).
        test::set_hook([this](HWND hwnd, UINT message, WPARAM wp, LPARAM lp, LRESULT&) {
            // The hook is set before the frame exists. While CreateWindowEx runs m_frame is still
            // null, so the creation messages fail this comparison and are not recorded.
            if (hwnd != m_frame || (message != WM_COMMAND && message != WM_CLOSE))
                return false;
            m_heard.push_back({message, wp, lp});
            return true;
        });
        m_frame = CreateWindowEx(0, test::kLogClass, u"frame", WS_POPUP | WS_VISIBLE, 0, 0, 480, 600, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(m_frame, nullptr);
        m_bar = CommandBar_Create(nullptr, m_frame, 0xE800);
        ASSERT_NE(m_bar, nullptr);
        ASSERT_TRUE(CommandBar_InsertMenubar(m_bar, nullptr, IDM_BAR, 0));
        ASSERT_EQ(CommandBar_AddBitmap(m_bar, nullptr, IDB_TOOLS, 5, 16, 16), 0);
        // The first field is the picture's index for a button but the width for a separator, so
        // the bar's buttons begin after a gap of 6. ID_LOCKED and ID_TOGGLE use pictures 0 and 1
        // again. ID_LOCKED has state 0 and is therefore disabled.
        const TBBUTTON buttons[] = {
            {6, 0, 0, TBSTYLE_SEP, {}, 0, 0},
            {0, ID_SPACE, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
            {1, ID_EDITOR, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
            {2, ID_COORD, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
            {3, ID_BOOK, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
            {4, ID_ABOUT, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
            {0, 0, 0, TBSTYLE_SEP, {}, 0, 0},
            {0, ID_LOCKED, 0, TBSTYLE_BUTTON, {}, 0, 0},
            {1, ID_TOGGLE, TBSTATE_ENABLED, TBSTYLE_CHECK, {}, 0, 0},
        };
        // The count must match the entries above, the two separators included.
        ASSERT_TRUE(CommandBar_AddButtons(m_bar, 9, buttons));
        // In the order of the first five buttons, ID_SPACE to ID_ABOUT. The array is static, so
        // its address stays valid after SetUp returns.
        static const WCHAR* const tips[] = {u"データ空き容量確認", u"プログラムメニュー編集", u"座標入力",
                                            u"野帳入力", u"バージョン表示"};
        ASSERT_TRUE(CommandBar_AddToolTips(m_bar, 5, reinterpret_cast<LPTSTR>(const_cast<WCHAR**>(tips))));
        ASSERT_TRUE(CommandBar_AddAdornments(m_bar, CMDBAR_OK, 0));
        pump();
    }

    void TearDown() override {
        // The frame may be missing if SetUp stopped early, or gone already. Destroying it takes
        // the bar, its child, along, which has to happen before the menus are counted.
        if (IsWindow(m_frame))
            DestroyWindow(m_frame);
        // The bar destroyed its menu with itself.
        EXPECT_EQ(menu_count(), m_menus_before);
        testkit::clear_menu_handlers();
        // The hook holds this fixture's address, so it must not outlive the test.
        test::set_hook(nullptr);
        ScreenTest::TearDown();
    }

    // The index is a command id for a button and a position for a title. A part that isn't found
    // fails the test and yields an empty rectangle. Frame and bar both start at 0, 0, so the
    // result can go straight to the stylus and pixel calls.
    RECT part(CommandBarPart which, int index = 0) {
        RECT r{};
        EXPECT_TRUE(command_bar_part_rect(m_bar, which, index, &r));
        return r;
    }

    static POINT centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    void tap(CommandBarPart which, int index = 0) {
        POINT p = centre(part(which, index));
        testkit::tap_at(p.x, p.y);
    }

    // The expected WM_COMMAND, with a notification code of 0. A button names the bar in lParam,
    // while a menu command has 0 there.
    Heard command(WPARAM id, bool from_bar = true) {
        return Heard{WM_COMMAND, MAKEWPARAM(id, 0), from_bar ? reinterpret_cast<LPARAM>(m_bar) : 0};
    }

    HWND m_frame = nullptr;
    HWND m_bar = nullptr;
    // Filled by the hook in order of arrival. Tests clear it between steps, so that each
    // comparison covers one step.
    std::vector<Heard> m_heard;
    size_t m_menus_before = 0;
};

TEST_F(CommandBarTest, StripAlongTheTopOfTheParent) {
    EXPECT_EQ(GetDlgCtrlID(m_bar), 0xE800);
    EXPECT_EQ(GetParent(m_bar), m_frame);
    RECT r{};
    GetWindowRect(m_bar, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 480);
    EXPECT_EQ(CommandBar_Height(m_bar), r.bottom - r.top);
    EXPECT_GE(CommandBar_Height(m_bar), 20);
    EXPECT_TRUE(CommandBar_IsVisible(m_bar));
    EXPECT_TRUE(CommandBar_Show(m_bar, FALSE));
    EXPECT_FALSE(CommandBar_IsVisible(m_bar));
    // Hiding the bar leaves its height as it was. Layout code therefore can't learn from the
    // height whether the bar shows.
    EXPECT_EQ(CommandBar_Height(m_bar), r.bottom - r.top);
    EXPECT_TRUE(CommandBar_Show(m_bar, TRUE));

    HMENU menu = CommandBar_GetMenu(m_bar, 0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(testkit::menu_texts(menu), (std::vector<std::u16string>{u"システム", u"表示"}));
    // One menu bar per bar; unknown resources and bars fail.
    EXPECT_FALSE(CommandBar_InsertMenubar(m_bar, nullptr, IDM_BAR, 0));
    // No bitmap has the id 999, and the next call asks for 20 x 20 pictures from the strip that
    // SetUp added as 16 x 16. Failure is -1 because 0 is a valid first index, as SetUp's call
    // shows.
    EXPECT_EQ(CommandBar_AddBitmap(m_bar, nullptr, 999, 1, 16, 16), -1);
    EXPECT_EQ(CommandBar_AddBitmap(m_bar, nullptr, IDB_TOOLS, 5, 20, 20), -1);
    EXPECT_EQ(CommandBar_Height(m_frame), 0);
    EXPECT_EQ(CommandBar_Create(nullptr, reinterpret_cast<HWND>(0x4444), 1), nullptr);
    // The titles come first, then the buttons in order, the adornments at the right end.
    EXPECT_LT(part(CommandBarPart::title, 1).right, part(CommandBarPart::button, ID_SPACE).left);
    // The 1 lets neighbours touch but not overlap: a right edge of 60 passes with a left edge of
    // 60 and fails with 59.
    EXPECT_LT(part(CommandBarPart::button, ID_SPACE).right, part(CommandBarPart::button, ID_EDITOR).left + 1);
    // The close button ends two pixels before the bar's right edge, at 478.
    EXPECT_EQ(part(CommandBarPart::close).right, 480 - 2);
    EXPECT_LE(part(CommandBarPart::ok).right, part(CommandBarPart::close).left);

    // Only the bar goes here, and the frame stays for TearDown. The menu handle was fetched
    // earlier because a destroyed bar can't be asked for it.
    CommandBar_Destroy(m_bar);
    EXPECT_FALSE(IsMenu(menu));
}

TEST_F(CommandBarTest, ButtonsActWhenLiftedOverThem) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<Heard> heard;
    };
    // Built at run time, since the expected messages contain this test's bar handle.
    const Case cases[] = {
        {"a tap", [&] { tap(CommandBarPart::button, ID_COORD); }, {command(ID_COORD)}},
        {"a disabled button", [&] { tap(CommandBarPart::button, ID_LOCKED); }, {}},
        {"moved off before lifting",
         [&] {
             POINT p = centre(part(CommandBarPart::button, ID_COORD));
             // The three inputs go in without a pump between them, so the bar gets press, move and
             // lift in one run.
             input_stylus_down(p.x, p.y);
             input_stylus_move(p.x, p.y + 100);
             input_stylus_up(p.x, p.y + 100);
             pump();
         },
         {}},
        {"moved off and back",
         [&] {
             // Pumping after the press and after the move away makes the bar handle the leaving
             // before the stylus returns. Returning makes the button live again, so the lift
             // counts.
             POINT p = centre(part(CommandBarPart::button, ID_BOOK));
             input_stylus_down(p.x, p.y);
             pump();
             input_stylus_move(p.x, p.y + 100);
             pump();
             input_stylus_move(p.x, p.y);
             input_stylus_up(p.x, p.y);
             pump();
         },
         {command(ID_BOOK)}},
        {"OK", [&] { tap(CommandBarPart::ok); }, {command(IDOK)}},
        {"close", [&] { tap(CommandBarPart::close); }, {Heard{WM_CLOSE, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_heard.clear();
        c.act();
        EXPECT_EQ(m_heard, c.heard);
    }
    // A check button toggles before it tells.
    m_heard.clear();
    // Both taps send the same command, and the message doesn't carry the new state. A receiver has
    // to ask the bar for it.
    tap(CommandBarPart::button, ID_TOGGLE);
    EXPECT_EQ(command_bar_button_state(m_bar, ID_TOGGLE), TBSTATE_ENABLED | TBSTATE_CHECKED);
    tap(CommandBarPart::button, ID_TOGGLE);
    EXPECT_EQ(command_bar_button_state(m_bar, ID_TOGGLE), TBSTATE_ENABLED);
    EXPECT_EQ(m_heard, (std::vector<Heard>{command(ID_TOGGLE), command(ID_TOGGLE)}));
}

TEST_F(CommandBarTest, HoldingAButtonShowsItsTooltip) {
    // The third button with a picture is the third tooltip: separators and the menu bar take none.
    RECT button = part(CommandBarPart::button, ID_COORD);
    POINT p = centre(button);
    input_stylus_down(p.x, p.y);
    // The bar must have handled the press before the time is advanced, or the wait would not have
    // begun.
    pump();
    // The test moves the time itself, so the limit can be checked exactly: nothing after 499 ms,
    // the tooltip after 500.
    testkit::advance(499);
    EXPECT_EQ(testkit::find_window_by_text(u"座標入力"), nullptr);
    testkit::advance(1);
    HWND tip = testkit::find_window_by_text(u"座標入力");
    ASSERT_NE(tip, nullptr);
    RECT r{};
    GetWindowRect(tip, &r);
    EXPECT_GE(r.top, button.bottom);
    EXPECT_EQ(r.left, button.left);
    EXPECT_FALSE(testkit::save_screenshot("command_bar_tooltip").empty());
    // Lifting over the button still acts, and the tooltip goes.
    input_stylus_up(p.x, p.y);
    pump();
    // The tooltip window is destroyed, not merely hidden.
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_EQ(m_heard, (std::vector<Heard>{command(ID_COORD)}));

    // Moving off takes the tooltip away and nothing happens.
    m_heard.clear();
    POINT about = centre(part(CommandBarPart::button, ID_ABOUT));
    input_stylus_down(about.x, about.y);
    pump();
    testkit::advance(500);
    ASSERT_NE(testkit::find_window_by_text(u"バージョン表示"), nullptr);
    input_stylus_move(about.x, about.y + 80);
    pump();
    EXPECT_EQ(testkit::find_window_by_text(u"バージョン表示"), nullptr);
    input_stylus_up(about.x, about.y + 80);
    pump();
    EXPECT_TRUE(m_heard.empty());
}

TEST_F(CommandBarTest, TitlesOpenTheirMenusBelowThem) {
    HMENU menu = CommandBar_GetMenu(m_bar, 0);
    HMENU system = GetSubMenu(menu, 0);
    HMENU view = GetSubMenu(menu, 1);
    RECT title = part(CommandBarPart::title, 0);
    // Set before the tap because the handler has to run while the menu is open. A failed ASSERT
    // inside it leaves the lambda, not the test.
    testkit::on_next_menu([&](HMENU m) {
        EXPECT_EQ(m, system);
        std::vector<RECT> open = menu_open_rects();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0].left, title.left);
        // The bar's top is at 0, so its height is also the row where the menu must begin.
        EXPECT_EQ(open[0].top, CommandBar_Height(m_bar));
        EXPECT_FALSE(testkit::save_screenshot("command_bar_menu").empty());
        testkit::choose_menu_item(m, u"座標入力");
    });
    tap(CommandBarPart::title, 0);
    pump();
    // Menu commands come as menus send them: no control.
    EXPECT_EQ(m_heard, (std::vector<Heard>{command(ID_COORD, false)}));

    struct Case {
        const char* name;
        std::function<void(HMENU)> in_first;
        HMENU second; // the menu that opens next, null for none
    };
    // There are two titles, so Right from title 0 goes to 1, and Left from 0 wraps round to 1 too.
    // Both cases therefore expect the same menu.
    const Case cases[] = {
        {"Right goes to the next title", [](HMENU) { testkit::press(VK_RIGHT); }, view},
        {"Left from the first wraps to the last", [](HMENU) { testkit::press(VK_LEFT); }, view},
        {"a tap on the other title", [&](HMENU) { tap(CommandBarPart::title, 1); }, view},
        {"a tap on the same title closes", [&](HMENU) { tap(CommandBarPart::title, 0); }, nullptr},
        {"Esc closes", [](HMENU) { testkit::press(VK_ESCAPE); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_heard.clear();
        HMENU second = nullptr;
        testkit::on_next_menu(c.in_first);
        // Notes which menu opened next and closes it again. If none opens, second stays null, as
        // the closing cases expect.
        testkit::on_next_menu([&](HMENU m) {
            second = m;
            testkit::press(VK_ESCAPE);
        });
        tap(CommandBarPart::title, 0);
        pump();
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(menu_tracked(), nullptr);
        EXPECT_TRUE(m_heard.empty());
        // The closing cases leave the second handler unused. Without this it would answer the
        // first menu of the next case.
        testkit::clear_menu_handlers();
    }
}

TEST_F(CommandBarTest, LooksAsDrawn) {
    struct Probe {
        const char* what;
        POINT at;
        COLORREF colour;
    };
    RECT space = part(CommandBarPart::button, ID_SPACE);
    RECT coord = part(CommandBarPart::button, ID_COORD);
    RECT locked = part(CommandBarPart::button, ID_LOCKED);
    // ID_SPACE shows picture 0 and ID_COORD picture 2, so two colours are enough to prove that the
    // strip is cut at the right places. The bottom line is the bar's last row, its height less
    // one.
    const Probe probes[] = {
        {"bar background", POINT{space.left - 2, 4}, GetSysColor(COLOR_BTNFACE)},
        {"first picture", centre(space), RGB(200, 0, 0)},
        {"third picture", centre(coord), RGB(0, 0, 200)},
        {"bottom line", POINT{300, CommandBar_Height(m_bar) - 1}, GetSysColor(COLOR_BTNSHADOW)},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(screen_pixel(p.at.x, p.at.y), p.colour);
    }
    // A disabled button's picture shows every other pixel.
    POINT c = centre(locked);
    // It isn't fixed which of two neighbouring pixels is left out, so either one showing the
    // background will do.
    bool greyed = screen_pixel(c.x, c.y) == GetSysColor(COLOR_BTNFACE) ||
                  screen_pixel(c.x + 1, c.y) == GetSysColor(COLOR_BTNFACE);
    EXPECT_TRUE(greyed);
    EXPECT_FALSE(testkit::save_screenshot("command_bar").empty());
}

} // namespace
} // namespace olza
