// The list display and the transfer screens reached as a surveyor reaches them: a point tapped on
// the plot, the shown coordinates at each rounding method, the ".." choosers of the send and the
// receive screen, and a range removed from the send and the list screen.

#include "utilities/filexfer/filexfer_resource.h"
#include "utilities/filexfer/tests/drive.h"
#include "utilities/filexfer/tests/points.h"
#include "utilities/filexfer/tests/utility_fixture.h"
#include "utilities/filexfer/xfer_settings.h"

#include "libs/filepick/filepick_resource.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "outside/resultwin/tests/figure_pixels.h"
#include "platform/device/sound.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/edit.h"
#include "platform/user/controls/listbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace olza::filexfer {
namespace {

using namespace formkit::screen_test;
using drive::Choose;
using drive::Lines;
using testkit::tap;
using testkit::text_of;

constexpr COLORREF kBoundaryPoint = RGB(160, 0, 160);
constexpr int kLegendRight = 20;

// The stylus on the figure: the point's values in a box, a tap beside every point shows nothing.
TEST_F(Utility, APointTappedOnThePlotShowsItsValues) {
    Point(6, u"SIX", 1.23456, -2.5, 3);
    RunWith(6, [](HWND s) {
        tap(item(s, IDC_LIST_ALL));
        answer_box(IDC_TMB_OC_OK);
        next_screen([](HWND view) {
            // The legend's sample of the kind stands at the left edge: looked at right of it.
            const std::optional<POINT> at =
                resultwin::testing::FigurePixelCentre(kBoundaryPoint, kLegendRight);
            ASSERT_TRUE(at.has_value()) << "the point is drawn";
            Box tapped;
            answer_box(IDC_TMB_OK, &tapped);
            sound_log_clear();
            tap_client(KakWin_Wnd(), *at);
            testkit::pump();
            testkit::forget_pending_answers();
            EXPECT_EQ(tapped.caption, u"    6:SIX                 ");
            EXPECT_EQ(tapped.text, u" X[       1.2345] Y[      -2.5000] Z[       3.0000]");
            EXPECT_EQ(NumberedBeeps(), std::vector<int>{1});
            // Far from the point: no box (one would be left unanswered and fail the test).
            RECT r{};
            GetClientRect(KakWin_Wnd(), &r);
            tap_client(KakWin_Wnd(),
                       POINT{at->x > r.right / 2 ? 4 : r.right - 4, at->y > r.bottom / 2 ? 4 : r.bottom - 4});
            testkit::pump();
            EXPECT_TRUE(IsWindowVisible(view));
        });
        tap(item(s, IDC_LIST_PLOT));
    });
}

// The display rounds shown coordinates by 座標丸め's method as it was when the utility was
// loaded: each method gives its own last digit.
class ShownRounding : public Utility, public ::testing::WithParamInterface<int> {
protected:
    void BeforeLoad() override {
        Utility::BeforeLoad();
        SetIntJkn(u"ZhyHoho", GetParam());
    }
};

TEST_P(ShownRounding, EachMethodItsOwnLastDigit) {
    struct Shown {
        const char16_t *x, *y, *z;
    };
    // The fifth decimals .4, .1 and .7: cut off, half up, 二捨三入 and round up tell them apart.
    const Shown shown[] = {
        {u" X[       1.2345]", u" Y[      -2.5000]", u" Z[       3.0000]"},
        {u" X[       1.2345]", u" Y[      -2.5000]", u" Z[       3.0001]"},
        {u" X[       1.2346]", u" Y[      -2.5000]", u" Z[       3.0001]"},
        {u" X[       1.2346]", u" Y[      -2.5001]", u" Z[       3.0001]"},
    };
    Point(6, u"SIX", 1.23454, -2.50001, 3.00007);
    // Changed while the utility is loaded: read again only at the next load.
    SetIntJkn(u"ZhyHoho", (GetParam() + 1) % 4);
    const Shown& want = shown[GetParam()];
    RunWith(6, [&](HWND s) {
        tap(item(s, IDC_LIST_ALL));
        answer_box(IDC_TMB_OC_OK);
        next_screen([&](HWND view) {
            EXPECT_EQ(Lines(view),
                      (std::vector<std::u16string>{u"NO[    6][SIX                 ]", want.x, want.y, want.z,
                                                   u"-----------------------------------"}));
        });
        tap(item(s, IDC_LIST_SHOW));
    });
}

INSTANTIATE_TEST_SUITE_P(Methods, ShownRounding, ::testing::Values(0, 1, 2, 3));

// Types a name into the file chooser and takes it; the check of what the chooser shows first.
void ChooseName(const char16_t* name, std::function<void(HWND)> check) {
    next_screen([name, check = std::move(check)](HWND chooser) {
        check(chooser);
        HWND field = item(chooser, IDC_FILE_NAME);
        focus(field);
        SendMessage(field, EM_SETSEL, 0, -1);
        testkit::press(VK_BACK);
        testkit::type(name);
        tap(item(chooser, IDOK));
    });
}

TEST_F(Utility, SendChooserOffersTheFilesOfTheFormatInThePathsFolder) {
    std::filesystem::create_directories(Host(u"site"));
    struct Case {
        int format;
        const char16_t* type;
        const char16_t* path;
    } cases[] = {
        {kStandard, u"標準(*.ZHY)", u"\\site\\pts.ZHY"},
        {kApa, u"ﾃｷｽﾄﾌｧｲﾙ(*.txt)", u"\\site\\pts.txt"},
        {kSima, u"SIMAﾌｧｲﾙ(*.sim)", u"\\site\\pts.sim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        RunWith(1, [&](HWND s) {
            Choose(s, IDC_SEND_DEVICE, kFile);
            Choose(s, IDC_SEND_FORMAT, c.format);
            enter_text(item(s, IDC_SEND_PATH), u"\\site\\old.x");
            ChooseName(u"pts", [&](HWND chooser) {
                EXPECT_EQ(text_of(item(chooser, IDC_CURRENT_FOLDER)), u"\\site");
                EXPECT_EQ(text_of(item(chooser, IDC_FILE_TYPE)), c.type);
            });
            tap(item(s, IDC_SEND_BROWSE));
            EXPECT_EQ(text_of(item(s, IDC_SEND_PATH)), c.path);
            next_screen([](HWND chooser) { tap(item(chooser, IDCANCEL)); });
            tap(item(s, IDC_SEND_BROWSE));
            EXPECT_EQ(text_of(item(s, IDC_SEND_PATH)), c.path) << "a cancelled choice keeps the path";
        });
    }
}

