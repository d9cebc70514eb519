// The hold menu: half a second of stylus on a field opens it with the entries the field offers;
// its commands (point list, coordinate input, branch-number search, input panel, input method,
// double-tap switch); the double tap.

#include "libs/formkit/tests/controls/fields_fixture.h"

#include "libs/formkit/point_store_link_testing.h"

#include "platform/device/sip.h"
#include "platform/device/sip_testing.h"
#include "platform/device/sound.h"
#include "platform/files/registry.h"
#include "platform/user/menu.h"

#include <optional>
#include <vector>

namespace formkit_test {
namespace {

using olza::testkit::choose_menu_item;
using olza::testkit::close_menu;
using olza::testkit::menu_texts;
using olza::testkit::on_next_menu;
using Texts = std::vector<std::u16string>;

// Presses and holds a simulated stylus on the fields of a modal dialog and checks the menu that
// opens, then what its commands change. A test's script runs inside the dialog's loop and calls
// hold(), which arms a menu handler, presses, advances the clock and lets the handler answer while
// the menu is open. Values read from the menu go into locals that are checked once hold() has
// returned. The panel state, the current input method, the stored settings and the point-store
// hooks outlive a single dialog, so a later step may depend on what an earlier one left.
constexpr CLSID k_method_a = {0x11111111, 0x1111, 0x1111, {1, 1, 1, 1, 1, 1, 1, 1}};
constexpr CLSID k_method_b = {0x22222222, 0x2222, 0x2222, {2, 2, 2, 2, 2, 2, 2, 2}};

// Midpoint in screen coordinates, as GetWindowRect reports them; a field from x 10 to 51 gives 30
// by integer division.
POINT centre(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Holds the stylus on the field for `ms` and lifts it; fn answers the menu if one opens.
// Returns whether a menu opened.
bool hold(HWND field, uint64_t ms, std::function<void(HMENU)> fn = {}) {
    bool opened = false;
    POINT p = centre(field);
    // Armed before the stylus goes down, because the menu opens and is answered while the clock
    // advances below, before that call returns.
    on_next_menu([&](HMENU menu) {
        opened = true;
        olza::input_stylus_up(p.x, p.y); // the holding stylus leaves the screen
        pump();
        if (fn)
            fn(menu);
        else
            close_menu();
    });
    olza::input_stylus_down(p.x, p.y);
    pump();
    advance(ms);
    // The handler has already lifted the stylus if a menu opened, so one press gets exactly one
    // lift.
    if (!opened)
        olza::input_stylus_up(p.x, p.y);
    pump();
    // A handler that no menu used still refers to this call's locals; left armed, it would run on
    // a later menu after they are gone.
    olza::testkit::clear_menu_handlers();
    return opened;
}

class HoldMenuTest : public FieldsTest {
protected:
    void SetUp() override {
        FieldsTest::SetUp();
        // A new device lists no input method: register the "Keyboard" stand-in.
        ASSERT_TRUE(olza::sip_install_input_methods({}));
        olza::formkit::point_store::set_point_list_for_tests({});
        olza::formkit::point_store::set_coordinate_input_for_tests({});
    }
    // Hooks set by the tests capture test locals by reference, so they are replaced with empty
    // ones before the fixture is torn down.
    void TearDown() override {
        olza::formkit::point_store::set_point_list_for_tests({});
        olza::formkit::point_store::set_coordinate_input_for_tests({});
        FieldsTest::TearDown();
    }
};

TEST_F(HoldMenuTest, EntriesFollowThePopupStyle) {
    const Texts panel = {u"入力パネルON", u"入力パネル選択", u"ダブルタップ切替"};
    // Takes the field's own entries by value and appends the three panel entries, which close the
    // menu in every case below.
    auto with_panel = [&](Texts head) {
        head.insert(head.end(), panel.begin(), panel.end());
        return head;
    };
    struct Case {
        const char* what;
        int id;
        Texts texts;
    };
    const Case cases[] = {
        {"point number", IDC_PNO, with_panel({u"点NO/名称一覧", u"-", u"座標入力", u"-"})},
        {"point name", IDC_NAME16,
         with_panel({u"点NO/名称一覧", u"-", u"座標入力", u"-", u"枝番検索", u"-"})},
        {"plain text", IDC_TEXT, panel},
        {"integer", IDC_INT, panel},
        {"drop-down combo box", IDC_COMBO_STR, panel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldsDialog dialog;
        run_modal(dialog, [&](HWND dlg) {
            HWND field = item(dlg, c.id);
            Texts texts;
            // Drops earlier sounds, so a beep found after the hold belongs to this hold.
            olza::sound_log_clear();
            EXPECT_TRUE(hold(field, 500, [&](HMENU menu) {
                texts = menu_texts(menu);
                // Checked while the menu is open, since the focus has to arrive before it. In a
                // combo box the focus sits on the inner edit control, hence the IsChild
                // alternative.
                EXPECT_EQ(::GetFocus() == field || ::IsChild(field, ::GetFocus()), true)
                    << "the field took the focus";
                close_menu();
            }));
            EXPECT_EQ(texts, c.texts);
            bool beeped = false;
            for (const olza::SoundEvent& e : olza::sound_log())
                beeped |= e.kind == olza::SoundEvent::Kind::MessageBeep &&
                          e.number == static_cast<int>(MB_ICONQUESTION);
            EXPECT_TRUE(beeped);
        });
    }
}

// Pins the threshold from both sides: 499 ms opens nothing, 500 ms opens the menu.
TEST_F(HoldMenuTest, OnlyAFullHoldInsideTheFieldOpensIt) {
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        HWND field = item(dlg, IDC_PNO);
        EXPECT_FALSE(hold(field, 499)) << "lifted one millisecond early";
        advance(1000);
        EXPECT_TRUE(hold(field, 500));
        // Held long enough but slid off the field first.
        bool opened = false;
        // hold() keeps the stylus where it went down, so the slide is played by hand with a
        // handler of its own.
        on_next_menu([&](HMENU) {
            opened = true;
            close_menu();
        });
        POINT p = centre(field);
        olza::input_stylus_down(p.x, p.y);
        pump();
        RECT r{};
        ::GetWindowRect(field, &r);
        // Moves 30 pixels below the lower edge before any time has passed; the whole 600 ms,
        // though longer than the threshold, are spent outside.
        olza::input_stylus_move(p.x, r.bottom + 30);
        advance(600);
        olza::input_stylus_up(p.x, r.bottom + 30);
        pump();
        olza::testkit::clear_menu_handlers();
        EXPECT_FALSE(opened);
        // A drop-down list has none.
        EXPECT_FALSE(hold(item(dlg, IDC_COMBO_LIST), 600));
    });
}

TEST_F(HoldMenuTest, WithoutInputMethodsOnlyThePanelSwitchRemains) {
    ASSERT_TRUE(olza::sip_install_input_methods({}, false));
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        Texts texts;
        hold(item(dlg, IDC_TEXT), 500, [&](HMENU menu) {
            texts = menu_texts(menu);
            close_menu();
        });
        EXPECT_EQ(texts, Texts{u"入力パネルON"});
        // The point entries do not depend on input methods, so this field keeps its own part of
        // the menu.
        hold(item(dlg, IDC_PNO), 500, [&](HMENU menu) {
            texts = menu_texts(menu);
            close_menu();
        });
        EXPECT_EQ(texts, (Texts{u"点NO/名称一覧", u"-", u"座標入力", u"-", u"入力パネルON"}));
    });
}

