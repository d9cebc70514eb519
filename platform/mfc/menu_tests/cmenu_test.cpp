// CMenu: ownership, editing through the wrapper, loading along the resource chain, and a popup
// menu whose command reaches the owner's message map.

#include "menu_ids.h"

#include "platform/mfc/hooks.h"
#include "platform/mfc/menu_tests/menu_lib.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/wnd.h"
#include "platform/testkit/menu_ui.h"
#include "platform/testkit/ui.h"
#include "platform/user/menu_testing.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Records the commands that its message map delivers, in order of arrival, so a test can compare
// them with the ones it chose.
class CommandWnd : public CWnd {
public:
    std::vector<UINT> m_commands;

protected:
    // ON_COMMAND passes no id, so the handler names the one it is mapped to; the range handler
    // below gets the id as its argument.
    void OnFirst() { m_commands.push_back(ID_FIRST); }
    void OnRange(UINT nID) { m_commands.push_back(nID); }

    DECLARE_MESSAGE_MAP()
};

// ID_FIRST is 32771 and the range covers 32772 to 32776, so the two entries never compete for a
// command.
BEGIN_MESSAGE_MAP(CommandWnd, CWnd)
ON_COMMAND(ID_FIRST, OnFirst)
ON_COMMAND_RANGE(ID_SECOND, ID_SECOND + 4, OnRange)
END_MESSAGE_MAP()

class CMenuTest : public olza::testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        olza::mfc_detail::register_wnd_class();
        olza::testkit::clear_menu_handlers();
        // Taken as a baseline after the base set-up, so menus that exist already do not count as
        // left over.
        m_menus_before = olza::menu_count();
    }
    void TearDown() override {
        // One test joins the library to the chain; leaving here keeps its menus from being found
        // in the next test.
        MenuLibLeaveChain();
        olza::mfc_delete_temp_maps();
        olza::testkit::clear_menu_handlers();
        // Wrappers destroyed their menus, submenus included.
        EXPECT_EQ(olza::menu_count(), m_menus_before);
        ScreenTest::TearDown();
    }

    // The first item of the loaded menu's first popup, "" when loading failed.
    static CString first_item(std::function<BOOL(CMenu&)> load) {
        // The menu dies on return, so the text is copied out before. A load that succeeds must
        // bring a popup at position 0, because its wrapper is used directly.
        CMenu menu;
        CString text;
        if (load(menu))
            menu.GetSubMenu(0)->GetMenuString(0, text, MF_BYPOSITION);
        return text;
    }

private:
    size_t m_menus_before = 0;
};

