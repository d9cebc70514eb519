// The sub-commands as the host starts them: the dialog set each makes, the dialog it shows first,
// the host's event codes, cancel ending the plug-in, and the choice of calculation of the
// intersection command, which no palette button starts (a host of the test's own runs it).

#include "plugins/Plot/tests/plot_fixture.h"

#include "programs/tableobs/cad_host.h"

namespace olza::plot::testing {
namespace {

struct SubCommandCase {
    const char* what;
    int button;
    const char16_t* first;               // the caption shown at start
    std::vector<const char16_t*> hidden; // the rest of the set, made but hidden
};

class FrameTest : public PlotTest {};

TEST_F(FrameTest, EachSubCommandMakesItsSetAndShowsItsFirstDialog) {
    const SubCommandCase cases[] = {
        {"input plot", kInputPlot, u"入力プロット", {}},
        {"survey plot", kSurveyPlot, u"測量プロット", {}},
        {"four-point intersection", kFourPoint, u"４点交点", {u"計算種類"}},
        {"two-circle intersection", kTwoCircle, u"２円交点", {u"計算種類"}},
        {"moved point", kMovePoint, u"移動点", {u"方向を指示"}},
        {"point information", kPointInfo, u"実体点を指示", {u"座標情報"}},
    };
    for (const SubCommandCase& c : cases) {
        SCOPED_TRACE(c.what);
        Launch(c.button);
        HWND first = Window(c.first);
        ASSERT_TRUE(Visible(first));
        for (const char16_t* caption : c.hidden) {
            HWND w = AnyWindow(caption);
            ASSERT_NE(w, nullptr);
            EXPECT_FALSE(IsWindowVisible(w));
        }
        testkit::save_screenshot(std::string("plot_first_") + std::to_string(c.button));
        // Cancel asks the host to close the plug-in: the whole set goes.
        Cancel(first);
        EXPECT_EQ(AnyWindow(c.first), nullptr);
        for (const char16_t* caption : c.hidden)
            EXPECT_EQ(AnyWindow(caption), nullptr);
    }
}

TEST_F(FrameTest, InputAndSurveyPlotShowTheirDialogForAnyCode) {
    for (auto [button, caption] :
         {std::pair{kInputPlot, u"入力プロット"}, std::pair{kSurveyPlot, u"測量プロット"}}) {
        Launch(button);
        for (int code : {0, 1, 2, 7, kCadEventReshow}) {
            SCOPED_TRACE(code);
            HWND d = AnyWindow(caption);
            ASSERT_NE(d, nullptr);
            ShowWindow(d, SW_HIDE);
            PostMessage(Main(), WM_COMMAND, kCadEvent, (1 << 16) | code);
            pump();
            EXPECT_TRUE(Visible(d));
        }
        Cancel(AnyWindow(caption));
    }
}

TEST_F(FrameTest, CodesOutsideTheTableAreIgnored) {
    Launch(kPointInfo);
    HWND pick = Window(u"実体点を指示");
    ASSERT_TRUE(Visible(pick));
    for (int code : {2, 3, kCadEventReshow}) {
        PostMessage(Main(), WM_COMMAND, kCadEvent, (1 << 16) | code);
        pump();
        EXPECT_FALSE(Visible(AnyWindow(u"座標情報"))) << code;
    }
    EXPECT_TRUE(Visible(pick));
}

// A host window of the test's own that hands the plug-in's requests to its host object.
class OwnHost {
public:
    OwnHost() {
        WNDCLASS wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = u"PlotTestHost";
        RegisterClass(&wc);
        window = CreateWindowEx(0, u"PlotTestHost", u"plot host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
        s_self = this;
    }
    ~OwnHost() {
        cad.CloseAll();
        DestroyWindow(window);
        s_self = nullptr;
    }
    HWND window = nullptr;
    tableobs::CadHost cad;

private:
    static LRESULT CALLBACK Proc(HWND w, UINT message, WPARAM wp, LPARAM lp) {
        if (message == WM_COMMAND && s_self != nullptr && s_self->cad.OnCommand(LOWORD(wp), lp))
            return 0;
        return DefWindowProc(w, message, wp, lp);
    }
    static inline OwnHost* s_self = nullptr;
};

TEST_F(FrameTest, EnableActsOnTheWholeSet) {
    OwnHost host;
    ASSERT_EQ(host.cad.Launch(host.window, 114), 0);
    pump();
    host.cad.Enable(FALSE);
    EXPECT_FALSE(IsWindowEnabled(AnyWindow(u"４点交点")));
    EXPECT_FALSE(IsWindowEnabled(AnyWindow(u"計算種類")));
    host.cad.Enable(TRUE);
    EXPECT_TRUE(IsWindowEnabled(AnyWindow(u"４点交点")));
    EXPECT_TRUE(IsWindowEnabled(AnyWindow(u"計算種類")));
}

TEST_F(FrameTest, TheChoiceOfCalculationSetsTheModeOfThePicking) {
    OwnHost host;
    ASSERT_EQ(host.cad.Launch(host.window, 103), 0);
    pump();
    HWND kind = Window(u"計算種類を選択");
    ASSERT_TRUE(Visible(kind));
    // First start: four-point checked; the caption carries the OK button.
    EXPECT_EQ(IsDlgButtonChecked(kind, IDC_PLOT_FOUR_POINT), static_cast<UINT>(BST_CHECKED));
    EXPECT_NE(GetWindowLong(kind, GWL_EXSTYLE) & static_cast<LONG>(WS_EX_CAPTIONOKBTN), 0);
    HWND pick = AnyWindow(u"４点交点");
    ASSERT_NE(pick, nullptr);
    EXPECT_FALSE(IsWindowVisible(pick));
    testkit::save_screenshot("plot_calc_kind");

    CheckRadioButton(kind, IDC_PLOT_FOUR_POINT, IDC_PLOT_TWO_CIRCLE, IDC_PLOT_TWO_CIRCLE);
    PostMessage(kind, WM_COMMAND, IDOK, 0);
    pump();
    EXPECT_FALSE(Visible(kind));
    ASSERT_TRUE(Visible(pick));
    EXPECT_EQ(text_of(pick), u"２円交点");
    EXPECT_EQ(Text(pick, IDC_PLOT_PROMPT), u"円１の中心点を指示");
    TapPoint(1);
    TapPoint(2);
    EXPECT_FALSE(Visible(pick));
    HWND calc = Window(u"２円交点"); // dialog 133 takes the mode's title
    EXPECT_TRUE(Visible(calc));
    EXPECT_NE(calc, pick);

    // Code 0 shows the choice again with the mode kept.
    PostMessage(host.window, WM_COMMAND, kCadEvent, (1 << 16) | 0);
    pump();
    EXPECT_TRUE(Visible(kind));
    EXPECT_EQ(IsDlgButtonChecked(kind, IDC_PLOT_TWO_CIRCLE), static_cast<UINT>(BST_CHECKED));
    Cancel(kind);
    EXPECT_FALSE(host.cad.Loaded(1));
    EXPECT_EQ(AnyWindow(u"計算種類を選択"), nullptr);
}

} // namespace
} // namespace olza::plot::testing
