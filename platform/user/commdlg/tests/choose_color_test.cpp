// The colour chooser driven headless: the start colour shown, a tapped swatch or typed values
// returned on OK, Cancel leaving the caller's colours alone, out-of-range values refused, the
// short form widening, and the custom colours kept.

#include "platform/user/commdlg/choose_color.h"
#include "platform/user/commdlg/colour_chooser_internal.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/core/utf.h"
#include "platform/gdi/gdi.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/dialog/message_box.h"
#include "platform/user/dlglayout.h"
#include "platform/user/screen_font.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace {

namespace cc = olza::colour_chooser;
using olza::testkit::find_control;
using olza::testkit::on_next_modal;
using olza::testkit::tap;
using olza::testkit::text_of;

// Opens the real dialog through ChooseColor and answers it from a callback, since the call does
// not return while the dialog is open. The callbacks tap and type as a user would, then read
// pixels, field texts and focus back. What the caller gets is checked after the run, on the
// fixture's structure and its custom colours. One test needs no window and checks the template's
// layout alone.
constexpr COLORREF kWhite = RGB(255, 255, 255);

COLORREF pixel(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
}

// A selected swatch has a black ring two pixels wide; the inner one is never drawn otherwise.
bool selected(HWND box, int id) {
    return pixel(find_control(box, id), 1, 1) == RGB(0, 0, 0);
}

// The middle is read because the sample has a black frame, which would pass for a black colour.
COLORREF sample(HWND box) {
    HWND s = find_control(box, cc::kSample);
    RECT r{};
    GetClientRect(s, &r);
    return pixel(s, r.right / 2, r.bottom / 2);
}

int width(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r.right - r.left;
}

bool visible(HWND box, int id) {
    return IsWindowVisible(find_control(box, id)) != FALSE;
}
bool enabled(HWND box, int id) {
    return IsWindowEnabled(find_control(box, id)) != FALSE;
}

// Focuses a value field with its text selected, as Tab would, and types over it.
void enter(HWND box, int id, std::u16string_view text) {
    SendMessage(box, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(find_control(box, id)), TRUE);
    // Pending messages are handled first, so that the focus and the selection are in place before
    // the keys arrive.
    olza::testkit::pump();
    // An empty text means clearing the field: Backspace removes the selected digits.
    if (text.empty())
        olza::testkit::press(VK_BACK);
    else
        olza::testkit::type(text);
}

// Keeps the caller's side of the call. The custom colours are set to white once per test and not
// per run, so what OK writes back in one run is there for the next run of the same test.
class ChooseColour : public olza::testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        m_custom.fill(kWhite);
    }
    // Runs the chooser with `drive` answering it; returns what ChooseColor returned.
    BOOL run(DWORD flags, COLORREF start, const std::function<void(HWND)>& drive) {
        // Each run starts from a fresh structure, so neither flags nor a result carry over from
        // the run before.
        m_choose = {};
        m_choose.lStructSize = sizeof(m_choose);
        m_choose.rgbResult = start;
        m_choose.lpCustColors = m_custom.data();
        m_choose.Flags = flags;
        // The callback has to be registered before the call, which blocks until the dialog is
        // closed.
        on_next_modal(drive);
        return ChooseColor(&m_choose);
    }
    CHOOSECOLOR m_choose{};
    std::array<COLORREF, cc::kCustomCount> m_custom{};
};

TEST_F(ChooseColour, ShowsTheStartColourAndCancelLeavesEverything) {
    const COLORREF kDusk = RGB(10, 20, 30);
    const struct {
        DWORD flags;
        COLORREF start;
        std::u16string red, green, blue;
        int selected; // 0: no swatch shows the colour
    } cases[] = {
        {CC_RGBINIT | CC_FULLOPEN, RGB(255, 0, 0), u"255", u"0", u"0", cc::kBasicFirst + 16},
        {CC_FULLOPEN, RGB(255, 0, 0), u"0", u"0", u"0", cc::kBasicFirst + 47}, // no CC_RGBINIT: black
        {CC_RGBINIT | CC_FULLOPEN, kDusk, u"10", u"20", u"30", cc::kCustomFirst + 3},
        {CC_RGBINIT | CC_FULLOPEN, RGB(1, 2, 3), u"1", u"2", u"3", 0},
    };
    // This colour is in no basic swatch, so the third case can match only the custom one.
    m_custom[3] = kDusk;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << ", swatch " << c.selected);
        const BOOL answer = run(c.flags, c.start, [&](HWND box) {
            EXPECT_EQ(text_of(box), u"色の設定");
            EXPECT_EQ(text_of(find_control(box, cc::kRed)), c.red);
            EXPECT_EQ(text_of(find_control(box, cc::kGreen)), c.green);
            EXPECT_EQ(text_of(find_control(box, cc::kBlue)), c.blue);
            EXPECT_EQ(sample(box), (c.flags & CC_RGBINIT) ? c.start : RGB(0, 0, 0));
            // The ids cover every swatch the cases expect and one that none expects, so a stray
            // second ring among them is caught as well as a missing one.
            for (int id : {cc::kBasicFirst + 16, cc::kBasicFirst + 47, cc::kCustomFirst + 3, cc::kBasicFirst})
                EXPECT_EQ(selected(box, id), id == c.selected) << id;
            tap(find_control(box, cc::kBasicFirst + 5)); // chosen, then thrown away
            olza::testkit::press(VK_ESCAPE);
        });
        EXPECT_EQ(answer, FALSE);
        // Compared with the start colour even where the dialog showed black: Cancel leaves the
        // field as the caller set it.
        EXPECT_EQ(m_choose.rgbResult, c.start);
        EXPECT_EQ(m_custom[3], kDusk);
    }
}

