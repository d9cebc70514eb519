/*
 * Gives each popup-menu test a fresh owner window and menu, and a way to open that menu with a
 * scripted answer. SetUp clears handlers, the hook and the message log before it creates the
 * window, so nothing left by an earlier test takes part. track registers the function and then
 * blocks in TrackPopupMenu, so the function has to close the menu or start something that will.
 */
#pragma once
// The popup-menu tests' fixture: a full-screen owner window that logs its messages, and the
// sample menu
//   0 "One" (101), 1 "Two" (102, greyed), 2 separator, 3 "More" -> { "Alpha" (201), "Beta" (202,
//   checked) }, 4 "&Three" (103).

#include "platform/testkit/menu_ui.h"
#include "platform/testkit/message_log.h"
#include "platform/testkit/ui.h"
#include "platform/user/menu.h"
#include "platform/user/menu_testing.h"

#include <gtest/gtest.h>

namespace olza::menu_test {

class MenuTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        testkit::clear_menu_handlers();
        test::register_test_classes();
        test::MessageLog::get().reset();
        test::set_hook(nullptr);
        m_owner = CreateWindowEx(0, test::kLogClass, u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 480, 600, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(m_owner, nullptr);
        m_menu = CreatePopupMenu();
        m_sub = CreatePopupMenu();
        AppendMenu(m_sub, MF_STRING, 201, u"Alpha");
        AppendMenu(m_sub, MF_STRING | MF_CHECKED, 202, u"Beta");
        AppendMenu(m_menu, MF_STRING, 101, u"One");
        AppendMenu(m_menu, MF_STRING | MF_GRAYED, 102, u"Two");
        AppendMenu(m_menu, MF_SEPARATOR, 0, nullptr);
        // The popup item now owns m_sub, so TearDown destroys only m_menu.
        AppendMenu(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(m_sub), u"More");
        AppendMenu(m_menu, MF_STRING, 103, u"&Three");
        testkit::pump();
    }

    void TearDown() override {
        DestroyMenu(m_menu);
        testkit::clear_menu_handlers();
        test::set_hook(nullptr);
        test::MessageLog::get().reset();
        ScreenTest::TearDown();
    }

    // Opens the sample menu with fn answering it.
    BOOL track(UINT flags, int x, int y, std::function<void(HMENU)> fn) {
        testkit::on_next_menu(std::move(fn));
        BOOL result = TrackPopupMenu(m_menu, flags, x, y, 0, m_owner, nullptr);
        // Checked after every opening through track: however the menu ended, no menu may stay
        // tracked and no level may stay on the screen.
        EXPECT_EQ(menu_tracked(), nullptr);
        EXPECT_TRUE(menu_open_rects().empty());
        return result;
    }

    HWND m_owner = nullptr;
    HMENU m_menu = nullptr;
    HMENU m_sub = nullptr;
};

} // namespace olza::menu_test