TEST_F(HoldMenuTest, InputPanelSwitchAndItsText) {
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        HWND field = item(dlg, IDC_TEXT);
        ASSERT_FALSE(olza::sip_is_shown());
        hold(field, 500, [&](HMENU menu) { choose_menu_item(menu, u"入力パネルON"); });
        EXPECT_TRUE(olza::sip_is_shown());
        Texts texts;
        // The entry names the action on offer, not the state: ON while the panel is hidden, OFF
        // now that it is shown.
        hold(field, 500, [&](HMENU menu) {
            texts = menu_texts(menu);
            choose_menu_item(menu, u"入力パネルOFF");
        });
        EXPECT_EQ(texts.at(0), u"入力パネルOFF");
        EXPECT_FALSE(olza::sip_is_shown());
        // A locked panel keeps its state and reads as not shown.
        olza::sip_set_locked(true);
        hold(field, 500, [&](HMENU menu) { choose_menu_item(menu, u"入力パネルON"); });
        EXPECT_FALSE(olza::sip_is_shown());
        // Unlocked again before the combo box is tried, or its choice would have no effect either.
        olza::sip_set_locked(false);
        // The combo box has the same switch.
        hold(item(dlg, IDC_COMBO_DBL), 500, [&](HMENU menu) { choose_menu_item(menu, u"入力パネルON"); });
        EXPECT_TRUE(olza::sip_is_shown());
    });
}

