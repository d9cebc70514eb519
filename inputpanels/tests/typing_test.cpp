// The panels as a surveyor uses them: inside the input-panel host, chosen from a field's hold
// menu on a formkit screen, typing with taps on the screen; each opens on the page it was
// closed on. Pictures of every page are saved for people to look at.

#include "inputpanels/tests/panel_form_resource.h"
#include "inputpanels/tests/panel_library.h"

#include "inputpanels/panel_keys.h"
#include "inputpanels/panel_registry.h"
#include "inputpanels/panel_window.h"
#include "libs/formkit/tests/controls/fields_fixture.h"

#include "platform/device/sip.h"
#include "platform/device/sip_panel.h"
#include "platform/device/sip_testing.h"
#include "platform/files/registry.h"

#include <algorithm>
#include <string>
#include <vector>

namespace olza::panels::test {
namespace {

using formkit_test::run_modal;
using olza::testkit::advance;
using olza::testkit::pump;

class PanelForm : public TDialog {
public:
    PanelForm() : TDialog(IDD_PANEL_FORM) {}

    BOOL OnInitDialog() override {
        TDialog::OnInitDialog();
        m_linked = LinkEdit(m_number, IDC_FORM_NUMBER, 999999999.0, 0.0, 9999.999, 3, 4) &&
                   LinkEdit(m_name, IDC_FORM_NAME, u"", 20) && LinkEdit(m_point, IDC_FORM_POINT, u"", 16);
        return TRUE;
    }

