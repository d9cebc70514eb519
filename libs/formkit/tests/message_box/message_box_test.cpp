// The suite's message box driven headless from inside its own loop: buttons and their results,
// Esc by button set, the default button, icons and beeps, TfxMessageBox's owner, caption and
// icon, the cursor, the keypad hold with nested boxes, and the box fitted to its text.

#include "libs/formkit/message_box.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/fake_instrument/fake_instrument.h"

#include "platform/core/constants.h"
#include "platform/device/sound.h"
#include "platform/gdi/gdi.h"
#include "platform/mfc/hooks.h"
#include "platform/mfc/win_app.h"
#include "platform/mfc/wnd.h"
#include "platform/testkit/screen_layout.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/scrollbar.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/metrics.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The template's font size: points at the screen's resolution.
constexpr int kBoxFontPoints = 8;

using namespace olza::testkit;
using formkit_test::FakeInstrument;

// What the box shows, read from inside its loop.
struct BoxView {
    std::u16string caption;
    std::u16string text;
    std::vector<int> buttons; // visible, left to right
    std::vector<int> icons;   // visible icon controls
    int focus = 0;            // control id of the focus
    HWND owner = nullptr;
    RECT box{};                // screen
    RECT client{};             // screen
    RECT text_rect{};          // screen
    std::map<int, RECT> rects; // every button, screen
};

RECT window_rect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}

BoxView look(HWND box) {
    BoxView v;
    v.caption = text_of(box);
    v.owner = GetWindow(box, GW_OWNER);
    v.box = window_rect(box);
    GetClientRect(box, &v.client);
    MapWindowPoints(box, nullptr, reinterpret_cast<LPPOINT>(&v.client), 2);
    HWND text = GetDlgItem(box, IDC_TMB_TEXT);
    v.text = text_of(text);
    v.text_rect = window_rect(text);
    std::vector<std::pair<LONG, int>> shown;
    for (int id = IDC_TMB_FIRST_BUTTON; id <= IDC_TMB_LAST_BUTTON; ++id) {
        HWND b = GetDlgItem(box, id);
        v.rects[id] = window_rect(b);
        if (IsWindowVisible(b))
            shown.emplace_back(v.rects[id].left, id);
    }
    std::sort(shown.begin(), shown.end());
    for (auto& [x, id] : shown)
        v.buttons.push_back(id);
    for (int id = IDC_TMB_ICON_DEFAULT; id <= IDC_TMB_ICON_INFORMATION; ++id)
        if (IsWindowVisible(GetDlgItem(box, id)))
            v.icons.push_back(id);
    HWND focus = GetFocus();
    v.focus = focus && GetParent(focus) == box ? GetDlgCtrlID(focus) : 0;
    return v;
}

std::vector<int> message_beeps() {
    std::vector<int> beeps;
    for (const olza::SoundEvent& e : olza::sound_log())
        if (e.kind == olza::SoundEvent::Kind::MessageBeep)
            beeps.push_back(e.number);
    return beeps;
}

// Queues drive for the next box. A drive that leaves the box open fails the test, and the box is
// ended with -2 so that a fault never hangs the run.
void on_next_box(std::function<void(HWND)> drive) {
    on_next_modal([drive = std::move(drive)](HWND box) {
        drive(box);
        CWnd* w = CWnd::FromHandlePermanent(box);
        if (w != nullptr && w->ContinueModal()) {
            ADD_FAILURE() << "the box is still open after the test's input";
            w->EndModalLoop(-2);
        }
    });
}

class TMessageBoxTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        olza::mfc_detail::register_wnd_class();
        ASSERT_TRUE(
            m_main.CreateEx(0, nullptr, u"main", WS_POPUP | WS_VISIBLE, 0, 0, 480, 600, nullptr, nullptr));
        m_app.m_pMainWnd = &m_main;
        pump();
        m_instrument = std::make_unique<FakeInstrument>(m_main.m_hWnd);
        olza::sound_log_clear();
    }

    void TearDown() override {
        m_instrument.reset();
        m_app.m_pMainWnd = nullptr;
        if (m_main.m_hWnd != nullptr)
            m_main.DestroyWindow();
        olza::mfc_delete_temp_maps();
        SetCursor(nullptr);
        ScreenTest::TearDown();
    }

    int box(UINT type, const char16_t* text = u"点を記録しますか?") {
        return TMessageBox(m_main.m_hWnd, text, u"確認", type);
    }

    CWinApp m_app{u"観測"};
    CWnd m_main;
    std::unique_ptr<FakeInstrument> m_instrument;
};