TEST_F(ChooseColour, OkReturnsTheTappedOrTypedColour) {
    const struct {
        const char* what;
        std::function<void(HWND)> choose;
        COLORREF expected;
    } cases[] = {
        {"basic swatch", [](HWND box) { tap(find_control(box, cc::kBasicFirst + 5)); }, cc::basic_colour(5)},
        {"custom swatch", [](HWND box) { tap(find_control(box, cc::kCustomFirst + 9)); }, RGB(7, 8, 9)},
        {"typed values",
         [](HWND box) {
             enter(box, cc::kRed, u"12");
             enter(box, cc::kGreen, u"34");
             enter(box, cc::kBlue, u"56");
         },
         RGB(12, 34, 56)},
    };
    // Set once for all the cases. OK writes the same custom colours back, so slot 9 still holds
    // this colour in the second run.
    m_custom[9] = RGB(7, 8, 9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The start colour differs from each expected one in all three parts, so no case can pass
        // on a value that was there already.
        const BOOL answer = run(CC_RGBINIT | CC_FULLOPEN, RGB(200, 100, 50), [&](HWND box) {
            c.choose(box);
            EXPECT_EQ(sample(box), c.expected);
            // Tapping a swatch must fill the fields as well as the sample, since OK reads the
            // fields.
            EXPECT_EQ(text_of(find_control(box, cc::kGreen)), olza::format(u"%d", GetGValue(c.expected)));
            tap(find_control(box, IDOK));
        });
        EXPECT_EQ(answer, TRUE);
        EXPECT_EQ(m_choose.rgbResult, c.expected);
    }
}

TEST_F(ChooseColour, RefusesValuesOutsideTheRange) {
    const BOOL answer = run(CC_RGBINIT | CC_FULLOPEN, RGB(40, 50, 60), [&](HWND box) {
        // Values take effect as they are typed, while they are in range: "300" leaves the 30.
        const struct {
            int id;
            std::u16string_view text;
            // Typing 3, 30, 300 over the 40 makes red 3 and then 30; the third digit goes out of
            // range and changes nothing.
            COLORREF shown;
        } bad[] = {{cc::kRed, u"300", RGB(30, 50, 60)},
                   {cc::kGreen, u"", RGB(255, 50, 60)},
                   {cc::kBlue, u"256", RGB(255, 255, 25)}};
        for (const auto& b : bad) {
            enter(box, b.id, b.text);
            EXPECT_EQ(sample(box), b.shown);
            std::u16string text;
            // Set up before the tap, because the message box is modal and opens while OK is being
            // handled.
            olza::testkit::answer_next_message_box(IDOK, &text);
            tap(find_control(box, IDOK));
            EXPECT_EQ(text, u"0 から 255 までの整数を入力してください。");
            ASSERT_TRUE(IsWindowVisible(box)); // still open, the field to correct focused
            EXPECT_EQ(GetFocus(), find_control(box, b.id));
            // The correction lets the next round fail on its own field: the check stops at the
            // first wrong one, in the order red, green, blue.
            enter(box, b.id, u"255");
        }
        EXPECT_EQ(sample(box), kWhite);
        olza::testkit::save_screenshot("platform_colour_chooser");
        tap(find_control(box, IDOK));
    });
    EXPECT_EQ(answer, TRUE);
    EXPECT_EQ(m_choose.rgbResult, kWhite);
}

