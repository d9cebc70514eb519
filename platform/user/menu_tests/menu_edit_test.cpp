// Menus built, edited, read back and loaded from resources.

#include "menu_ids.h"

#include "platform/core/errors.h"
#include "platform/testkit/menu_ui.h"
#include "platform/user/menu.h"
#include "platform/user/menu_testing.h"
#include "platform/user/resource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using olza::testkit::menu_texts;
using Texts = std::vector<std::u16string>;

// "A"(1), separator, "B"(2), "Sub" { "C"(3), "D"(4) }.
struct Sample {
    // Both handles are made by the member initialisers, before the constructor's body fills the
    // menus.
    HMENU root = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    Sample() {
        AppendMenu(sub, MF_STRING, 3, u"C");
        AppendMenu(sub, MF_STRING, 4, u"D");
        AppendMenu(root, MF_STRING, 1, u"A");
        AppendMenu(root, MF_SEPARATOR, 0, nullptr);
        AppendMenu(root, MF_STRING, 2, u"B");
        // From here the root's popup item owns the submenu, which is why the destructor destroys
        // only the root.
        AppendMenu(root, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Sub");
    }
    // A test may have destroyed the root already; its handle is then stale and this call merely
    // fails.
    ~Sample() { DestroyMenu(root); }
};

class MenuEditTest : public ::testing::Test {
protected:
    // The count is compared with its value before the test, not with zero, so menus alive from
    // elsewhere do not matter.
    void SetUp() override { m_before = olza::menu_count(); }
    // Every menu a test made is gone again: DestroyMenu takes the submenus with it.
    void TearDown() override { EXPECT_EQ(olza::menu_count(), m_before); }

private:
    size_t m_before = 0;
};

// Reads one sample through position and command lookups, including a separator, a popup item and a
// position past the end.
TEST_F(MenuEditTest, ItemsReadBackByPositionAndByCommand) {
    Sample s;
    EXPECT_EQ(GetMenuItemCount(s.root), 4);
    EXPECT_EQ(menu_texts(s.root), (Texts{u"A", u"-", u"B", u"Sub"}));
    EXPECT_EQ(GetMenuItemID(s.root, 0), 1u);
    EXPECT_EQ(GetMenuItemID(s.root, 1), 0u);                    // separator
    EXPECT_EQ(GetMenuItemID(s.root, 3), static_cast<UINT>(-1)); // popup
    EXPECT_EQ(GetMenuItemID(s.root, 4), static_cast<UINT>(-1)); // past the end
    EXPECT_EQ(GetSubMenu(s.root, 3), s.sub);
    EXPECT_EQ(GetSubMenu(s.root, 0), nullptr);
    // By command, submenus are searched too.
    WCHAR buffer[8];
    // The search passes A, the separator and B, then enters "Sub" and finds id 4 there. The result
    // is the length copied, without the terminator.
    EXPECT_EQ(GetMenuString(s.root, 4, buffer, 8, MF_BYCOMMAND), 1);
    EXPECT_EQ(std::u16string(buffer), u"D");
    EXPECT_EQ(GetMenuState(s.root, 1, MF_BYPOSITION), MF_SEPARATOR);
    // For a popup item the high byte holds the number of items in its submenu: two items give
    // 0x200, plus the MF_POPUP bit.
    EXPECT_EQ(GetMenuState(s.root, 3, MF_BYPOSITION), (2u << 8) | MF_POPUP);
    EXPECT_EQ(GetMenuState(s.root, 99, MF_BYCOMMAND), static_cast<UINT>(-1));
    // A popup item answers to its submenu's handle as its command.
    auto sub_id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(s.sub));
    EXPECT_EQ(GetMenuState(s.root, sub_id, MF_BYCOMMAND), (2u << 8) | MF_POPUP);
}

TEST_F(MenuEditTest, MenuStringCopiesTruncatesAndMeasures) {
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, 1, u"Stake\tF2");
    WCHAR buffer[4] = {u'x', u'x', u'x', u'x'};
    // With no buffer, or a size of 0, the call only measures: "Stake", the tab and "F2" make 8
    // characters.
    EXPECT_EQ(GetMenuString(m, 0, nullptr, 0, MF_BYPOSITION), 8);
    EXPECT_EQ(GetMenuString(m, 0, buffer, 0, MF_BYPOSITION), 8);
    // A size of 4 leaves room for three characters and the terminator, hence "Sta".
    EXPECT_EQ(GetMenuString(m, 0, buffer, 4, MF_BYPOSITION), 3);
    EXPECT_EQ(std::u16string(buffer), u"Sta");
    EXPECT_EQ(GetMenuString(m, 7, buffer, 4, MF_BYCOMMAND), 0);
    // A failed lookup still writes an empty string, so the "Sta" of the call before is gone.
    EXPECT_EQ(buffer[0], 0);
    DestroyMenu(m);
}