TEST_F(TMessageBoxTest, EveryButtonOfEverySetAnswersItsResult) {
    struct Case {
        UINT type;
        std::vector<int> buttons;
        std::vector<std::u16string> labels;
        std::vector<int> results;
    };
    const Case cases[] = {
        {MB_OK, {1006}, {u"OK"}, {IDOK}},
        {MB_OKCANCEL, {1007, 1008}, {u"OK", u"キャンセル"}, {IDOK, IDCANCEL}},
        {MB_ABORTRETRYIGNORE,
         {1009, 1010, 1011},
         {u"中止", u"再試行", u"無視"},
         {IDABORT, IDRETRY, IDIGNORE}},
        {MB_YESNOCANCEL, {1012, 1013, 1014}, {u"はい", u"いいえ", u"キャンセル"}, {IDYES, IDNO, IDCANCEL}},
        {MB_YESNO, {1015, 1016}, {u"はい", u"いいえ"}, {IDYES, IDNO}},
        {MB_RETRYCANCEL, {1017, 1018}, {u"再試行", u"キャンセル"}, {IDRETRY, IDCANCEL}},
        {6, {1006}, {u"OK"}, {IDOK}},
        {15, {1006}, {u"OK"}, {IDOK}},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << ", button " << i);
            BoxView seen;
            std::vector<std::u16string> labels;
            on_next_box([&](HWND b) {
                seen = look(b);
                for (int id : seen.buttons)
                    labels.push_back(text_of(GetDlgItem(b, id)));
                tap(GetDlgItem(b, c.buttons[i]));
            });
            EXPECT_EQ(box(c.type), c.results[i]);
            EXPECT_EQ(seen.buttons, c.buttons);
            EXPECT_EQ(labels, c.labels);
            EXPECT_EQ(seen.caption, u"確認");
            EXPECT_EQ(seen.text, u"点を記録しますか?");
            EXPECT_EQ(seen.owner, m_main.m_hWnd);
            EXPECT_TRUE(m_main.IsWindowEnabled());
        }
    }
}