TEST_F(HoldMenuTest, InputMethodsAreListedInReverseWithTheCurrentOneChecked) {
    ASSERT_TRUE(olza::sip_install_input_methods({{u"漢字", k_method_a}, {u"数字", k_method_b}}));
    for (int id : {IDC_NAME16, IDC_COMBO_STR}) {
        SCOPED_TRACE(id);
        CLSID keyboard = olza::kKeyboardMethodClsid;
        // The first pass leaves 漢字 current and the panel shown, so each pass starts again from
        // Keyboard with the panel hidden.
        SipSetCurrentIM(&keyboard);
        SipShowIM(SIPF_OFF);
        FieldsDialog dialog;
        run_modal(dialog, [&](HWND dlg) {
            Texts choices;
            UINT keyboard_state = 0;
            hold(item(dlg, id), 500, [&](HMENU menu) {
                Texts texts = menu_texts(menu);
                // Searched by text because the position depends on the field: 7 in the name field,
                // after six entries of its own and the panel switch, but 1 in the combo box.
                auto at = std::find(texts.begin(), texts.end(), u"入力パネル選択");
                ASSERT_NE(at, texts.end());
                HMENU sub = ::GetSubMenu(menu, static_cast<int>(at - texts.begin()));
                choices = menu_texts(sub);
                // Read before the choice below makes another method current.
                keyboard_state = ::GetMenuState(sub, 2, MF_BYPOSITION);
                choose_menu_item(sub, u"漢字");
            });
            EXPECT_EQ(choices, (Texts{u"数字", u"漢字", u"Keyboard"}));
            EXPECT_TRUE(keyboard_state & MF_CHECKED);
            CLSID current{};
            ASSERT_TRUE(SipGetCurrentIM(&current));
            EXPECT_TRUE(current == k_method_a);
            // The panel was hidden before the dialog started, so choosing a method also brings it
            // up.
            EXPECT_TRUE(olza::sip_is_shown());
            UINT chosen_state = 0;
            hold(item(dlg, id), 500, [&](HMENU menu) {
                Texts texts = menu_texts(menu);
                auto at = std::find(texts.begin(), texts.end(), u"入力パネル選択");
                HMENU sub = ::GetSubMenu(menu, static_cast<int>(at - texts.begin()));
                chosen_state = ::GetMenuState(sub, 1, MF_BYPOSITION);
                close_menu();
            });
            EXPECT_TRUE(chosen_state & MF_CHECKED);
        });
    }
}

TEST_F(HoldMenuTest, DoubleTapSwitchAndDoubleTap) {
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        HWND field = item(dlg, IDC_TEXT);
        // Two taps 100 ms apart. The one-second pauses elsewhere in this test keep a following
        // press from pairing up with an earlier tap.
        auto double_tap = [&](HWND window) {
            tap(window);
            advance(100);
            tap(window);
        };
        // Missing setting: on.
        double_tap(field);
        EXPECT_TRUE(olza::sip_is_shown());
        double_tap(item(dlg, IDC_COMBO_STR));
        EXPECT_FALSE(olza::sip_is_shown()) << "a drop-down combo box toggles too";
        advance(1000);
        UINT state = 0;
        hold(field, 500, [&](HMENU menu) {
            Texts texts = menu_texts(menu);
            // The switch is the last entry, and its mark is read before the choice flips it:
            // checked here, when the setting is still missing, and unchecked in the second hold,
            // when it is 0.
            state = ::GetMenuState(menu, static_cast<UINT>(texts.size() - 1), MF_BYPOSITION);
            choose_menu_item(menu, u"ダブルタップ切替");
        });
        EXPECT_TRUE(state & MF_CHECKED);
        WCHAR text[260] = {};
        EXPECT_EQ(GetAppJkn(99999, u"DblTapFlg", text), 0);
        EXPECT_EQ(std::u16string(text), u"0");
        advance(1000);
        double_tap(field);
        // The panel was already hidden by the combo box, so staying hidden shows that this double
        // tap did nothing.
        EXPECT_FALSE(olza::sip_is_shown()) << "switched off";
        hold(field, 500, [&](HMENU menu) {
            Texts texts = menu_texts(menu);
            state = ::GetMenuState(menu, static_cast<UINT>(texts.size() - 1), MF_BYPOSITION);
            choose_menu_item(menu, u"ダブルタップ切替");
        });
        EXPECT_FALSE(state & MF_CHECKED);
        GetAppJkn(99999, u"DblTapFlg", text);
        EXPECT_EQ(std::u16string(text), u"1");
        advance(1000);
        // The setting is back to 1 here, so it is the kind of field and not the switch that keeps
        // the panel hidden.
        double_tap(item(dlg, IDC_COMBO_LIST));
        EXPECT_FALSE(olza::sip_is_shown()) << "a drop-down list never toggles";
    });
}