    bool m_linked = false;
    TEditDbl m_number;
    TEditStr m_name;
    TEditStr m_point;
};

POINT centre(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Holds the stylus on the field until its menu opens and picks the input method by name.
bool pick_panel(HWND field, const std::u16string& method) {
    bool chosen = false;
    POINT p = centre(field);
    olza::testkit::on_next_menu([&](HMENU menu) {
        input_stylus_up(p.x, p.y);
        pump();
        std::vector<std::u16string> texts = olza::testkit::menu_texts(menu);
        auto at = std::find(texts.begin(), texts.end(), u"入力パネル選択");
        if (at == texts.end()) {
            olza::testkit::close_menu();
            return;
        }
        HMENU sub = GetSubMenu(menu, static_cast<int>(at - texts.begin()));
        std::vector<std::u16string> methods = olza::testkit::menu_texts(sub);
        chosen = std::find(methods.begin(), methods.end(), method) != methods.end();
        if (chosen)
            olza::testkit::choose_menu_item(sub, method);
        else
            olza::testkit::close_menu();
    });
    input_stylus_down(p.x, p.y);
    pump();
    advance(500);
    olza::testkit::clear_menu_handlers();
    advance(1000); // no double tap with what follows
    return chosen && sip_is_shown();
}

// The current panel's window inside the host's.
HWND panel_window() {
    HWND host = input_panel_window();
    return host ? GetWindow(host, GW_CHILD) : nullptr;
}

// A tap on the panel at a point of its client area, as the surveyor's stylus gives it.
void tap_panel(POINT client) {
    ClientToScreen(panel_window(), &client);
    olza::testkit::tap_at(client.x, client.y);
    advance(600);
}

void tap_key(const PanelKind& kind, int index) {
    POINT cell = key_cell(kind, index);
    tap_panel(POINT{cell.x + std::min(kind.key_width, kPictureWidth - cell.x) / 2, cell.y + 12});
}

// A tap on the left strip at height y.
void tap_strip(int y) {
    tap_panel(POINT{12, y});
}

void store_registered(int number, const std::u16string& text) {
    const std::string digits = std::to_string(number);
    SetAppJkn(99999, (u"Toroku" + std::u16string(digits.begin(), digits.end())).c_str(), text.c_str());
}

DWORD stored_page(const PanelKind& kind) {
    HKEY key = nullptr;
    DWORD value = 0xFFFF, size = sizeof value;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, class_key(kind).c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegQueryValueEx(key, u"KBMode", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
    }
    return value;
}

class PanelTypingTest : public formkit_test::FieldsTest {
protected:
    void SetUp() override {
        FieldsTest::SetUp();
        // What the main program does at every start.
        for (const PanelLibraryName& p : kPanelLibraries) {
            PanelLibrary lib(p.library);
            ASSERT_TRUE(lib.loaded());
            ASSERT_EQ(lib.register_server(), S_OK);
        }
        ASSERT_EQ(SipEnumIM(nullptr), 3);
        start_input_panel_host();
    }
    void TearDown() override {
        stop_input_panel_host();
        sip_reset_for_tests();
        FieldsTest::TearDown();
    }
};

TEST_F(PanelTypingTest, ASurveyorFillsAScreenWithThePanels) {
    store_registered(1, u"T-");
    PanelForm form;
    run_modal(form, [&](HWND dlg) {
        ASSERT_TRUE(form.m_linked);
        HWND number = GetDlgItem(dlg, IDC_FORM_NUMBER);
        HWND name = GetDlgItem(dlg, IDC_FORM_NAME);
        HWND point = GetDlgItem(dlg, IDC_FORM_POINT);

        // The distance on the keypad, ended with its Enter key.
        formkit_test::focus(number);
        ASSERT_TRUE(pick_panel(number, u"olza KeyPad(T-)"));
        ASSERT_NE(panel_window(), nullptr);
        for (int key : {10, 11, 8, 6})
            tap_key(kNumboard, key); // "1" "2" "." "5"
        EXPECT_EQ(olza::testkit::text_of(number), u"12.5");
        tap_key(kNumboard, 13);
        EXPECT_EQ(GetFocus(), name) << "Enter went on to the next field";
        EXPECT_DOUBLE_EQ(form.m_number.GetVal(), 12.5);

        // Upper-case letters on the roman panel's third page.
        formkit_test::focus(name);
        ASSERT_TRUE(pick_panel(name, u"olza KeyPad(Roman)"));
        tap_strip(60); // the cap button
        for (int key : {0, 1, 2})
            tap_key(kRomanboard, key);
        EXPECT_EQ(olza::testkit::text_of(name), u"ABC");

        // Kana after them, the last one taken back.
        ASSERT_TRUE(pick_panel(name, u"olza KeyPad(Kana)"));
        for (int key : {0, 6, 12})
            tap_key(kKanaboard, key); // "ｱ" "ｶ" "ｻ"
        EXPECT_EQ(olza::testkit::text_of(name), u"ABCｱｶｻ");
        tap_key(kKanaboard, 11);
        EXPECT_EQ(olza::testkit::text_of(name), u"ABCｱｶ");
        tap_strip(70); // leaves the kana panel on its second page

        // A registered prefix in one tap, then the number on the keypad.
        formkit_test::focus(point);
        ASSERT_TRUE(pick_panel(point, u"olza KeyPad(T-)"));
        tap_strip(30); // registered strings 1..12
        tap_key(kNumboard, 0);
        EXPECT_EQ(olza::testkit::text_of(point), u"T-");
        tap_strip(30); // back to the keypad
        tap_key(kNumboard, 10);
        tap_key(kNumboard, 11);
        EXPECT_EQ(olza::testkit::text_of(point), u"T-12");

        // Each panel kept its own page: the roman one opens on its capitals.
        ASSERT_TRUE(pick_panel(point, u"olza KeyPad(Roman)"));
        tap_key(kRomanboard, 3);
        EXPECT_EQ(olza::testkit::text_of(point), u"T-12D");
        ASSERT_TRUE(pick_panel(point, u"olza KeyPad(Kana)"));
        tap_key(kKanaboard, 0);
        EXPECT_EQ(olza::testkit::text_of(point), u"T-12Dﾀ");
        EXPECT_EQ(stored_page(kNumboard), 0u);
        EXPECT_EQ(stored_page(kRomanboard), 2u);

        // The hide key puts the panel away.
        tap_key(kKanaboard, kKanaboard.hide_key);
        EXPECT_FALSE(sip_is_shown());
        EXPECT_EQ(olza::testkit::text_of(point), u"T-12Dﾀ");
    });
    EXPECT_EQ(stored_page(kKanaboard), 1u);
}

TEST_F(PanelTypingTest, ScreenshotsOfEveryPage) {
    const char16_t* strings[] = {u"T-",  u"No.", u"BM", u"K-",           u"A",  u"B",  u"C",  u"D",  u"E",
                                 u"F",   u"G",   u"H",  u"測点ＡＢＣＤ", u"P-", u"Q-", u"R-", u"S-", u"KBM",
                                 u"TBM", u"IP",  u"BP", u"EP",           u"NO", u"X"};
    for (int n = 1; n <= 24; ++n)
        store_registered(n, strings[n - 1]);
    struct Panel {
        const char16_t* method;
        const char* stem;
        std::vector<int> strip_taps; // from page 0 to pages 1, 2, ...
    };
    const Panel panels[] = {
        {u"olza KeyPad(T-)", "numboard", {30, 60}},
        {u"olza KeyPad(Roman)", "romanboard", {30, 60, 30}},
        {u"olza KeyPad(Kana)", "kanaboard", {70, 70, 70}},
    };
    PanelForm form;
    int saved = 0;
    run_modal(form, [&](HWND dlg) {
        HWND name = GetDlgItem(dlg, IDC_FORM_NAME);
        formkit_test::focus(name);
        for (const Panel& p : panels) {
            ASSERT_TRUE(pick_panel(name, p.method));
            for (size_t page = 0; page <= p.strip_taps.size(); ++page) {
                if (page > 0)
                    tap_strip(p.strip_taps[page - 1]);
                pump();
                const std::string shot =
                    "inputpanels_" + std::string(p.stem) + "_page" + std::to_string(page);
                saved += olza::testkit::save_screenshot(shot).empty() ? 0 : 1;
            }
        }
        EXPECT_EQ(olza::testkit::text_of(name), u"") << "page buttons type nothing";
    });
    EXPECT_EQ(saved, 11);
}

} // namespace
} // namespace olza::panels::test