TEST_F(TMessageBoxTest, EscAnswersByTheButtonSet) {
    struct Case {
        UINT type;
        int esc; // 0: the box stays open; then its last button is tapped
        int result;
    };
    const Case cases[] = {
        {MB_OK, IDOK, IDOK},
        {MB_OKCANCEL, IDCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE, 0, IDIGNORE},
        {MB_YESNOCANCEL, IDCANCEL, IDCANCEL},
        {MB_YESNO, IDNO, IDNO},
        {MB_RETRYCANCEL, IDCANCEL, IDCANCEL},
        {7, 0, IDOK},
        {MB_OK | MB_ICONHAND, IDOK, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        bool open_after_esc = false;
        bool close_button = true;
        on_next_box([&](HWND b) {
            close_button = (GetWindowLong(b, GWL_STYLE) & WS_SYSMENU) != 0;
            press(VK_ESCAPE);
            CWnd* w = CWnd::FromHandlePermanent(b);
            open_after_esc = w != nullptr && w->ContinueModal() && IsWindowVisible(b);
            if (open_after_esc)
                tap(GetDlgItem(b, look(b).buttons.back()));
        });
        EXPECT_EQ(box(c.type), c.result);
        EXPECT_EQ(open_after_esc, c.esc == 0);
        EXPECT_FALSE(close_button);
    }
}

TEST_F(TMessageBoxTest, DefaultButtonHasTheFocusAndEnterPressesIt) {
    struct Case {
        const char* name;
        UINT type;
        int focus;
        int result;
    };
    const Case cases[] = {
        {"OK", MB_OK, 1006, IDOK},
        {"first of Yes/No", MB_YESNO, 1015, IDYES},
        {"first of Retry/Cancel", MB_RETRYCANCEL, 1017, IDRETRY},
        {"Yes/No/Cancel, the second", MB_YESNOCANCEL | MB_DEFBUTTON2, 1013, IDNO},
        {"Yes/No/Cancel, the third", MB_YESNOCANCEL | MB_DEFBUTTON3, 1014, IDCANCEL},
        {"Abort/Retry/Ignore, the third", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, 1011, IDIGNORE},
        {"both bits on three buttons: the third", MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_DEFBUTTON3, 1014,
         IDCANCEL},
        {"OK/Cancel, the second", MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONEXCLAMATION, 1008, IDCANCEL},
        {"the third of two is ignored", MB_YESNO | MB_DEFBUTTON3, 1015, IDYES},
        {"OK alone ignores the second", MB_OK | MB_DEFBUTTON2, 1006, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int focus = 0;
        on_next_box([&](HWND b) {
            focus = look(b).focus;
            press(VK_RETURN);
        });
        EXPECT_EQ(box(c.type), c.result);
        EXPECT_EQ(focus, c.focus);
    }
}

TEST_F(TMessageBoxTest, IconAndBeepByTheIconBits) {
    struct Case {
        UINT type;
        int icon;
        std::vector<int> beeps;
    };
    const Case cases[] = {
        {MB_OK, IDC_TMB_ICON_DEFAULT, {}},
        {MB_OK | MB_ICONHAND, IDC_TMB_ICON_STOP, {0x10}},
        {MB_YESNO | MB_ICONQUESTION, IDC_TMB_ICON_QUESTION, {0x20}},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, IDC_TMB_ICON_EXCLAMATION, {0x30}},
        {MB_OK | MB_ICONASTERISK, IDC_TMB_ICON_INFORMATION, {0x40}},
        {MB_OK | 0x50, IDC_TMB_ICON_DEFAULT, {}},
        {MB_OK | 0xF0, IDC_TMB_ICON_DEFAULT, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type 0x" << std::hex << c.type);
        olza::sound_log_clear();
        std::vector<int> icons;
        std::vector<int> beeps_while_open;
        on_next_box([&](HWND b) {
            icons = look(b).icons;
            beeps_while_open = message_beeps();
            tap(GetDlgItem(b, look(b).buttons.front()));
        });
        box(c.type);
        EXPECT_EQ(icons, std::vector<int>{c.icon});
        EXPECT_EQ(beeps_while_open, c.beeps) << "the box beeps as it opens";
        EXPECT_EQ(message_beeps(), c.beeps) << "and only then";
    }
}

TEST_F(TMessageBoxTest, FxBoxTakesTheSafeOwnerTheAppTitleAndTheExclamationIcon) {
    struct Case {
        UINT type;
        int icon;
        std::vector<int> beeps;
    };
    const Case cases[] = {
        {MB_YESNO, IDC_TMB_ICON_EXCLAMATION, {0x30}},
        {MB_OK, IDC_TMB_ICON_EXCLAMATION, {0x30}},
        {MB_RETRYCANCEL, IDC_TMB_ICON_DEFAULT, {}},
        {MB_ABORTRETRYIGNORE, IDC_TMB_ICON_DEFAULT, {}},
        {MB_YESNO | MB_ICONQUESTION, IDC_TMB_ICON_QUESTION, {0x20}},
    };
    // A pop-up of the main window is active: the safe owner is that pop-up.
    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, nullptr, u"popup", WS_POPUP | WS_VISIBLE, 40, 40, 200, 200, m_main.m_hWnd,
                               nullptr));
    popup.SetActiveWindow();
    pump();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        olza::sound_log_clear();
        BoxView seen;
        on_next_box([&](HWND b) {
            seen = look(b);
            tap(GetDlgItem(b, seen.buttons.front()));
        });
        TfxMessageBox(u"データがありません。", c.type, 1234);
        EXPECT_EQ(seen.icons, std::vector<int>{c.icon});
        EXPECT_EQ(message_beeps(), c.beeps);
        EXPECT_EQ(seen.caption, u"観測");
        EXPECT_EQ(seen.owner, popup.m_hWnd);
    }
    popup.DestroyWindow();
}

TEST_F(TMessageBoxTest, ArrowWhileShownAndTheCallersCursorAfterwards) {
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    SetCursor(wait);
    HCURSOR inside = nullptr;
    bool wait_inside = true;
    on_next_box([&](HWND) {
        inside = GetCursor();
        wait_inside = olza::cursor_is_wait();
        press(VK_RETURN);
    });
    EXPECT_EQ(box(MB_OK), IDOK);
    EXPECT_EQ(inside, arrow);
    EXPECT_FALSE(wait_inside);
    EXPECT_EQ(GetCursor(), wait);
    EXPECT_TRUE(olza::cursor_is_wait());
}

