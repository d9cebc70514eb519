// The tab pages: the program menu's pages and access code, the work records, the utilities, and
// the routing of instrument events between them.

#include "shell/tests/shell_fixture.h"

#include "shell/dat_dialog.h"
#include "shell/prg_dialog.h"
#include "shell/resource.h"
#include "shell/utl_dialog.h"

#include "common/shell_messages.h"
#include "libs/pointstore/pointstore.h"

#include "platform/core/utf.h"
#include "platform/user/input.h"

#include <gtest/gtest.h>

namespace olza::shell::test {
namespace {

using PagesTest = ShellTest;

// With no layout file the programs fill thirteen pages. Next goes from 1 to 2, then two taps on
// previous go 2, 1, 13, so the wrap past the first page is what the second of them checks. Page 13
// holds a single program, which is why its second button must be blank.
TEST_F(PagesTest, PageKeysWrapAndThePageSurvivesATabSwitch) {
    ASSERT_TRUE(start());
    testkit::tap(item(IDC_NEXT_PAGE));
    EXPECT_EQ(text(IDC_PAGE_TEXT), u"頁: 2/13");
    EXPECT_EQ(text(IDC_PRG_BUTTON1), u"座標コレクタ");
    testkit::tap(item(IDC_PREV_PAGE));
    testkit::tap(item(IDC_PREV_PAGE));
    EXPECT_EQ(text(IDC_PAGE_TEXT), u"頁:13/13");
    EXPECT_EQ(text(IDC_PRG_BUTTON1), u"ハンドオーバーツール");
    EXPECT_EQ(text((IDC_PRG_BUTTON1 + 1)), u"");
    select_tab(1);
    // Moves the table off page 13 while another tab is showing, so the text below can only come
    // from the stored value and not from a page number left in the table.
    m_app->table().set_current_page(1);
    select_tab(0);
    EXPECT_EQ(text(IDC_PAGE_TEXT), u"頁:13/13") << "read back from the page's stored value";
}

TEST_F(PagesTest, WithOnePageBothKeysStayOnIt) {
    // Cell 01-03 is the third button, hence IDC_PRG_BUTTON1 + 2 below. At least one cell has to be
    // given, or the table arranges every program again over thirteen pages.
    write_host(root() / "Disk/olzadata/olza.ini", "[Page]\r\nMax=1\r\n[Menu]\r\n01-03=31\r\n");
    ASSERT_TRUE(start());
    testkit::tap(item(IDC_NEXT_PAGE));
    EXPECT_EQ(text(IDC_PAGE_TEXT), u"頁: 1/ 1");
    testkit::tap(item(IDC_PREV_PAGE));
    EXPECT_EQ(text(IDC_PAGE_TEXT), u"頁: 1/ 1");
    EXPECT_EQ(text((IDC_PRG_BUTTON1 + 2)), u"平面観測");
}

// Only button 1 is filled, so button 2 is an empty one to tap.
TEST_F(PagesTest, AccessCodeAfterAnEmptyButtonStartsTheHiddenProgram) {
    write_host(root() / "Disk/olzadata/olza.ini", "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=31\r\n");
    ASSERT_TRUE(start());
    std::u16string code = PrgDialog::AccessCode();
    ASSERT_EQ(code.size(), 4u);
    auto type_code = [&](std::u16string_view typed) {
        for (char16_t c : typed) {
            input_char(c);
            // Each character is handled before the next is sent.
            mfc_pump_until_idle();
        }
    };
    // A wrong character in between cancels; a new tap on an empty button is needed.
    testkit::tap(item((IDC_PRG_BUTTON1 + 1)));
    type_code(code.substr(0, 2));
    // All four right characters get typed, but split 2 + 2 around this one.
    type_code(u"x");
    type_code(code.substr(2));
    // The full code after a tap: the ageing library is not on this device, so its box comes.
    Box seen;
    // Queued before the typing, because the box opens while the code's last character is being
    // handled.
    answer_box(IDC_TMB_OK, &seen);
    testkit::tap(item((IDC_PRG_BUTTON1 + 1)));
    type_code(code);
    EXPECT_EQ(seen.caption, u"プログラム起動 (126)");
    EXPECT_EQ(seen.text, u"ageing.dll");
    EXPECT_EQ(seen.cut, std::vector<std::string>{}) << "the box shows its caption whole";
    testkit::forget_pending_answers();
}

TEST_F(PagesTest, AccessCodeIsASetting) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_TRUE(start());
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza\\Data\\System\\Prg", 0, nullptr, 0,
                             0, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    std::u16string code = u"2468";
    // The size is in bytes and counts the closing null: (4 + 1) * 2 = 10.
    RegSetValueEx(key, u"AccessCode", 0, REG_SZ, reinterpret_cast<const BYTE*>(code.c_str()),
                  static_cast<DWORD>((code.size() + 1) * 2));
    EXPECT_EQ(PrgDialog::AccessCode(), u"2468");
    // Two characters instead of four.
    code = u"12";
    RegSetValueEx(key, u"AccessCode", 0, REG_SZ, reinterpret_cast<const BYTE*>(code.c_str()),
                  static_cast<DWORD>((code.size() + 1) * 2));
    RegCloseKey(key);
    EXPECT_EQ(PrgDialog::AccessCode().size(), 4u) << "a malformed setting gives the default";
    EXPECT_NE(PrgDialog::AccessCode(), u"12");
}

} // namespace
} // namespace olza::shell::test