TEST_F(ChooseColour, ShortFormWidensAndOkKeepsAddedCustomColours) {
    const BOOL answer = run(0, 0, [&](HWND box) {
        EXPECT_FALSE(visible(box, cc::kSample));
        EXPECT_FALSE(visible(box, cc::kAdd));
        // Measured before the button is tapped, to have a width to compare with.
        const int short_width = width(box);
        olza::testkit::save_screenshot("platform_colour_chooser_short");
        tap(find_control(box, cc::kDefine));
        EXPECT_TRUE(visible(box, cc::kSample));
        EXPECT_GT(width(box), short_width);
        EXPECT_FALSE(enabled(box, cc::kDefine));
        EXPECT_EQ(GetFocus(), find_control(box, cc::kRed));
        // The dialog started black, so this gives (90, 0, 0).
        enter(box, cc::kRed, u"90");
        tap(find_control(box, cc::kAdd)); // the next free slot: 0
        // Choosing a basic swatch takes the selection off custom slot 0. Without that, the next
        // add would fill slot 0 again instead of moving on to 1.
        tap(find_control(box, cc::kBasicFirst + 2));
        tap(find_control(box, cc::kAdd)); // then 1
        // Slot 5 is still white, so typing 77 for blue gives (255, 255, 77). Typing must not move
        // the selection, or the colour would go to slot 2, the next in turn.
        tap(find_control(box, cc::kCustomFirst + 5));
        enter(box, cc::kBlue, u"77");
        tap(find_control(box, cc::kAdd)); // the selected custom swatch: 5
        EXPECT_TRUE(selected(box, cc::kCustomFirst + 5));
        tap(find_control(box, IDOK));
    });
    EXPECT_EQ(answer, TRUE);
    EXPECT_EQ(m_custom[0], RGB(90, 0, 0));
    EXPECT_EQ(m_custom[1], cc::basic_colour(2));
    EXPECT_EQ(m_custom[5], RGB(255, 255, 77));
    EXPECT_EQ(m_choose.rgbResult, RGB(255, 255, 77));

    // Without the full form to open, the button stays off.
    run(CC_PREVENTFULLOPEN, 0, [&](HWND box) {
        EXPECT_FALSE(enabled(box, cc::kDefine));
        olza::testkit::press(VK_ESCAPE);
    });
}

// Works from the template alone, with the base units of its own font, and lists each problem as a
// failure of its own instead of stopping at the first.
TEST(ChooseColourLayout, KeepsTheLayoutRulesOnTheDeviceScreen) {
    const olza::DialogTemplate& t = cc::chooser_template();
    for (const olza::LayoutProblem& p : olza::check_dialog_layout(t, olza::dialog_base_units(t), {480, 640}))
        ADD_FAILURE() << p.text;
}

// The chooser is drawn as the screens are: the screen's dialog font, buttons as tall as theirs,
// each text whole in its control, the full form on the screen.
TEST_F(ChooseColour, DrawnAtTheScreensScaleWithEveryTextWhole) {
    // The full form is opened so that the controls of both columns are visible while they are
    // measured.
    run(CC_FULLOPEN, 0, [&](HWND box) {
        auto font = reinterpret_cast<HFONT>(SendMessage(box, WM_GETFONT, 0, 0));
        LOGFONTW lf{};
        GetObject(font, sizeof lf, &lf);
        // A negative lfHeight gives the height of the characters and not of the line cell, hence
        // the minus sign.
        EXPECT_EQ(lf.lfHeight, -MulDiv(olza::kScreenFontPoints, 184, 72));
        EXPECT_EQ(std::u16string(lf.lfFaceName), olza::kScreenFontFace);
        RECT frame{};
        GetWindowRect(box, &frame);
        EXPECT_GE(frame.left, 0);
        EXPECT_LE(frame.right, 480);
        HDC dc = GetDC(box);
        // A fresh device context does not have the dialog's font, so it is selected before any
        // text is measured.
        HGDIOBJ old = SelectObject(dc, font);
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            const std::u16string text = text_of(c);
            char16_t cls[16] = {};
            GetClassName(c, cls, 16);
            // Swatches and the sample have no text to fit, and the value fields hold digits to
            // edit instead of a caption.
            if (text.empty() || std::u16string(cls) == WC_EDIT)
                continue;
            SCOPED_TRACE(olza::to_utf8(text));
            RECT r{};
            GetClientRect(c, &r);
            SIZE size{};
            GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
            EXPECT_LE(size.cx, r.right) << "the text fits its control";
            if (std::u16string(cls) == WC_BUTTON) {
                EXPECT_GE(r.bottom, 42) << "as tall as the screens' buttons";
            }
        }
        // The old font goes back before the context is released, so the dialog's font is not left
        // selected in it.
        SelectObject(dc, old);
        ReleaseDC(box, dc);
        olza::testkit::press(VK_ESCAPE);
    });
}

// Both calls must return before a dialog is made. No callback is registered here, so nothing would
// answer one that opened.
TEST_F(ChooseColour, AWrongStructureSizeOpensNothing) {
    CHOOSECOLOR choose{};
    choose.lStructSize = sizeof(choose) - 1;
    EXPECT_EQ(ChooseColor(&choose), FALSE);
    EXPECT_EQ(ChooseColor(nullptr), FALSE);
}

} // namespace