TEST_F(TMessageBoxTest, KeypadIsHeldWhileBoxesAreOpenAndNestedHoldsCount) {
    int outer_holds = -1;
    int inner_holds = -1;
    int back_in_outer = -1;
    int inner_result = 0;
    on_next_box([&](HWND outer) {
        outer_holds = m_instrument->keybd_holds();
        on_next_box([&](HWND inner) {
            inner_holds = m_instrument->keybd_holds();
            tap(GetDlgItem(inner, 1016));
        });
        inner_result = TMessageBox(outer, u"上書きしますか?", u"確認", MB_YESNO | MB_ICONQUESTION);
        back_in_outer = m_instrument->keybd_holds();
        tap(GetDlgItem(outer, 1008));
    });
    EXPECT_EQ(box(MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(inner_result, IDNO);
    EXPECT_EQ(outer_holds, 1);
    EXPECT_EQ(inner_holds, 2);
    EXPECT_EQ(back_in_outer, 1);
    EXPECT_EQ(m_instrument->keybd_holds(), 0);
    EXPECT_EQ(m_instrument->keybd_holds_peak(), 2);
    EXPECT_EQ(m_instrument->unbalanced_releases(), 0);
    EXPECT_EQ(m_instrument->call_count("TSLINKKeybdEnable"), 4);
    // The instrument's command buttons are not the box's business.
    EXPECT_EQ(m_instrument->call_count("TSLINKCommandEnable"), 0);
}

TEST_F(TMessageBoxTest, BoxWorksBeforeAnInstrumentLibraryIsBound) {
    m_instrument.reset();
    on_next_box([&](HWND b) { tap(GetDlgItem(b, 1015)); });
    EXPECT_EQ(box(MB_YESNO), IDYES);
}

TEST_F(TMessageBoxTest, NullOwnerTextAndCaption) {
    BoxView seen;
    on_next_box([&](HWND b) {
        seen = look(b);
        press(VK_RETURN);
    });
    EXPECT_EQ(TMessageBox(nullptr, nullptr, nullptr, MB_OK), IDOK);
    EXPECT_EQ(seen.text, u"");
    EXPECT_EQ(seen.caption, u"");
    EXPECT_EQ(seen.buttons, std::vector<int>{1006});
    EXPECT_EQ(seen.owner, m_main.m_hWnd) << "without an owner the main window owns the box";
}

// Measures text as the box does: in the text control's font, wrapping at width.
SIZE measure(HWND text_control, const std::u16string& text, int width) {
    HDC dc = GetDC(text_control);
    auto font = reinterpret_cast<HFONT>(SendMessage(text_control, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, width, 0};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(text_control, dc);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

int width(const RECT& r) {
    return r.right - r.left;
}
int height(const RECT& r) {
    return r.bottom - r.top;
}

TEST_F(TMessageBoxTest, BoxFitsItsText) {
    // The template's box and text control, as a box whose text fills the control shows them.
    BoxView full;
    SIZE one{};
    on_next_box([&](HWND b) {
        full = look(b);
        one = measure(GetDlgItem(b, IDC_TMB_TEXT), full.text, width(full.text_rect));
        press(VK_RETURN);
    });
    box(MB_OKCANCEL, u"点");
    const int template_width = width(full.box);
    const int template_height = height(full.box);
    const int text_width = width(full.text_rect);
    // The one line was moved down into the middle of the control; where the control began:
    const int text_top = full.text_rect.top - full.box.top - (height(full.text_rect) - one.cy) / 2;

    struct Case {
        const char* name;
        UINT type;
        std::u16string text;
        std::u16string shown;
        bool narrower;
        bool taller;
    };
    const std::u16string forty = u"座標データの読み込み中にエラーが発生しました。メモリカードの空き容量と"
                                 u"ファイル名を確認して";
    const Case cases[] = {
        {"a short line in an MB_OK box makes it narrower", MB_OK, u"観測を完了しました。",
         u"観測を完了しました。", true, false},
        {"the same line with OK and Cancel keeps the width", MB_OKCANCEL, u"観測を完了しました。",
         u"観測を完了しました。", false, false},
        {"forty full-width characters make three lines and a taller box", MB_YESNO, forty,
         forty.substr(0, 16) + u"\n" + forty.substr(16, 16) + u"\n" + forty.substr(32), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.text.size() > 30, c.taller);
        BoxView seen;
        SIZE measured{};
        on_next_box([&](HWND b) {
            seen = look(b);
            // Measured as the box measures it: as wide as the screen lets the box grow.
            measured = measure(GetDlgItem(b, IDC_TMB_TEXT), seen.text, 480 - (template_width - text_width));
            tap(GetDlgItem(b, seen.buttons.front()));
        });
        box(c.type, c.text.c_str());
        EXPECT_EQ(seen.text, c.shown);
        const int dw = measured.cx - text_width;
        const int dh = measured.cy - height(full.text_rect);
        if (c.narrower) {
            EXPECT_EQ(width(seen.box), template_width + dw + 10);
            EXPECT_EQ(width(seen.text_rect), measured.cx + 10);
        } else {
            // A line of 16 full-width characters is wider than the template's text control.
            EXPECT_EQ(width(seen.box), template_width + std::max(dw, 0));
        }
        if (c.taller) {
            EXPECT_GT(dh, 0);
            EXPECT_EQ(height(seen.box), template_height + dh);
            EXPECT_EQ(height(seen.text_rect), measured.cy);
            EXPECT_EQ(seen.text_rect.top - seen.box.top, text_top);
        } else {
            // Centred vertically in the control's old height.
            EXPECT_EQ(height(seen.box), template_height);
            EXPECT_EQ(seen.text_rect.top - seen.box.top, text_top + (-dh) / 2);
        }
        // The buttons keep their place relative to the box's middle and stay below the text.
        for (int id : seen.buttons) {
            const RECT& r = seen.rects.at(id);
            const RECT& before = full.rects.at(id);
            EXPECT_NEAR((r.left - seen.client.left) - width(seen.client) / 2,
                        (before.left - full.client.left) - width(full.client) / 2, 1);
            EXPECT_GE(r.top, seen.text_rect.bottom);
            EXPECT_LE(r.bottom, seen.client.bottom);
        }
        // Centred over the main window (0, 0, 480, 600).
        EXPECT_NEAR((seen.box.left + seen.box.right) / 2, 240, 1);
        EXPECT_NEAR((seen.box.top + seen.box.bottom) / 2, 300, 1);
    }
}

TEST_F(TMessageBoxTest, ATinyTextShrinksTheBoxNoFurtherThanItsButton) {
    BoxView seen;
    RECT icon{};
    on_next_box([&](HWND b) {
        seen = look(b);
        icon = window_rect(GetDlgItem(b, IDC_TMB_ICON_DEFAULT));
        press(VK_RETURN);
    });
    box(MB_OK, u"完");
    const RECT& ok = seen.rects.at(IDC_TMB_OK);
    const int margin = icon.left - seen.client.left;
    // The button moves by half the shrink, rounded toward zero, and stays in the middle of a box
    // that keeps the width its caption's buttons need.
    const int box_width = seen.box.right - seen.box.left;
    EXPECT_GE(box_width, GetSystemMetrics(SM_CXMIN));
    if (box_width > GetSystemMetrics(SM_CXMIN)) {
        EXPECT_NEAR(ok.left - seen.client.left, margin, 1);
        EXPECT_NEAR(seen.client.right - ok.right, margin, 1);
    } else {
        // Held at the caption's width: the button keeps at least the margin on either side.
        EXPECT_GE(ok.left - seen.client.left, margin);
        EXPECT_GE(seen.client.right - ok.right, margin);
    }
}

// A box whose text is shorter than its caption keeps the caption's title whole: the program
// menu's box for a library that does not load names its error number.
TEST_F(TMessageBoxTest, AShortTextKeepsTheCaptionWhole) {
    for (UINT type : {UINT{MB_OK | MB_ICONSTOP}, UINT{MB_OK}, UINT{MB_YESNO}}) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        std::vector<std::string> cut{"not shown"};
        on_next_box([&](HWND b) {
            cut = olza::testkit::screen_layout_problems(b);
            if (type == (MB_OK | MB_ICONSTOP))
                save_screenshot("tmessagebox_program_start");
            tap(GetDlgItem(b, look(b).buttons.front()));
        });
        TMessageBox(m_main.m_hWnd, u"ageing.dll", u"プログラム起動 (126)", type);
        EXPECT_TRUE(cut.empty()) << cut.front();
    }
}

// Every button set shows every label whole: a button its template's width leaves short of its
// label ("キャンセル" by a pixel) grows about its middle.
TEST_F(TMessageBoxTest, EveryButtonShowsItsLabelWhole) {
    for (UINT type : {UINT{MB_OK}, UINT{MB_OKCANCEL}, UINT{MB_ABORTRETRYIGNORE}, UINT{MB_YESNOCANCEL},
                      UINT{MB_YESNO}, UINT{MB_RETRYCANCEL}}) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        std::vector<std::string> cut{"not shown"};
        BoxView seen;
        on_next_box([&](HWND b) {
            cut = olza::testkit::screen_layout_problems(b);
            seen = look(b);
            tap(GetDlgItem(b, seen.buttons.front()));
        });
        box(type);
        EXPECT_TRUE(cut.empty()) << cut.front();
        for (size_t i = 1; i < seen.buttons.size(); ++i)
            EXPECT_LT(seen.rects.at(seen.buttons[i - 1]).right, seen.rects.at(seen.buttons[i]).left)
                << "the buttons keep apart";
    }
}

// The box is drawn at its template's font, scaled to the screen's resolution: a line of 33
// columns that the box's own breaking keeps whole is shown whole, wrapped nowhere else, and the
// box stays on the screen.
TEST_F(TMessageBoxTest, BoxIsAtTheScreensScale) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const struct {
        UINT type;
        const char16_t* text;
        int lines;
    } cases[] = {
        {MB_OKCANCEL | MB_ICONQUESTION, u"水平角を[ 7-35-41]に設定します。\nよろしいですか？", 2},
        {MB_YESNOCANCEL, u"一二三四五六七八九十壱弐参肆伍陸。", 1},
        {MB_ABORTRETRYIGNORE, u"器械との通信が途切れました。再試行すると接続をやり直します。", 2},
        {MB_OK | MB_ICONHAND, u"後視点データが不足している為、\n精度検査が行えません。", 2},
        {MB_YESNO, u"あいうえおかきくけこさしすせそた」です。", 2},
        {MB_OK, u"0123456789abcdefghijklmnopqrstuあ", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        BoxView seen;
        LOGFONTW font{};
        int drawn_lines = 0;
        int button_height = 0;
        on_next_box([&](HWND b) {
            seen = look(b);
            HWND text = GetDlgItem(b, IDC_TMB_TEXT);
            auto f = reinterpret_cast<HFONT>(SendMessage(text, WM_GETFONT, 0, 0));
            GetObject(f, sizeof font, &font);
            button_height = olza::map_dialog_rect(RECT{0, 0, 0, 14}, olza::font_base_units(f)).bottom;
            // The lines as the control draws them, in its own width and font.
            HDC dc = GetDC(text);
            HGDIOBJ old = SelectObject(dc, f);
            TEXTMETRICW tm{};
            GetTextMetrics(dc, &tm);
            const SIZE drawn = measure(text, seen.text, width(seen.text_rect));
            drawn_lines = drawn.cy / tm.tmHeight;
            SelectObject(dc, old);
            ReleaseDC(text, dc);
            tap(GetDlgItem(b, seen.buttons.front()));
        });
        box(c.type, c.text);
        EXPECT_EQ(font.lfHeight, -MulDiv(kBoxFontPoints, dpi, 72));
        EXPECT_EQ(std::u16string(font.lfFaceName), u"System");
        EXPECT_EQ(drawn_lines, c.lines) << "no line wrapped again";
        for (int id : seen.buttons) {
            const RECT& r = seen.rects.at(id);
            EXPECT_EQ(height(r), button_height) << id;
            EXPECT_GE(r.left, seen.client.left) << id;
            EXPECT_LE(r.right, seen.client.right) << id;
        }
        EXPECT_GE(seen.box.left, 0);
        EXPECT_LE(seen.box.right, 480);
    }
}

std::u16string without_line_feeds(std::u16string text) {
    std::erase(text, u'\n');
    return text;
}

// A window's pixels, every other one of every other row (strokes of text are wider).
std::vector<COLORREF> pixels_of(HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    HDC dc = GetDC(w);
    std::vector<COLORREF> out;
    for (int y = 0; y < r.bottom; y += 2)
        for (int x = 0; x < r.right; x += 2)
            out.push_back(GetPixel(dc, x, y));
    ReleaseDC(w, dc);
    return out;
}

// A text of full-width characters without a line feed in which no two lines are alike, so that
// what is shown changes with every line the text scrolls: "点１、点２、点３、..." cut at count.
std::u16string varied(size_t count) {
    std::u16string s;
    for (int n = 1; s.size() < count; ++n) {
        s += u"点";
        for (char c : std::to_string(n))
            s += static_cast<char16_t>(u'０' + (c - '0'));
        s += u"、";
    }
    s.resize(count);
    return s;
}

class TMessageBoxOnTheDevice : public TMessageBoxTest {
protected:
    void SetUp() override {
        TMessageBoxTest::SetUp();
        // The instrument's strip along the foot of the screen: the work area ends above it.
        m_strip = CreateWindowEx(0, u"Static", u"strip", WS_POPUP | WS_VISIBLE, 0, 600, 480, 40, nullptr,
                                 nullptr, nullptr, nullptr);
        m_instrument->set_hwnd(m_strip);
    }
    void TearDown() override {
        DestroyWindow(m_strip);
        TMessageBoxTest::TearDown();
    }
    static constexpr RECT kWorkArea{0, 0, 480, 600};
    HWND m_strip = nullptr;
};

// Whatever its text, the box stands inside the work area with every button on it, shows no
// line wider than 33 columns and loses no character: a word too wide for a line is broken by
// character, and a text too tall for the work area scrolls.
TEST_F(TMessageBoxOnTheDevice, AnyTextKeepsTheBoxAndItsButtonsOnTheScreen) {
    std::u16string words;
    for (int i = 0; i < 12; ++i)
        words += u"01234 ";
    const struct {
        const char* name;
        UINT type;
        std::u16string text;
        bool scrolls;
    } cases[] = {
        {"2,000 characters", MB_YESNO | MB_ICONQUESTION, varied(2000), true},
        {"a 64-character file name", MB_YESNO | MB_ICONQUESTION,
         u"[" + std::u16string(60, u'n') +
             u".age]\nのファイルをインポートします。\n現在のデータは破棄されます。\nよろしいですか？",
         false},
        {"a long path", MB_OK | MB_ICONHAND,
         u"ファイル \\Storage Card\\現場データ\\abcdefghijklmnopqrstuvwxyz0123456789"
         u"abcdefghijklmnopqrstuvwxyz0123456789.dat を開けません。",
         false},
        {"a number of 60 digits", MB_OKCANCEL, std::u16string(60, u'7'), false},
        {"half-width words", MB_OK, words, false},
        {"an ordinary message", MB_YESNOCANCEL, u"現場「第二工区」の観測データを保存してから終了しますか?",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoxView seen;
        TEXTMETRICW tm{};
        SIZE drawn{};
        SCROLLINFO bar{sizeof bar, SIF_ALL, 0, 0, 0, 0, 0};
        bool has_bar = false;
        on_next_box([&](HWND b) {
            seen = look(b);
            HWND text = GetDlgItem(b, IDC_TMB_TEXT);
            HDC dc = GetDC(text);
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(text, WM_GETFONT, 0, 0)));
            GetTextMetrics(dc, &tm);
            SelectObject(dc, old);
            ReleaseDC(text, dc);
            drawn = measure(text, seen.text, width(seen.text_rect));
            HWND scroll = GetDlgItem(b, IDC_TMB_SCROLL);
            has_bar = scroll != nullptr && IsWindowVisible(scroll);
            if (has_bar)
                SendMessage(scroll, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&bar));
            olza::testkit::expect_reads_whole(b);
            tap(GetDlgItem(b, seen.buttons.front()));
        });
        box(c.type, c.text.c_str());
        EXPECT_GE(seen.box.left, kWorkArea.left);
        EXPECT_GE(seen.box.top, kWorkArea.top);
        EXPECT_LE(seen.box.right, kWorkArea.right);
        EXPECT_LE(seen.box.bottom, kWorkArea.bottom);
        for (int id : seen.buttons) {
            const RECT& r = seen.rects.at(id);
            EXPECT_GE(r.left, seen.client.left) << id;
            EXPECT_LE(r.right, seen.client.right) << id;
            EXPECT_GE(r.top, seen.text_rect.bottom) << id;
            EXPECT_LE(r.bottom, seen.client.bottom) << id;
        }
        EXPECT_LE(seen.text_rect.right, seen.client.right);
        // No line runs past the text's edge, and the text is no wider than 33 columns (a "、"
        // or "。" that ends a full line takes the one column left, and the pixels of two).
        EXPECT_LE(drawn.cx, width(seen.text_rect));
        const bool closing_mark_at_33 = seen.text.find(u"、\n") != std::u16string::npos ||
                                        seen.text.find(u"。\n") != std::u16string::npos;
        EXPECT_LE(width(seen.text_rect), (closing_mark_at_33 ? 34 : 33) * tm.tmAveCharWidth);
        EXPECT_EQ(without_line_feeds(seen.text), without_line_feeds(c.text)) << "every character is shown";
        EXPECT_EQ(has_bar, c.scrolls);
        if (c.scrolls) {
            // Whole lines in view, and the bar's range over every line of the text.
            EXPECT_EQ(height(seen.text_rect), static_cast<int>(bar.nPage) * tm.tmHeight);
            EXPECT_EQ((bar.nMax - bar.nMin + 1) * tm.tmHeight, drawn.cy);
            EXPECT_EQ(bar.nPos, 0);
        } else {
            EXPECT_LE(drawn.cy, height(seen.text_rect)) << "every line in view";
        }
    }
}

