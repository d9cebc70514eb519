// The popup menu's loop, driven by stylus and keys.

#include "menu_test.h"

#include "platform/core/constants.h"
#include "platform/core/errors.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/screen/screen.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/screen_font.h"
#include "platform/user/timer.h"

#include <functional>
#include <thread>
#include <vector>

namespace olza::menu_test {
namespace {

using testkit::choose_menu_item;
using testkit::close_menu;
using testkit::press;

void press_keys(std::initializer_list<BYTE> keys) {
    for (BYTE vk : keys)
        press(vk);
}

// A missing item fails the expectation but does not stop the test; the point is then (0, 0).
POINT centre_of_item(HMENU menu, UINT position) {
    RECT r{};
    EXPECT_TRUE(menu_item_screen_rect(menu, position, &r));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Every case opens the same menu with TPM_RETURNCMD, so the result is the id chosen, or 0 when the
// menu was closed without a choice.
TEST_F(MenuTest, StylusAndKeysChooseOrClose) {
    struct Case {
        const char* name;
        std::function<void(HMENU menu, HMENU sub)> drive;
        UINT chosen;
    };
    const Case cases[] = {
        {"tap an item", [](HMENU m, HMENU) { choose_menu_item(m, u"One"); }, 101},
        {"tap into the submenu", [](HMENU, HMENU s) { choose_menu_item(s, u"Alpha"); }, 201},
        {"tap a greyed item, then outside",
         [](HMENU m, HMENU) {
             // A tap on a greyed item chooses nothing and leaves the menu open, which the next
             // line checks before closing it.
             choose_menu_item(m, u"Two");
             EXPECT_NE(menu_tracked(), nullptr);
             close_menu();
         },
         0},
        {"tap the separator, then an item",
         [](HMENU m, HMENU) {
             // The separator has no text to choose it by, so the tap goes to the middle of its
             // rectangle.
             POINT p = centre_of_item(m, 2);
             testkit::tap_at(p.x, p.y);
             EXPECT_NE(menu_tracked(), nullptr);
             choose_menu_item(m, u"Three");
         },
         103},
        {"tap outside", [](HMENU, HMENU) { close_menu(); }, 0},
        // The menu opens with its first item highlighted.
        {"keys into the submenu",
         [](HMENU, HMENU) {
             // Down goes from "One" to "More", past the greyed item and the separator; Right opens
             // the submenu on "Alpha"; Down reaches "Beta" and Enter chooses it, 202.
             press_keys({VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN});
         },
         202},
        {"Esc closes the submenu only",
         [](HMENU, HMENU) {
             // Enter on "More" opens the submenu instead of choosing. Esc closes that level alone,
             // so Down moves on from "More" to "Three", 103.
             press_keys({VK_DOWN, VK_RETURN, VK_ESCAPE, VK_DOWN, VK_RETURN});
         },
         103},
        {"Left closes the submenu",
         [](HMENU, HMENU) {
             // Left returns to "More" in the first level, and Up skips the separator and "Two" to
             // reach "One", 101.
             press_keys({VK_DOWN, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN});
         },
         101},
        {"Up from the first item wraps to the last",
         [](HMENU, HMENU) {
             press_keys({VK_UP, VK_RETURN});
         },
         103},
        {"Esc on the first level", [](HMENU, HMENU) { press(VK_ESCAPE); }, 0},
        {"Enter alone chooses the first item", [](HMENU, HMENU) { press(VK_RETURN); }, 101},
        {"the mnemonic letter", [](HMENU, HMENU) { testkit::type(u"t"); }, 103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HMENU sub = m_sub;
        BOOL result = track(TPM_RETURNCMD, 100, 100, [&](HMENU m) {
            EXPECT_EQ(m, m_menu);
            c.drive(m, sub);
        });
        EXPECT_EQ(static_cast<UINT>(result), c.chosen);
    }
}

// A submenu too wide for either side of its menu opens over it, where the stylus may rest: the
// release of the tap that opened it chooses nothing in it; a tap of its own does.
TEST_F(MenuTest, ASubmenuOpenedUnderTheStylusIsNotChosenByTheSameTap) {
    // The texts change before the menu opens, since the width comes from the items as they are
    // laid out. The ids stay 201 and 202.
    ModifyMenu(m_sub, 0, MF_BYPOSITION | MF_STRING, 201, u"Alpha, a long name that fills the width");
    ModifyMenu(m_sub, 1, MF_BYPOSITION | MF_STRING, 202, u"Beta, a long name that fills the width too");
    BOOL result = track(TPM_RETURNCMD, 240, 100, [&](HMENU m) {
        const POINT more = centre_of_item(m, 3);
        // One tap, both press and release at the same point: the press opens the submenu and the
        // release must not choose in it.
        testkit::tap_at(more.x, more.y);
        RECT alpha{}, beta{};
        ASSERT_TRUE(menu_item_screen_rect(m_sub, 0, &alpha)) << "the tap opened the submenu and left it open";
        ASSERT_TRUE(menu_item_screen_rect(m_sub, 1, &beta));
        // Makes sure that the submenu really lies under the stylus; beside it, the release would
        // hit nothing and the test would prove nothing.
        ASSERT_TRUE(more.x >= alpha.left && more.x < alpha.right) << "the submenu lies over the tapped item";
        EXPECT_NE(menu_tracked(), nullptr);
        // A second tap, made wholly on the submenu, does choose.
        choose_menu_item(m_sub, u"Beta, a long name that fills the width too");
    });
    EXPECT_EQ(static_cast<UINT>(result), 202u);
}

TEST_F(MenuTest, KeysSkipSeparatorsAndGreyedItems) {
    struct Step {
        BYTE vk;
        int hot;     // in the menu
        int sub_hot; // in the submenu, -1 when it is not open
    };
    // Starting at 0, Down skips 1 and 2 to 3, then 4, then wraps to 0; Up wraps back to 4 and goes
    // to 3. Right opens the submenu on its first item, where Down also wraps, and Left closes it
    // while 3 stays highlighted.
    const Step steps[] = {
        {VK_DOWN, 3, -1}, {VK_DOWN, 4, -1}, {VK_DOWN, 0, -1}, {VK_UP, 4, -1},   {VK_UP, 3, -1},
        {VK_RIGHT, 3, 0}, {VK_DOWN, 3, 1},  {VK_DOWN, 3, 0},  {VK_LEFT, 3, -1},
    };
    track(TPM_RETURNCMD, 100, 100, [&](HMENU m) {
        EXPECT_EQ(menu_highlighted(m), 0) << "the first item is highlighted as the menu opens";
        for (const Step& s : steps) {
            SCOPED_TRACE(testing::Message() << "after key " << int{s.vk} << " to hot " << s.hot);
            press(s.vk);
            EXPECT_EQ(menu_highlighted(m), s.hot);
            EXPECT_EQ(menu_highlighted(m_sub), s.sub_hot);
        }
        // One Esc is enough, because the last step has already closed the submenu.
        press(VK_ESCAPE);
    });
}

// A menu opens with its current item highlighted, so that Enter alone chooses it: the default
// item, else the first one that can be chosen.
TEST_F(MenuTest, CurrentItemIsHighlightedAsTheMenuOpens) {
    struct Case {
        const char* name;
        std::vector<UINT> flags; // items 301, 302, 303
        int hot;
    };
    const Case cases[] = {
        {"the first item", {MF_STRING, MF_STRING, MF_STRING}, 0},
        {"the first that can be chosen", {MF_STRING | MF_GRAYED, MF_SEPARATOR, MF_STRING}, 2},
        {"the default item", {MF_STRING, MF_STRING, MF_STRING | MF_DEFAULT}, 2},
        {"not a greyed default", {MF_STRING | MF_GRAYED | MF_DEFAULT, MF_STRING, MF_STRING}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HMENU menu = CreatePopupMenu();
        for (size_t i = 0; i < c.flags.size(); ++i)
            AppendMenu(menu, c.flags[i], 301 + i, (c.flags[i] & MF_SEPARATOR) ? nullptr : u"項目");
        // Neither an index nor the -1 for "none", so a function that never ran cannot pass for a
        // result.
        int hot = -2;
        testkit::on_next_menu([&](HMENU m) {
            hot = menu_highlighted(m);
            press(VK_RETURN);
            // If Enter chose nothing the menu is still open, and without this TrackPopupMenu would
            // not return; the test then fails below instead of hanging.
            if (menu_tracked() != nullptr)
                close_menu(); // Enter chose nothing
        });
        const BOOL result = TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, m_owner, nullptr);
        EXPECT_EQ(hot, c.hot);
        // Ids follow the positions from 301, so a highlight at 2 has to return 303.
        EXPECT_EQ(result, static_cast<BOOL>(301 + c.hot)) << "Enter chose it";
        DestroyMenu(menu);
    }
}

// The items are drawn in the screen's dialog font, as the screens the menu opens over: each row
// holds a line of it, each item its text.
TEST_F(MenuTest, ItemsAreInTheScreensDialogFont) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, screen_dialog_font());
    TEXTMETRICW tm{};
    GetTextMetrics(dc, &tm);
    SIZE three{};
    // Five characters, without the ampersand of the item's text, which marks the underlined letter
    // and is not drawn.
    GetTextExtentPoint32(dc, u"Three", 5, &three);
    // The font is deselected before the DC is deleted, as GDI requires.
    SelectObject(dc, old);
    DeleteDC(dc);
    ASSERT_EQ(tm.tmHeight, 24) << "9 points at 184 DPI";
    track(TPM_RETURNCMD, 100, 100, [&](HMENU m) {
        RECT one{}, item{};
        ASSERT_TRUE(menu_item_screen_rect(m, 0, &one));
        ASSERT_TRUE(menu_item_screen_rect(m, 4, &item));
        // Strictly greater, since a row adds space around the line of text.
        EXPECT_GT(one.bottom - one.top, tm.tmHeight);
        EXPECT_GT(item.right - item.left, three.cx);
        close_menu();
    });
}

TEST_F(MenuTest, ResultIsTheCommandOrAPostedWmCommand) {
    struct Case {
        const char* name;
        UINT flags;
        bool choose;
        BOOL result;
        bool posted;
    };
    // Without TPM_RETURNCMD the result is TRUE whether or not something was chosen; only the
    // posted WM_COMMAND tells the two apart.
    const Case cases[] = {
        {"TPM_RETURNCMD", TPM_RETURNCMD, true, 101, false},
        {"TPM_RETURNCMD closed", TPM_RETURNCMD, false, 0, false},
        {"notify", 0, true, TRUE, true},
        {"notify closed", 0, false, TRUE, false},
        {"TPM_NONOTIFY still posts", TPM_NONOTIFY, true, TRUE, true},
        {"both", TPM_RETURNCMD | TPM_NONOTIFY, true, 101, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BOOL result = track(c.flags, 100, 100, [&](HMENU m) {
            if (c.choose)
                choose_menu_item(m, u"One");
            else
                close_menu();
        });
        EXPECT_EQ(result, c.result);
        MSG msg{};
        // Takes the message out of the queue, so that a command posted in one case is not found by
        // the next.
        bool got = PeekMessage(&msg, m_owner, WM_COMMAND, WM_COMMAND, PM_REMOVE);
        EXPECT_EQ(got, c.posted);
        if (got) {
            EXPECT_EQ(msg.wParam, MAKEWPARAM(101, 0));
            EXPECT_EQ(msg.lParam, 0);
        }
    }
}

TEST_F(MenuTest, OwnerHearsTheMenuLoopInOrder) {
    test::MessageLog& log = test::MessageLog::get();
    // Logs the owner alone; the menu's own windows get messages that are not part of this order.
    log.only({m_owner});
    // The owner paints where the closed menu lay; when is the paint's business, not the loop's.
    log.ignore({WM_NCHITTEST, WM_GETTEXT, WM_GETTEXTLENGTH, WM_PAINT, WM_ERASEBKGND, WM_NCPAINT});
    auto menu = reinterpret_cast<WPARAM>(m_menu);
    auto sub = reinterpret_cast<WPARAM>(m_sub);
    // Follows the keys Down, Right, Enter. WM_MENUSELECT names an ordinary item by its id, 101 or
    // 201, but a popup item by its position, 3. The one with flags 0xFFFF and no menu says that
    // the menu has closed. WM_COMMAND comes last because it is posted, while the rest of the
    // notifications are sent.
    const test::Msg notified[] = {
        {WM_ENTERMENULOOP, test::sent | test::wparam, TRUE},
        {WM_INITMENUPOPUP, test::sent | test::wparam | test::lparam, menu, 0},
        {WM_MENUSELECT, test::sent | test::wparam | test::lparam, MAKEWPARAM(101, MF_HILITE),
         static_cast<LPARAM>(menu)},
        {WM_MENUSELECT, test::sent | test::wparam | test::lparam, MAKEWPARAM(3, MF_POPUP | MF_HILITE),
         static_cast<LPARAM>(menu)},
        {WM_INITMENUPOPUP, test::sent | test::wparam | test::lparam, sub, MAKELPARAM(3, FALSE)},
        {WM_MENUSELECT, test::sent | test::wparam | test::lparam, MAKEWPARAM(201, MF_HILITE),
         static_cast<LPARAM>(sub)},
        // Enter's release comes after the menu has closed (the test's pump hands it on).
        {WM_KEYUP, test::sent | test::optional},
        {WM_MENUSELECT, test::sent | test::wparam | test::lparam, MAKEWPARAM(0, 0xFFFF), 0},
        {WM_EXITMENULOOP, test::sent | test::wparam, TRUE},
        {WM_COMMAND, test::posted | test::wparam | test::lparam, MAKEWPARAM(201, 0), 0},
        {}};
    // TPM_NONOTIFY drops the notifications sent to the owner but not the posted command.
    const test::Msg silent[] = {
        {WM_KEYUP, test::sent | test::optional},
        {WM_COMMAND, test::posted | test::wparam | test::lparam, MAKEWPARAM(201, 0), 0},
        {}};
    struct Case {
        UINT flags;
        const test::Msg* expected;
    };
    for (const Case& c : {Case{0, notified}, Case{TPM_NONOTIFY, silent}}) {
        log.clear();
        track(c.flags, 100, 100, [](HMENU) { press_keys({VK_DOWN, VK_RIGHT, VK_RETURN}); });
        // Delivers the posted WM_COMMAND to the owner, so that it is in the log before the
        // comparison.
        test::pump();
        ok_sequence(c.expected, c.flags ? "TPM_NONOTIFY" : "notifications");
    }
}

TEST_F(MenuTest, InitMenuPopupMayFillAnEmptyMenu) {
    HMENU empty = CreatePopupMenu();
    bool fill = true;
    // Returning false lets the owner's usual handling go on. The item is added while
    // WM_INITMENUPOPUP is being handled, before the menu is shown, so it still counts.
    test::set_hook([&](HWND, UINT message, WPARAM wp, LPARAM, LRESULT&) {
        if (message == WM_INITMENUPOPUP && fill && reinterpret_cast<HMENU>(wp) == empty)
            AppendMenu(empty, MF_STRING, 301, u"Filled");
        return false;
    });
    testkit::on_next_menu([](HMENU m) { choose_menu_item(m, u"Filled"); });
    EXPECT_EQ(TrackPopupMenu(empty, TPM_RETURNCMD, 10, 10, 0, m_owner, nullptr), 301);
    // Takes "Filled" out again, so that the second opening starts with an empty menu and, with
    // fill off, stays that way.
    DeleteMenu(empty, 0, MF_BYPOSITION);
    // Left empty, there is nothing to show: the call fails.
    fill = false;
    EXPECT_FALSE(TrackPopupMenu(empty, 0, 10, 10, 0, m_owner, nullptr));
    EXPECT_EQ(menu_tracked(), nullptr);
    // This menu hangs under no other, so the fixture would not destroy it.
    DestroyMenu(empty);
}

TEST_F(MenuTest, LoopKeepsServingTimersAndSentMessages) {
    int served = 0;
    test::set_hook([&](HWND hwnd, UINT message, WPARAM wp, LPARAM, LRESULT& result) {
        if ((message == WM_TIMER && wp == 7) || message == WM_APP) {
            // Stops the timer so that it cannot fire again and be counted twice. In the send case
            // there is no timer 7 left to stop.
            KillTimer(hwnd, 7);
            ++served;
            // Called from the owner's handler, inside the menu's loop. It closes the menu without
            // a choice, which is why track returns 0.
            EXPECT_TRUE(EndMenu());
            result = 42;
            return true;
        }
        return false;
    });
    // Lives outside the case's function because that function only starts the thread; the send is
    // answered later, by the menu's loop.
    std::thread worker;
    LRESULT sent_result = 0;
    struct Case {
        const char* name;
        std::function<void()> start;
    };
    const Case cases[] = {
        {"a timer",
         [&] {
             SetTimer(m_owner, 7, 100, nullptr);
             // Moves the test clock on by the timer's whole period, so that the timer is due
             // without real waiting.
             clock_advance(100);
         }},
        {"a send from another thread",
         [&] { worker = std::thread([&] { sent_result = SendMessage(m_owner, WM_APP, 0, 0); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        served = 0;
        // The answer only starts the work and returns: the menu's own loop has to serve it.
        BOOL result = track(TPM_RETURNCMD, 100, 100, [&](HMENU) { c.start(); });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(served, 1);
        if (worker.joinable()) {
            // Joined before sent_result is read, as the other thread writes it when SendMessage
            // returns.
            worker.join();
            EXPECT_EQ(sent_result, 42);
        }
    }
}

TEST_F(MenuTest, StylusHeldFromBeforeDoesNotChoose) {
    // The menu opens under a stylus that is still down (a hold), at the stylus point; lifting it
    // over the first item must not choose that item.
    BOOL result = -1;
    // The menu is opened from inside the handling of the press, so the stylus is still down when
    // its loop starts.
    test::set_hook([&](HWND hwnd, UINT message, WPARAM, LPARAM lp, LRESULT&) {
        if (message == WM_LBUTTONDOWN) {
            testkit::on_next_menu([&](HMENU m) {
                // Four pixels right of and below the menu's corner at (50, 50), so the stylus is
                // lifted over the menu and not outside it.
                input_stylus_up(GET_X_LPARAM(lp) + 4, GET_Y_LPARAM(lp) + 4);
                testkit::pump();
                EXPECT_NE(menu_tracked(), nullptr);
                EXPECT_EQ(menu_highlighted(m), 0) << "still the item highlighted as it opened";
                close_menu();
            });
            // The message's client point serves as a screen point because the owner lies at (0,
            // 0).
            result =
                TrackPopupMenu(m_menu, TPM_RETURNCMD, GET_X_LPARAM(lp), GET_Y_LPARAM(lp), 0, hwnd, nullptr);
            return true;
        }
        return false;
    });
    input_stylus_down(50, 50);
    // Delivers the press; the whole life of the menu runs inside this call, so result is set when
    // it returns.
    testkit::pump();
    // 0 means closed without a choice. The initial -1 would mean that the hook never opened a
    // menu.
    EXPECT_EQ(result, 0);
}

TEST_F(MenuTest, FailuresAndAnOwnerThatGoes) {
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(TrackPopupMenu(m_menu, 0, 0, 0, 0, reinterpret_cast<HWND>(0x4444), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // The structure's size field is 0, which the call has to refuse as an invalid parameter.
    TPMPARAMS bad{0, {}};
    EXPECT_FALSE(TrackPopupMenuEx(m_menu, 0, 0, 0, m_owner, &bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // With no menu open there is nothing to end, so the call reports failure.
    EXPECT_FALSE(EndMenu());

    BOOL result = track(TPM_RETURNCMD, 100, 100, [&](HMENU m) {
        SetLastError(0xdeadbeef);
        // Only one menu can be tracked at a time; the second call fails at once and leaves the
        // first one open.
        EXPECT_FALSE(TrackPopupMenu(m, 0, 0, 0, 0, m_owner, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_POPUP_ALREADY_ACTIVE));
        press_keys({VK_DOWN, VK_RIGHT}); // a submenu open too
        // Nothing closes the menu here: losing its owner has to end the loop and take both levels
        // down, with 0 as the result.
        DestroyWindow(m_owner);
    });
    EXPECT_EQ(result, 0);
    // The menu does not belong to the window it was opened for, so it is still there for TearDown
    // to destroy.
    EXPECT_TRUE(IsMenu(m_menu));
}

TEST_F(MenuTest, OpenMenuLooksAsDrawn) {
    track(TPM_RETURNCMD, 100, 100, [&](HMENU m) {
        // Leaves "More" highlighted with its submenu open on "Alpha", so that both highlights can
        // be probed.
        press_keys({VK_DOWN, VK_RIGHT});
        EXPECT_FALSE(testkit::save_screenshot("menu_open_with_submenu").empty());
        RECT one{}, more{}, alpha{};
        ASSERT_TRUE(menu_item_screen_rect(m, 0, &one));
        ASSERT_TRUE(menu_item_screen_rect(m, 3, &more));
        ASSERT_TRUE(menu_item_screen_rect(m_sub, 0, &alpha));
        std::vector<RECT> levels = menu_open_rects();
        ASSERT_EQ(levels.size(), 2u);
        struct Probe {
            const char* what;
            int x, y;
            COLORREF colour;
        };
        // The item points lie 2 pixels inside a row's corner, clear of the tick and text, so only
        // the background shows there. "One" is no longer highlighted and has the plain window
        // colour.
        const Probe probes[] = {
            {"background beside an item", one.left + 2, one.top + 2, GetSysColor(COLOR_WINDOW)},
            {"highlighted popup item", more.left + 2, more.top + 2, GetSysColor(COLOR_HIGHLIGHT)},
            {"highlighted submenu item", alpha.left + 2, alpha.top + 2, GetSysColor(COLOR_HIGHLIGHT)},
            {"frame", levels[0].left, levels[0].top + 10, GetSysColor(COLOR_WINDOWFRAME)},
            {"submenu frame", levels[1].left, levels[1].top + 10, GetSysColor(COLOR_WINDOWFRAME)},
        };
        for (const Probe& p : probes) {
            SCOPED_TRACE(p.what);
            EXPECT_EQ(screen_pixel(p.x, p.y), p.colour);
        }
        // Beside the menu, its first item level with the item that opened it.
        EXPECT_EQ(levels[1].left, levels[0].right - 2);
        EXPECT_EQ(alpha.top, more.top);
        close_menu();
    });
}

} // namespace
} // namespace olza::menu_test
