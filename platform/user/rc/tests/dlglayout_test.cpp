// The layout check every library's test runs over its templates: duplicate ids, overlapping
// controls and controls outside the dialog are reported; IDC_STATIC, group boxes and the dropped
// list of a combo box are not faults.

#include "resource_test.h"

#include "platform/core/constants.h"
#include "platform/user/dlglayout.h"
#include "platform/user/styles.h"

#include <string>
#include <vector>

namespace olza::test {
namespace {

using DialogLayoutTest = ResourceTest;
using Kind = LayoutProblem::Kind;

// A 9-point Gothic face on the device: 6 pixels per 4 horizontal units, 12 per 8 vertical ones.
constexpr DialogBaseUnits k_units{6, 12};
constexpr SIZE k_screen{480, 640};

constexpr DWORD child = WS_CHILD | WS_VISIBLE;

DialogControl make(const char16_t* cls, WORD id, DWORD style, SHORT x, SHORT y, SHORT cx, SHORT cy) {
    DialogControl c;
    c.class_name = cls;
    c.id = id;
    c.style = child | style;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    return c;
}

DialogTemplate dialog_of(const std::vector<DialogControl>& controls, SHORT cx = 160, SHORT cy = 100) {
    DialogTemplate d;
    d.style = WS_POPUP | WS_CAPTION;
    d.cx = cx;
    d.cy = cy;
    d.control_data = controls.data();
    d.control_count = controls.size();
    return d;
}

struct Expected {
    Kind kind;
    int first;
    int second;
};

void expect_problems(const std::vector<LayoutProblem>& got, const std::vector<Expected>& want) {
    std::string all;
    for (const LayoutProblem& p : got)
        all += p.text + "\n";
    ASSERT_EQ(got.size(), want.size()) << all;
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(got[i].text);
        EXPECT_EQ(got[i].kind, want[i].kind);
        EXPECT_EQ(got[i].first, want[i].first);
        EXPECT_EQ(got[i].second, want[i].second);
        EXPECT_FALSE(got[i].text.empty());
    }
}

TEST_F(DialogLayoutTest, EveryTemplateOfTheSurveyLibraryPasses) {
    Library survey(u"rctest_survey");
    auto all = all_dialog_templates(survey.get());
    ASSERT_EQ(all.size(), 2u);
    for (const DialogTemplate* d : all) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(d->caption)));
        expect_problems(check_dialog_layout(*d, k_units, k_screen), {});
    }
}

// The house example: labels left, fields right, OK and Cancel at the bottom.
TEST_F(DialogLayoutTest, ACleanLayoutHasNoProblems) {
    std::vector<DialogControl> controls = {
        make(u"Static", 0xFFFF, SS_LEFT, 8, 12, 48, 8),
        make(u"Edit", 1001, ES_RIGHT | WS_BORDER, 60, 8, 92, 16),
        make(u"Static", 0xFFFF, SS_LEFT, 8, 28, 48, 8),            // a second IDC_STATIC is no duplicate
        make(u"ComboBox", 1002, CBS_DROPDOWNLIST, 60, 28, 92, 80), // its list opens over the buttons
        make(u"Button", 1003, BS_GROUPBOX, 4, 44, 152, 28),        // encloses the radio buttons
        make(u"Button", 1004, BS_AUTORADIOBUTTON, 8, 56, 60, 12),
        make(u"Button", 1005, BS_AUTORADIOBUTTON, 72, 56, 60, 12),
        make(u"Button", IDOK, BS_DEFPUSHBUTTON, 60, 76, 44, 16),
        make(u"Button", IDCANCEL, BS_PUSHBUTTON, 108, 76, 44, 16), // touches the dialog's edges
        make(u"Static", 1006, SS_ICON, 152, 92, 0, 0),
    };
    expect_problems(check_dialog_layout(dialog_of(controls, 160, 92), k_units, k_screen), {});
}

TEST_F(DialogLayoutTest, DuplicateIdOverlapAndOutsideAreReported) {
    std::vector<DialogControl> controls = {
        make(u"Edit", 1001, 0, 60, 8, 92, 16),
        make(u"Edit", 1002, 0, 60, 20, 92, 16),             // 4 units into the first
        make(u"Button", 1001, 0, 8, 40, 40, 12),            // the first one's id
        make(u"Button", 1003, 0, 130, 40, 40, 12),          // 10 units past the right edge
        make(u"Button", 1004, 0, 8, -4, 40, 8),             // above the top
        make(u"Combobox", 1005, CBS_SIMPLE, 8, 56, 60, 44), // a simple combo box is that tall
        make(u"Button", 1006, 0, 8, 88, 40, 8),
    };
    expect_problems(check_dialog_layout(dialog_of(controls), k_units), {
                                                                           {Kind::duplicate_id, 0, 2},
                                                                           {Kind::overlap, 0, 1},
                                                                           {Kind::overlap, 5, 6},
                                                                           {Kind::outside_dialog, 3, -1},
                                                                           {Kind::outside_dialog, 4, -1},
                                                                       });
}

TEST_F(DialogLayoutTest, DialogMustFitTheScreen) {
    std::vector<DialogControl> none;
    struct Case {
        const char* what;
        SHORT x, y, cx, cy;
        DWORD style;
        bool fits;
    };
    const Case cases[] = {
        {"whole screen", 0, 0, 320, 426, 0, true}, // 480 x 639 pixels
        {"too wide", 0, 0, 321, 100, 0, false},
        {"too tall", 0, 0, 100, 427, 0, false},
        {"pushed off the right", 240, 0, 100, 100, 0, false},
        {"left of the screen", -4, 0, 100, 100, 0, false},
        {"centred: only the size counts", 240, 0, 100, 100, DS_CENTER, true},
        {"child: its parent places it", 240, 0, 100, 100, WS_CHILD, true},
        {"centred but too big", 0, 0, 400, 100, DS_CENTER, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogTemplate d = dialog_of(none, c.cx, c.cy);
        d.x = c.x;
        d.y = c.y;
        d.style = WS_POPUP | c.style;
        auto problems = check_dialog_layout(d, k_units, k_screen);
        if (c.fits)
            expect_problems(problems, {});
        else
            expect_problems(problems, {{Kind::off_screen, -1, -1}});
        // Without a screen size only the controls are checked.
        EXPECT_TRUE(check_dialog_layout(d, k_units).empty());
    }
}

// Each edge on its own, rounded half away from zero, as MapDialogRect does.
TEST_F(DialogLayoutTest, DialogUnitsToPixels) {
    struct Case {
        RECT dlu;
        DialogBaseUnits units;
        RECT pixels;
    };
    const Case cases[] = {
        {{0, 0, 160, 100}, {6, 12}, {0, 0, 240, 150}},
        {{3, 5, 7, 9}, {6, 13}, {5, 8, 11, 15}}, // 4.5 -> 5, 8.125 -> 8, 10.5 -> 11, 14.625 -> 15
        {{-3, -5, 1, 1}, {6, 13}, {-5, -8, 2, 2}},
        {{4, 8, 8, 16}, {8, 16}, {8, 16, 16, 32}},
    };
    for (const Case& c : cases) {
        RECT r = map_dialog_rect(c.dlu, c.units);
        EXPECT_EQ(r.left, c.pixels.left);
        EXPECT_EQ(r.top, c.pixels.top);
        EXPECT_EQ(r.right, c.pixels.right);
        EXPECT_EQ(r.bottom, c.pixels.bottom);
    }
}

} // namespace
} // namespace olza::test