// The text of a box too tall for the screen scrolls by the keypad's Up and Down keys and by the
// stylus on its bar, while the buttons keep the focus: Enter still answers.
TEST_F(TMessageBoxOnTheDevice, ALongTextScrollsByTheArrowsAndTheStylus) {
    struct Step {
        const char* what;
        std::function<void(HWND box, HWND bar)> act;
        std::function<int(const SCROLLINFO&)> position;
    };
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    auto tap_bar = [](HWND bar, int y) {
        RECT r{};
        GetWindowRect(bar, &r);
        tap_at((r.left + r.right) / 2, y < 0 ? r.bottom + y : r.top + y);
    };
    const Step steps[] = {
        {"Down", [](HWND, HWND) { press(VK_DOWN); }, [](const SCROLLINFO&) { return 1; }},
        {"Up", [](HWND, HWND) { press(VK_UP); }, [](const SCROLLINFO&) { return 0; }},
        {"Up at the top stays", [](HWND, HWND) { press(VK_UP); }, [](const SCROLLINFO&) { return 0; }},
        {"the bar's lower arrow", [&](HWND, HWND bar) { tap_bar(bar, -arrow / 2); },
         [](const SCROLLINFO&) { return 1; }},
        {"the track below the thumb", [&](HWND, HWND bar) { tap_bar(bar, -arrow - 2); },
         [](const SCROLLINFO& i) { return 1 + static_cast<int>(i.nPage); }},
        {"Down to the end and past it",
         [](HWND, HWND) {
             for (int i = 0; i < 200; ++i)
                 press(VK_DOWN);
         },
         [](const SCROLLINFO& i) { return i.nMax - static_cast<int>(i.nPage) + 1; }},
        {"the bar's upper arrow", [&](HWND, HWND bar) { tap_bar(bar, arrow / 2); },
         [](const SCROLLINFO& i) { return i.nMax - static_cast<int>(i.nPage); }},
    };
    int result = 0;
    on_next_box([&](HWND b) {
        HWND bar = GetDlgItem(b, IDC_TMB_SCROLL);
        HWND text = GetDlgItem(b, IDC_TMB_TEXT);
        ASSERT_NE(bar, nullptr);
        const int focus = look(b).focus;
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            SCROLLINFO before{sizeof before, SIF_ALL, 0, 0, 0, 0, 0};
            SendMessage(bar, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&before));
            UpdateWindow(text);
            const std::vector<COLORREF> shown = pixels_of(text);
            s.act(b, bar);
            pump();
            SCROLLINFO after{sizeof after, SIF_ALL, 0, 0, 0, 0, 0};
            SendMessage(bar, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&after));
            EXPECT_EQ(after.nPos, s.position(after));
            UpdateWindow(text);
            EXPECT_EQ(pixels_of(text) != shown, after.nPos != before.nPos)
                << "the text is drawn where it scrolled";
            EXPECT_EQ(look(b).focus, focus);
        }
        save_screenshot("tmessagebox_scrolled_to_the_end");
        press(VK_RETURN);
    });
    result = box(MB_YESNO | MB_ICONQUESTION, varied(2000).c_str());
    EXPECT_EQ(result, IDYES);
}