TEST_F(CMenuTest, WrapperEditsAndReadsItsMenu) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    EXPECT_TRUE(sub.AppendMenu(MF_STRING, 11, u"Inner"));
    EXPECT_TRUE(menu.AppendMenu(MF_STRING, 1, u"One"));
    EXPECT_TRUE(menu.AppendMenu(MF_SEPARATOR));
    EXPECT_TRUE(menu.InsertMenu(0, MF_BYPOSITION, 2, u"Zero"));
    // The popup item owns the submenu from now on.
    EXPECT_TRUE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), u"Sub"));

    // The insertion at 0 moved the others down: Zero (id 2), One (1), the separator, Sub. A popup
    // item has no command id, hence the -1 at position 3.
    EXPECT_EQ(menu.GetMenuItemCount(), 4u);
    EXPECT_EQ(menu.GetMenuItemID(0), 2u);
    EXPECT_EQ(menu.GetMenuItemID(3), static_cast<UINT>(-1));
    CString text;
    EXPECT_EQ(menu.GetMenuString(1, text, MF_BYPOSITION), 3);
    EXPECT_EQ(text, u"One");
    EXPECT_EQ(menu.CheckMenuItem(1, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    // Item 11 sits in the submenu: a search by command goes down into submenus, and the inner
    // wrapper then shows the change.
    EXPECT_EQ(menu.EnableMenuItem(11, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    CMenu* inner = menu.GetSubMenu(3);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetMenuState(0, MF_BYPOSITION), MF_GRAYED);
    EXPECT_EQ(menu.GetSubMenu(0), nullptr);
    // The new id 3 replaces 2, so the delete by command finds the changed item. One then moves up
    // to position 0 and is removed, which leaves the separator and Sub.
    EXPECT_TRUE(menu.ModifyMenu(0, MF_BYPOSITION, 3, u"Changed"));
    EXPECT_TRUE(menu.DeleteMenu(3, MF_BYCOMMAND));
    EXPECT_TRUE(menu.RemoveMenu(0, MF_BYPOSITION));
    EXPECT_EQ(olza::testkit::menu_texts(menu), (std::vector<std::u16string>{u"-", u"Sub"}));

    CMenu empty;
    EXPECT_EQ(empty.GetMenuItemCount(), static_cast<UINT>(-1));
    EXPECT_FALSE(empty.AppendMenu(MF_STRING, 1, u"x"));
}

TEST_F(CMenuTest, AttachedMenusDieWithTheirWrapper) {
    HMENU h = nullptr;
    {
        CMenu m;
        ASSERT_TRUE(m.CreateMenu());
        h = m;
        EXPECT_EQ(CMenu::FromHandle(h), &m);
    }
    EXPECT_FALSE(IsMenu(h));

    {
        CMenu m;
        ASSERT_TRUE(m.CreateMenu());
        h = m.Detach();
        EXPECT_EQ(m.m_hMenu, nullptr);
    }
    ASSERT_TRUE(IsMenu(h));
    // A temporary wrapper does not own what it wraps.
    CMenu* temp = CMenu::FromHandle(h);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->m_hMenu, h);
    EXPECT_EQ(CMenu::FromHandle(h), temp);
    // temp is gone after this and must not be used again; the menu itself lives on.
    olza::mfc_delete_temp_maps();
    EXPECT_TRUE(IsMenu(h));
    EXPECT_EQ(CMenu::FromHandle(nullptr), nullptr);

    CMenu owner;
    EXPECT_TRUE(owner.Attach(h));
    HMENU other = CreateMenu();
    EXPECT_FALSE(owner.Attach(other)); // holds one already
    // The refused handle stays with the caller, who has to destroy it or TearDown's count would be
    // off.
    DestroyMenu(other);
    EXPECT_EQ(CMenu::FromHandle(h), &owner);
    EXPECT_TRUE(owner.DestroyMenu());
    EXPECT_FALSE(owner.DestroyMenu());
    EXPECT_FALSE(IsMenu(h));
}

TEST_F(CMenuTest, LoadMenuFollowsTheResourceChain) {
    struct Case {
        const char* name;
        std::function<BOOL(CMenu&)> load;
        const char16_t* first;
    };
    // The order matters: the sixth case joins the chain and the library stays in it for the
    // seventh, while the fourth needs it still outside.
    const Case cases[] = {
        {"the program's own, by id", [](CMenu& m) { return m.LoadMenu(IDM_SHARED); }, u"from the program"},
        {"the library's code finds the library's", [](CMenu& m) { return MenuLibLoad(m, IDM_SHARED); },
         u"from the library"},
        {"by name, in any case", [](CMenu& m) { return m.LoadMenu(u"named"); }, u"by name"},
        {"another library's, outside the chain", [](CMenu& m) { return m.LoadMenu(IDM_LIBRARY_ONLY); }, u""},
        {"none", [](CMenu& m) { return m.LoadMenu(999); }, u""},
        {"the library joins the chain",
         [](CMenu& m) {
             MenuLibJoinChain();
             return m.LoadMenu(IDM_LIBRARY_ONLY);
         },
         u"library only"},
        {"the program's own still first", [](CMenu& m) { return m.LoadMenu(IDM_SHARED); },
         u"from the program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(first_item(c.load), c.first);
    }
    CMenu twice;
    EXPECT_TRUE(twice.LoadMenu(IDM_SHARED));
    EXPECT_FALSE(twice.LoadMenu(IDM_SHARED));
}

TEST_F(CMenuTest, ChosenCommandReachesTheMessageMap) {
    CommandWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 480, 600, nullptr, nullptr));
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDM_SHARED));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    struct Case {
        const char16_t* item;
        UINT flags;
        BOOL result;
        std::vector<UINT> commands;
    };
    // The third case's result is 32771, the id itself; no command is sent to the window, so its
    // list stays empty.
    const Case cases[] = {
        {u"from the program", 0, TRUE, {ID_FIRST}},
        {u"二番目", 0, TRUE, {ID_SECOND}},
        {u"from the program", TPM_RETURNCMD, ID_FIRST, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << ", item " << c.commands.size());
        wnd.m_commands.clear();
        // Set up beforehand, because TrackPopupMenu does not return until the menu has closed.
        olza::testkit::on_next_menu([&](HMENU m) { olza::testkit::choose_menu_item(m, c.item); });
        EXPECT_EQ(popup->TrackPopupMenu(c.flags | TPM_RIGHTALIGN, 200, 100, &wnd), c.result);
        // The command comes as a message, so the queue must run before the list is checked.
        olza::testkit::pump();
        EXPECT_EQ(wnd.m_commands, c.commands);
    }
    wnd.DestroyWindow();
}

} // namespace