// Stores the last used branch as a string value named after the prefix. The key is created by the
// first call and opened by the later ones.
void store_branch(const char16_t* prefix, const char16_t* branch) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza\\Data\\Joken\\EdaNo", 0, nullptr,
                             0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    std::u16string data(branch);
    // The size is in bytes and includes the terminator: "15" takes (2 + 1) * 2 = 6.
    RegSetValueEx(key, prefix, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                  static_cast<DWORD>((data.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
}

TEST_F(HoldMenuTest, BranchNumberSearchOffersTheNextBranch) {
    store_branch(u"A-", u"15");
    store_branch(u"B-", u"099");
    store_branch(u"ABC", u"7");
    struct Case {
        const char16_t* text;
        bool enabled;
        const char16_t* after;
    };
    // The next number comes from the stored branch, not from the typed one: A-12 with 15 stored
    // gives A-16, and 099 gives 100. ABC has no dash and is a prefix as a whole, so 7 makes it
    // ABC8. An empty text and the unstored prefix C- leave the entry greyed.
    const Case cases[] = {
        {u"A-12", true, u"A-16"}, {u"B-1", true, u"B-100"}, {u"ABC", true, u"ABC8"},
        {u"", false, u""},        {u"C-5", false, u"C-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        FieldsDialog dialog;
        run_modal(dialog, [&](HWND dlg) {
            HWND field = item(dlg, IDC_NAME16);
            focus(field);
            type(c.text);
            UINT state = 0;
            hold(field, 500, [&](HMENU menu) {
                // Separators count as positions, so the branch search, third of the named entries,
                // is at 4.
                state = ::GetMenuState(menu, 4, MF_BYPOSITION);
                if (c.enabled)
                    choose_menu_item(menu, u"枝番検索");
                else
                    close_menu();
            });
            EXPECT_EQ((state & MF_GRAYED) == 0, c.enabled);
            EXPECT_EQ(text_of(field), c.after);
            EXPECT_EQ(::GetFocus(), field);
            press(VK_TAB);
            EXPECT_EQ(dialog.m_name.GetVal(), c.after) << "the value follows when the focus leaves";
        });
    }
}

TEST_F(HoldMenuTest, PointListFillsThePairAndMovesOn) {
    // The first point of an empty list gets record 0, which GetZADDR has to return below.
    ASSERT_EQ(JZaAppendNoName(7, u"P-7"), 0);
    int calls = 0;
    olza::formkit::point_store::set_point_list_for_tests([&](int* number) {
        ++calls;
        *number = 7;
    });
    for (int id : {IDC_PNO, IDC_PNM}) {
        SCOPED_TRACE(id);
        FieldsDialog dialog;
        run_modal(dialog, [&](HWND dlg) {
            hold(item(dlg, id), 500, [&](HMENU menu) { choose_menu_item(menu, u"点NO/名称一覧"); });
            pump();
            EXPECT_EQ(text_of(item(dlg, IDC_PNO)), u"7");
            EXPECT_EQ(text_of(item(dlg, IDC_PNM)), u"P-7");
            EXPECT_EQ(dialog.m_pno.GetZADDR(), 0);
            // The synthesised Enter moved on, past the filled-in name.
            EXPECT_EQ(focus_id(), IDC_COMBO_STR);
        });
    }
    // The hook ran once for the number field and once for the name field.
    EXPECT_EQ(calls, 2);
    // Cancelled: nothing changes and the focus stays.
    olza::formkit::point_store::set_point_list_for_tests([](int* number) { *number = 0; });
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        hold(item(dlg, IDC_PNO), 500, [&](HMENU menu) { choose_menu_item(menu, u"点NO/名称一覧"); });
        EXPECT_EQ(text_of(item(dlg, IDC_PNO)), u"");
        EXPECT_EQ(focus_id(), IDC_PNO);
    });
}

TEST_F(HoldMenuTest, PointListOnAPlainNameFieldTakesTheName) {
    ASSERT_EQ(JZaAppendNoName(3, u"TRV-3"), 0);
    olza::formkit::point_store::set_point_list_for_tests([](int* number) { *number = 3; });
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        hold(item(dlg, IDC_NAME16), 500, [&](HMENU menu) { choose_menu_item(menu, u"点NO/名称一覧"); });
        pump();
        // Stored names are padded to 16 characters, so TRV-3 comes back from the list with 11
        // blanks that must not reach the value.
        EXPECT_EQ(dialog.m_name.GetVal(), u"TRV-3") << "the blank padding is gone";
        EXPECT_EQ(focus_id(), IDC_TEXT);
    });
}

TEST_F(HoldMenuTest, CoordinateInputRunsAndGivesTheFocusBack) {
    int calls = 0;
    // Drops the focus as a screen opened on top might, so the check below passes only if the
    // command hands it back to the field.
    olza::formkit::point_store::set_coordinate_input_for_tests([&] {
        ++calls;
        ::SetFocus(nullptr);
    });
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        hold(item(dlg, IDC_PNO), 500, [&](HMENU menu) { choose_menu_item(menu, u"座標入力"); });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(focus_id(), IDC_PNO);
        EXPECT_EQ(text_of(item(dlg, IDC_PNO)), u"");
    });
}

} // namespace
} // namespace formkit_test
