// TsInputEdit in a TsDialog: the keypad's letters off on focus, Enter moving on despite the
// caption's OK button, the half-second hold's menu and the double tap.

#include "libs/tslinkT/screens/ts_dialog.h"
#include "libs/tslinkT/screens/ts_input_edit.h"
#include "libs/tslinkT/tests/core/core_fixture.h"

#include "outside/padstate/padstate.h"

#include "libs/prefstore/prefstore.h"

#include "platform/core/constants.h"
#include "platform/device/sip.h"
#include "platform/device/sip_testing.h"
#include "platform/testkit/menu_ui.h"
#include "platform/user/menu.h"

#include <functional>
#include <string>
#include <vector>

namespace tscore_test {
namespace {

using olza::testkit::find_control;
using olza::testkit::on_next_modal;
using olza::testkit::press;
using olza::testkit::tap;
using Texts = std::vector<std::u16string>;

// Holds the stylus on the field's middle for `ms`, then lifts it; fn answers the menu when one
// opens. Whether a menu opened.
bool hold(HWND field, uint64_t ms, const std::function<void(HMENU)>& fn) {
    RECT r{};
    ::GetWindowRect(field, &r);
    const POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    bool opened = false;
    olza::testkit::on_next_menu([&](HMENU menu) {
        opened = true;
        olza::input_stylus_up(p.x, p.y);
        olza::testkit::pump();
        fn(menu);
    });
    olza::input_stylus_down(p.x, p.y);
    olza::testkit::pump();
    olza::testkit::advance(ms);
    if (!opened)
        olza::input_stylus_up(p.x, p.y);
    olza::testkit::pump();
    olza::testkit::clear_menu_handlers();
    return opened;
}

class FieldScreen : public TsDialog {
public:
    FieldScreen() : TsDialog(9001) {}
    BOOL OnInitDialog() override {
        m_first.SubclassDlgItem(1001, this);
        m_second.SubclassDlgItem(1002, this);
        TsDialog::OnInitDialog();
        FinishInit(true);
        return TRUE;
    }
    TsInputEdit m_first, m_second;
};

class InputField : public CoreTest {
protected:
    void SetUp() override {
        Padstate_AppInitialize(); // its one event lives for the process
        CoreTest::SetUp();
    }
};

TEST_F(InputField, FocusTurnsTheKeypadLettersOffAndEnterMovesOn) {
    FieldScreen screen;
    on_next_modal([&](HWND dialog) {
        EXPECT_EQ(screen.InputMode(), 0u);
        Padstate_SetMultitapMode(1);
        tap(find_control(dialog, 1002));
        EXPECT_EQ(GetFocus(), find_control(dialog, 1002));
        EXPECT_EQ(Padstate_GetMultitapMode(), 0); // letters off for the field
        SetFocus(find_control(dialog, 1001));
        press(VK_RETURN);
        EXPECT_EQ(GetFocus(), find_control(dialog, 1002)); // Enter moved on
        screen.EndDialog(IDOK);
    });
    EXPECT_EQ(screen.DoModal(), IDOK);
}

// Half a second of stylus opens the input-panel menu (its panel switch, the input methods and the
// double-tap switch); the double tap toggles the panel while its setting is on, and the switch
// turns the setting off and on again.
TEST_F(InputField, HoldMenuAndDoubleTap) {
    ASSERT_TRUE(olza::sip_install_input_methods({}));
    SipShowIM(SIPF_OFF);
    FieldScreen screen;
    on_next_modal([&](HWND dialog) {
        const HWND field = find_control(dialog, 1001);
        EXPECT_FALSE(hold(field, 499, [](HMENU) { olza::testkit::close_menu(); })) << "lifted too early";
        olza::testkit::advance(1000); // not a double tap
        Texts texts;
        EXPECT_TRUE(hold(field, 500, [&](HMENU menu) {
            texts = olza::testkit::menu_texts(menu);
            olza::testkit::choose_menu_item(menu, u"入力パネルON");
        }));
        EXPECT_EQ(texts, (Texts{u"入力パネルON", u"入力パネル選択", u"ダブルタップ切替"}));
        EXPECT_TRUE(olza::sip_is_shown());
        auto double_tap = [&] {
            olza::testkit::advance(1000);
            tap(field);
            olza::testkit::advance(100);
            tap(field);
        };
        double_tap(); // the setting is missing: on
        EXPECT_FALSE(olza::sip_is_shown());
        olza::testkit::advance(1000);
        hold(field, 500, [](HMENU menu) { olza::testkit::choose_menu_item(menu, u"ダブルタップ切替"); });
        WCHAR text[260] = {};
        EXPECT_EQ(GetAppJkn(99999, u"DblTapFlg", text), 0);
        EXPECT_EQ(std::u16string(text), u"0");
        double_tap();
        EXPECT_FALSE(olza::sip_is_shown()) << "switched off";
        olza::testkit::advance(1000);
        hold(field, 500, [](HMENU menu) { olza::testkit::choose_menu_item(menu, u"ダブルタップ切替"); });
        GetAppJkn(99999, u"DblTapFlg", text);
        EXPECT_EQ(std::u16string(text), u"1");
        double_tap();
        EXPECT_TRUE(olza::sip_is_shown());
        screen.EndDialog(IDOK);
    });
    EXPECT_EQ(screen.DoModal(), IDOK);
}

} // namespace
} // namespace tscore_test