// Each edit runs on a fresh sample, and both menus are compared afterwards, so a change that lands
// in the wrong menu shows up.
TEST_F(MenuEditTest, InsertModifyRemoveAndDelete) {
    struct Case {
        const char* name;
        std::function<BOOL(const Sample&)> edit;
        Texts root;
        Texts sub;
    };
    // menu_texts gives a separator as "-", so the text passed with MF_SEPARATOR must not appear in
    // the expected lists.
    const Case cases[] = {
        {"insert by position",
         [](const Sample& s) { return InsertMenu(s.root, 1, MF_BYPOSITION, 9, u"X"); },
         {u"A", u"X", u"-", u"B", u"Sub"},
         {u"C", u"D"}},
        {"insert past the end appends",
         [](const Sample& s) { return InsertMenu(s.root, 0xFFFFFFFF, MF_BYPOSITION, 9, u"X"); },
         {u"A", u"-", u"B", u"Sub", u"X"},
         {u"C", u"D"}},
        {"insert by command goes into the submenu holding it",
         [](const Sample& s) { return InsertMenu(s.root, 4, MF_BYCOMMAND, 9, u"X"); },
         {u"A", u"-", u"B", u"Sub"},
         {u"C", u"X", u"D"}},
        {"insert a separator",
         [](const Sample& s) { return InsertMenu(s.root, 0, MF_BYPOSITION | MF_SEPARATOR, 0, u"ignored"); },
         {u"-", u"A", u"-", u"B", u"Sub"},
         {u"C", u"D"}},
        {"modify by command",
         [](const Sample& s) { return ModifyMenu(s.root, 2, MF_BYCOMMAND, 5, u"B2"); },
         {u"A", u"-", u"B2", u"Sub"},
         {u"C", u"D"}},
        {"remove by position",
         [](const Sample& s) { return RemoveMenu(s.root, 0, MF_BYPOSITION); },
         {u"-", u"B", u"Sub"},
         {u"C", u"D"}},
        {"delete by command in the submenu",
         [](const Sample& s) { return DeleteMenu(s.root, 3, MF_BYCOMMAND); },
         {u"A", u"-", u"B", u"Sub"},
         {u"D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sample s;
        EXPECT_TRUE(c.edit(s));
        EXPECT_EQ(menu_texts(s.root), c.root);
        EXPECT_EQ(menu_texts(s.sub), c.sub);
    }
    // The table compares only texts. This checks that ModifyMenu replaced the id as well, from 2
    // to 5.
    Sample s;
    EXPECT_TRUE(ModifyMenu(s.root, 2, MF_BYCOMMAND, 5, u"B2"));
    EXPECT_EQ(GetMenuItemID(s.root, 2), 5u);
}

TEST_F(MenuEditTest, EditsOfMissingItemsFail) {
    Sample s;
    struct Case {
        const char* name;
        std::function<BOOL()> edit;
    };
    // The sample's root has positions 0 to 3, so 4 is the first that is missing.
    const Case cases[] = {
        {"insert before a missing command", [&] { return InsertMenu(s.root, 77, MF_BYCOMMAND, 9, u"X"); }},
        {"modify a missing position", [&] { return ModifyMenu(s.root, 4, MF_BYPOSITION, 9, u"X"); }},
        {"remove a missing command", [&] { return RemoveMenu(s.root, 77, MF_BYCOMMAND); }},
        {"delete a missing position", [&] { return DeleteMenu(s.root, 9, MF_BYPOSITION); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A value that none of these calls sets, so the check below proves that the failing call
        // set the error itself.
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(c.edit());
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MENU_ITEM_NOT_FOUND));
    }
    // The cases share one sample, so a failed edit that changed anything would show here.
    EXPECT_EQ(menu_texts(s.root), (Texts{u"A", u"-", u"B", u"Sub"}));
    // A popup item needs a menu, and a menu cannot hold itself.
    SetLastError(0xdeadbeef);
    // Handles start at 0x30010 and only rise, so 0x1234 can never name a menu.
    EXPECT_FALSE(AppendMenu(s.root, MF_POPUP, 0x1234, u"bad"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
    EXPECT_FALSE(AppendMenu(s.root, MF_POPUP, reinterpret_cast<UINT_PTR>(s.root), u"self"));
}

TEST_F(MenuEditTest, CheckAndEnableReturnThePreviousState) {
    Sample s;
    // By command into the submenu.
    EXPECT_EQ(CheckMenuItem(s.root, 3, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    // Setting the same state twice returns MF_CHECKED the second time, as the result is the state
    // before the call.
    EXPECT_EQ(CheckMenuItem(s.root, 3, MF_BYCOMMAND | MF_CHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(s.sub, 0, MF_BYPOSITION), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(s.root, 3, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(s.root, 77, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));

    // These three calls work on the same item, "A", by position and then by its id 1. Each
    // expected result is the state that the call before it set: enabled, greyed, disabled.
    EXPECT_EQ(EnableMenuItem(s.root, 0, MF_BYPOSITION | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
    EXPECT_EQ(EnableMenuItem(s.root, 0, MF_BYPOSITION | MF_DISABLED), static_cast<BOOL>(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(s.root, 1, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_DISABLED));
    EXPECT_EQ(EnableMenuItem(s.root, 77, MF_BYCOMMAND | MF_GRAYED), -1);

    CheckMenuItem(s.root, 2, MF_BYCOMMAND | MF_CHECKED);
    EnableMenuItem(s.root, 2, MF_BYCOMMAND | MF_GRAYED);
    // The check mark and the greyed state are separate bits; setting one must leave the other
    // alone.
    EXPECT_EQ(GetMenuState(s.root, 2, MF_BYCOMMAND), MF_CHECKED | MF_GRAYED);
}

// Deleting or replacing a popup item destroys its submenu. RemoveMenu only detaches it, and
// ModifyMenu spares it when the new item holds the same handle.
TEST_F(MenuEditTest, SubmenusGoWithTheirItemUnlessRemoved) {
    struct Case {
        const char* name;
        std::function<void(const Sample&)> edit;
        bool submenu_survives;
    };
    const Case cases[] = {
        {"DestroyMenu", [](const Sample& s) { EXPECT_TRUE(DestroyMenu(s.root)); }, false},
        {"DeleteMenu", [](const Sample& s) { EXPECT_TRUE(DeleteMenu(s.root, 3, MF_BYPOSITION)); }, false},
        {"ModifyMenu of the popup item",
         [](const Sample& s) { EXPECT_TRUE(ModifyMenu(s.root, 3, MF_BYPOSITION, 8, u"plain")); }, false},
        {"ModifyMenu keeping the submenu",
         [](const Sample& s) {
             EXPECT_TRUE(
                 ModifyMenu(s.root, 3, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(s.sub), u"S"));
         },
         true},
        {"RemoveMenu", [](const Sample& s) { EXPECT_TRUE(RemoveMenu(s.root, 3, MF_BYPOSITION)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sample s;
        c.edit(s);
        EXPECT_EQ(IsMenu(s.sub), c.submenu_survives);
        // After RemoveMenu nothing owns the submenu, so the sample's destructor would not reach it
        // and TearDown would count a leak. When the root still holds it, destroying it here would
        // be wrong.
        if (c.submenu_survives && GetSubMenu(s.root, 3) != s.sub)
            DestroyMenu(s.sub); // removed: the caller's to destroy
    }
}

// A destroyed menu's handle has to fail in each call with the invalid-handle error, even after a
// new menu has been made.
TEST_F(MenuEditTest, StaleHandlesAreDetected) {
    HMENU m = CreateMenu();
    ASSERT_TRUE(IsMenu(m));
    EXPECT_TRUE(DestroyMenu(m));
    EXPECT_FALSE(IsMenu(m));
    HMENU next = CreateMenu();
    EXPECT_NE(next, m); // never reused
    DestroyMenu(next);
    struct Case {
        const char* name;
        std::function<bool()> fails;
    };
    // TrackPopupMenu gets a null owner here too, yet the error expected is the menu's: the menu
    // handle is checked first.
    const Case cases[] = {
        {"DestroyMenu", [&] { return !DestroyMenu(m); }},
        {"AppendMenu", [&] { return !AppendMenu(m, MF_STRING, 1, u"x"); }},
        {"GetMenuItemCount", [&] { return GetMenuItemCount(m) == -1; }},
        {"CheckMenuItem", [&] { return CheckMenuItem(m, 0, MF_BYPOSITION) == static_cast<DWORD>(-1); }},
        {"TrackPopupMenu", [&] { return !TrackPopupMenu(m, 0, 0, 0, 0, nullptr, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0xdeadbeef);
        EXPECT_TRUE(c.fails());
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
    }
}

// Checks texts, ids and states of a menu built from a resource: a bar holding "field", which holds
// a submenu of input methods at position 3.
TEST_F(MenuEditTest, LoadMenuBuildsTheResourceTree) {
    HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(IDM_FIELD));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(menu_texts(bar), (Texts{u"field"}));
    HMENU field = GetSubMenu(bar, 0);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(menu_texts(field),
              (Texts{u"点NO/名称一覧", u"-", u"座標入力", u"入力パネル選択", u"ダブルタップ切替\tF3"}));
    EXPECT_EQ(GetMenuItemID(field, 0), static_cast<UINT>(ID_LIST));
    EXPECT_EQ(GetMenuState(field, ID_COORD, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(GetMenuState(field, ID_DOUBLE_TAP, MF_BYCOMMAND), MF_CHECKED);
    HMENU methods = GetSubMenu(field, 3);
    EXPECT_EQ(menu_texts(methods), (Texts{u"Keyboard", u"&Letters"}));
    // Found from the bar, two levels down, so the search by command goes deeper than the direct
    // submenus.
    EXPECT_EQ(GetMenuState(bar, ID_IM_SECOND, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_TRUE(DestroyMenu(bar));
    // Destroying the bar took the innermost menu with it, not only the bar's direct submenu.
    EXPECT_FALSE(IsMenu(methods));

    SetLastError(0xdeadbeef);
    EXPECT_EQ(LoadMenu(nullptr, MAKEINTRESOURCE(IDM_MISSING)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

} // namespace