TEST_F(Utility, ReceiveChooserStartsInThePathsFolderAndTakesAnExistingFile) {
    std::filesystem::create_directories(Host(u"site"));
    write_host(Host(u"site") / "in.sim", "A01,    3,C,1.0,2.0,,\r\n");
    Point(1, u"A", 1, 1);
    RunWith(2, [&](HWND s) {
        Choose(s, IDC_RECV_DEVICE, kFile);
        Choose(s, IDC_RECV_FORMAT, kSima);
        enter_text(item(s, IDC_RECV_PATH), u"\\site\\gone.sim");
        ChooseName(u"in", [](HWND chooser) {
            EXPECT_EQ(text_of(item(chooser, IDC_CURRENT_FOLDER)), u"\\site");
            EXPECT_EQ(text_of(item(chooser, IDC_FILE_TYPE)), u"SIMAﾌｧｲﾙ(*.sim)");
        });
        tap(item(s, IDC_RECV_BROWSE));
        EXPECT_EQ(text_of(item(s, IDC_RECV_PATH)), u"\\site\\in.sim");
        // The chosen file is the one the receive reads.
        answer_box(IDC_TMB_OC_OK);
        testkit::on_next_modal([](HWND run) { drive::RunToEnd(run); });
        answer_box(IDC_TMB_OK);
        tap(item(s, IDC_RECV_START));
    });
    EXPECT_EQ(NameAt(3), u"C");
}

// "削除 <<" takes the chosen row away; the start buttons stay only while rows remain.
TEST_F(Utility, ARemovedRangeLeavesTheStartButtonsOnlyWhileRowsRemain) {
    struct Screen {
        int utilityItem, from, add, remove, list;
        std::vector<int> starts;
    } screens[] = {
        {1, IDC_SEND_FROM, IDC_SEND_ADD, IDC_SEND_REMOVE, IDC_SEND_RANGES, {IDC_SEND_START}},
        {6, IDC_LIST_FROM, IDC_LIST_ADD, IDC_LIST_REMOVE, IDC_LIST_RANGES, {IDC_LIST_SHOW, IDC_LIST_PLOT}},
    };
    for (const Screen& c : screens) {
        SCOPED_TRACE(c.utilityItem);
        RunWith(c.utilityItem, [&](HWND s) {
            HWND list = item(s, c.list);
            for (const char16_t* no : {u"3", u"7"}) {
                enter_text(item(s, c.from), no);
                tap(item(s, c.add));
            }
            ASSERT_EQ(row_count(list), 2);
            tap(item(s, c.remove)); // no row chosen: nothing
            EXPECT_EQ(row_count(list), 2);
            tap_row(list, 0);
            tap(item(s, c.remove));
            ASSERT_EQ(row_count(list), 1);
            EXPECT_EQ(cell(list, 0, 0), u"     7");
            for (int id : c.starts)
                EXPECT_TRUE(IsWindowEnabled(item(s, id)));
            tap_row(list, 0);
            tap(item(s, c.remove));
            EXPECT_EQ(row_count(list), 0);
            for (int id : c.starts)
                EXPECT_FALSE(IsWindowEnabled(item(s, id)));
        });
    }
}

} // namespace
} // namespace olza::filexfer
