// The program library loaded as the main program loads it: the work menu, its buttons, the end
// request and the settings written at exit. Screenshots are saved.

#include "programs/fixobs/conditions_resource.h"
#include "programs/fixobs/fixobs_resource.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/testkit/ui.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "programs/fixobs/tests/program_fixture.h"

#include <gtest/gtest.h>

namespace olza::fixobs {
namespace {

using testkit::find_control;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

std::u16string Stored(const char16_t* key) {
    WCHAR text[260] = {};
    return GetAppJkn(360, key, text) == 0 ? std::u16string(text) : u"(missing)";
}

TEST_F(ProgramTest, WorkMenuConditionsAndEnd) {
    SetAppJkn(360, u"KousiSD", u"2");
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND title = find_control(nullptr, IDC_FIX_TITLE);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(text_of(title), u"定点観測");
    EXPECT_EQ(text_of(find_control(nullptr, 1007)), u"基準座標観測");
    EXPECT_EQ(text_of(find_control(nullptr, IDC_FIX_BUTTON2)), u"条件設定");
    save_screenshot("fixobs_menu");
    EXPECT_EQ(m_calc(m_host, 360, u"", 1), 0);

    // Enter does nothing; the conditions open over the menu, which stays.
    testkit::press(VK_RETURN);
    bool opened = false;
    testkit::on_next_modal([&](HWND d) {
        opened = text_of(d) == u"観測条件";
        tap(GetDlgItem(d, IDCANCEL));
    });
    tap(find_control(nullptr, IDC_FIX_BUTTON2));
    EXPECT_TRUE(opened);
    EXPECT_NE(find_control(nullptr, IDC_FIX_TITLE), nullptr);

    // 定点観測作業へ opens the data selection, whose Cancel comes back; 基準座標観測 opens the
    // station screen, whose 終了 comes back; the end is asked of the host.
    tap(find_control(nullptr, 1009));
    EXPECT_EQ(find_control(nullptr, 1009), nullptr);
    ASSERT_NE(find_control(nullptr, IDC_FIX_PROMPT), nullptr);
    SendMessage(GetParent(find_control(nullptr, IDC_FIX_PROMPT)), WM_COMMAND, IDCANCEL, 0);
    testkit::pump();
    EXPECT_NE(find_control(nullptr, 1009), nullptr);
    tap(find_control(nullptr, 1007));
    EXPECT_EQ(find_control(nullptr, 1007), nullptr);
    EXPECT_NE(find_control(nullptr, IDC_FIX_STATION_NO), nullptr);
    tap(find_control(nullptr, IDC_FIX_BUTTON0));
    EXPECT_NE(find_control(nullptr, 1007), nullptr);
    EXPECT_FALSE(EndRequested());
    tap(find_control(nullptr, IDC_FIX_BUTTON0));
    EXPECT_TRUE(EndRequested());
    m_exit();
    m_started = false;
    EXPECT_EQ(find_control(nullptr, IDC_FIX_TITLE), nullptr);
    EXPECT_EQ(Stored(u"KousiSD"), u"0");
    EXPECT_EQ(Stored(u"KousiCheck"), u"1");
    EXPECT_EQ(Stored(u"Fs"), u"0.0000");
}

// A safety log found damaged at the start is said once, and the work menu shows all the same.
TEST_F(ProgramTest, ADamagedSafetyLogIsSaidOnceAndTheMenuShows) {
    ASSERT_NO_FATAL_FAILURE(DamageSafetyLog());
    formkit::screen_test::Box box;
    formkit::screen_test::answer_box(IDC_TMB_OK, &box);
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(box.caption, u"セーフティーデータエラー");
    EXPECT_EQ(box.text, u"セーフティーデータが壊れていたため新しく作成しました。");
    EXPECT_NE(find_control(nullptr, IDC_FIX_TITLE), nullptr);
}

} // namespace
} // namespace olza::fixobs