// Pictures of a few boxes for people to look at (build-*/screenshots/tmessagebox_*.png).
TEST_F(TMessageBoxTest, ScreenshotsOfEachIcon) {
    struct Case {
        const char* name;
        UINT type;
        const char16_t* text;
    };
    const Case cases[] = {
        {"tmessagebox_default", MB_OK, u"完了しました。"},
        {"tmessagebox_stop", MB_OK | MB_ICONHAND,
         u"ファイルを開けません。\nメモリカードを確認してください。"},
        {"tmessagebox_question", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2,
         u"現場「第二工区」の観測データを保存してから終了しますか?"},
        {"tmessagebox_exclamation", MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2,
         u"点番号 1025 を削除します。よろしいですか?"},
        {"tmessagebox_information", MB_ABORTRETRYIGNORE | MB_ICONASTERISK,
         u"器械との通信が途切れました。再試行すると接続をやり直します。"},
        {"tmessagebox_confirm_angle", MB_OKCANCEL | MB_ICONQUESTION,
         u"水平角を[ 7-35-41]に設定します。\nよろしいですか？"},
        {"tmessagebox_long_text", MB_YESNO | MB_ICONEXCLAMATION,
         u"座標データの読み込み中にエラーが発生しました。メモリカードの空き容量とファイル名を確認して"
         u"ください。「現場データ」フォルダーの内容は変更されていません。続けますか？"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string saved;
        on_next_box([&](HWND b) {
            pump();
            saved = save_screenshot(c.name);
            tap(GetDlgItem(b, look(b).buttons.front()));
        });
        box(c.type, c.text);
        EXPECT_FALSE(saved.empty());
    }
}

} // namespace
