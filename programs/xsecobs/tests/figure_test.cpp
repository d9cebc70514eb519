// The section figure over the real figure window and service: handles and pick table in drawing
// order, the points where the figure puts them, and the width lines as the settings ask.

#include "programs/xsecobs/connect_list_screen.h"
#include "programs/xsecobs/figure_screen.h"
#include "programs/xsecobs/section_figure.h"
#include "programs/xsecobs/xsecobs_resource.h"

#include "outside/resultwin/resultwin.h"
#include "outside/resultwin/tests/figure_pixels.h"
#include "outside/xsecserv/tests/work_builder.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/focus.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

namespace olza::xsecobs {
namespace {

using records::XsecConnPoint;
using resultwin::testing::FigurePixelCentre;
using namespace xsecserv::testing;

// The id of the static child that SetUp creates and OpenSectionFigure is pointed at, then the
// second id handed to it along with the first.
constexpr int kArea = 1012, kPick = 1013;
// COLORREF holds its bytes as 0x00BBGGRR, so 0x0000FF is full red and 0x008000 a half-bright
// green. The tests look for red as the width lines and green as the centre line.
constexpr COLORREF kRed = 0x0000FF, kGreen = 0x008000;

// A cross distance below zero lies left of CL. Class 0 is listed as 既知点 and 1 as 観測点; section 0 is
// the main section and 1 the auxiliary one. The pile takes the ground height, so both elevations
// of a stored point are equal.
XsecConnPoint Stored(const std::u16string& name, double cross, double ground, uint8_t cls, uint8_t section) {
    XsecConnPoint p;
    Put(p.name, name);
    p.crossDistance = cross;
    p.groundHeight = ground;
    p.pileElevation = ground;
    p.pointClass = cls;
    p.section = section;
    return p;
}

// Each test starts with an open figure on a bare window. The figure belongs to the service rather
// than to the fixture, so a test that runs a screen with its own figure must first call
// KakWin_Del; TearDown then calls it once more.
class SectionFigureTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JDbInit(), 0);
        m_screen = CreateWindowEx(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 260, nullptr, nullptr,
                                  nullptr, nullptr);
        // For a child window the menu argument carries the control id, hence the cast. The child
        // must exist before OpenSectionFigure is given its id.
        CreateWindowEx(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 0, 0, 240, 260, m_screen,
                       reinterpret_cast<HMENU>(static_cast<intptr_t>(kArea)), nullptr, nullptr);
        // The returned width kind is kept because each DrawComputedSection call needs it.
        m_widthKind = OpenSectionFigure(m_screen, kArea, kPick);
    }
    void TearDown() override {
        // The figure goes before the window it was opened on.
        KakWin_Del();
        DestroyWindow(m_screen);
        ScreenTest::TearDown();
    }
    HWND m_screen = nullptr;
    int16_t m_widthKind = 0;
    PickTable m_picks;
};

// The main points at -5, 0 and 5 take handles 1 to 3, then A1 and A2 take 4 and 5, although A1 is
// stored second.
TEST_F(SectionFigureTest, StoredPointsGetHandlesInDrawingOrderMainSectionFirst) {
    // Stored as the batch writes them, but an auxiliary point between main ones.
    const std::vector<XsecConnPoint> stored = {
        Stored(u"", -5.0, 9.9, 1, 0), Stored(u"A1", -3.0, 9.0, 1, 1), Stored(u"CL", 0.0, 10.0, 0, 0),
        Stored(u"", 5.0, 10.1, 1, 0), Stored(u"A2", 3.0, 9.5, 1, 1)};
    DrawStoredSection(stored, &m_picks);
    ASSERT_EQ(m_picks.size(), 5u);
    const std::u16string order[] = {u"", u"CL", u"", u"A1", u"A2"};
    const double cross[] = {-5.0, 0.0, 5.0, -3.0, 3.0};
    for (int h = 1; h <= 5; ++h) {
        SCOPED_TRACE(h);
        ASSERT_NE(m_picks.Find(h), nullptr);
        EXPECT_EQ(std::u16string(m_picks.Find(h)->name), order[h - 1]);
        double v1 = 0, v2 = 0;
        ASSERT_EQ(KakWin_GetPntCrd(h, &v1, &v2), 0);
        // Compared exactly: the stored doubles must reach the figure without rounding. The height
        // is the first coordinate and the cross distance the second.
        EXPECT_EQ(v1, m_picks.Find(h)->groundHeight); // height up
        EXPECT_EQ(v2, cross[h - 1]);                  // cross distance to the right
    }
    // Handles count from 1, so 0 and one past the last both find nothing.
    EXPECT_EQ(m_picks.Find(0), nullptr);
    EXPECT_EQ(m_picks.Find(6), nullptr);

    // No points: nothing is drawn, the table stays.
    DrawStoredSection({}, &m_picks);
    EXPECT_EQ(m_picks.size(), 5u);
}

TEST_F(SectionFigureTest, WidthLinesOnlyWhereSetAndShown) {
    WorkBuilder w;
    ASSERT_TRUE(w.Add(Known(u"CL", 0, 0.0, 10.000, 10.000)));
    ASSERT_TRUE(w.Add(Instrument(kXsecTsDirect, u"CL", 1.500)));
    ASSERT_TRUE(w.Add(WithMemo(Ts(1, 1.300, 90.0, 90.0, 5.000), u"HB1.5W0.3")));
    ASSERT_TRUE(w.Add(Ts(0, 1.600, 270.0, 90.0, 5.000)));

    WriteWidths({false, false, 4.0, 4.0, true, true});
    DrawComputedSection(w.number(), -1, true, m_widthKind, &m_picks);
    // The figure must be painted before its pixels are read.
    testkit::pump();
    ASSERT_EQ(m_picks.size(), 3u);
    WCHAR memo[20] = {};
    // The right-hand point is handle 3 although it was added before the left-hand one.
    ASSERT_EQ(KakWin_GetPntMem(3, memo, 20), 0);
    EXPECT_EQ(std::u16string(memo), u"HB1.5W0.3");
    EXPECT_FALSE(FigurePixelCentre(kRed)) << "HabaDsp 0 draws no width line";
    // Measured once and reused after the later redraws, so those comparisons rely on the centre
    // line staying at the same place.
    const auto centre = FigurePixelCentre(kGreen);
    ASSERT_TRUE(centre);

    WriteWidths({true, false, 0.0, 4.0, true, true}); // no left width: the right line alone
    DrawComputedSection(w.number(), -1, true, m_widthKind, &m_picks);
    testkit::pump();
    auto red = FigurePixelCentre(kRed);
    ASSERT_TRUE(red);
    EXPECT_GT(red->x, centre->x + 20);

    WriteWidths({true, false, 4.0, 4.0, true, true}); // both, either side of the centre line
    DrawComputedSection(w.number(), -1, true, m_widthKind, &m_picks);
    testkit::pump();
    red = FigurePixelCentre(kRed);
    ASSERT_TRUE(red);
    // Lines at 4.0 on both sides balance, so the centre of all red pixels falls on the centre
    // line, within 2 pixels.
    EXPECT_NEAR(red->x, centre->x, 2);

    // The widths are still switched on in the settings; the false argument alone suppresses the
    // lines.
    DrawComputedSection(w.number(), -1, false, m_widthKind, &m_picks); // not asked for
    testkit::pump();
    EXPECT_FALSE(FigurePixelCentre(kRed));

    // A work record the service cannot read: an empty figure and table.
    DrawComputedSection(w.number() + 1, -1, true, m_widthKind, &m_picks);
    testkit::pump();
    // Unlike an empty stored list, which leaves the table as it was, a failed read clears it.
    EXPECT_EQ(m_picks.size(), 0u);
    EXPECT_FALSE(FigurePixelCentre(kGreen));
}

TEST_F(SectionFigureTest, ConfirmationFigureShowsAPickAndATapEmptiesIt) {
    WorkBuilder w;
    ASSERT_TRUE(w.Add(Known(u"CL", 0, 0.0, 10.000, 10.000)));
    ASSERT_TRUE(w.Add(Instrument(kXsecTsDirect, u"CL", 1.500)));
    // The axis is at 10.000 + 1.500 = 11.500; less the target height 1.300 and the pile length
    // 0.100, the ground is 10.100, as the screen must show.
    ASSERT_TRUE(w.Add(WithMemo(Ts(1, 1.300, 90.0, 90.0, 5.000, 0.100), u"HB1.5W0.3")));
    ASSERT_TRUE(w.Add(Auxiliary(Ts(0, 1.600, 270.0, 90.0, 2.000))));
    // Three digits for distances and heights give the texts compared below, such as 5.000.
    SetIntJkn(u"DisKeta", 3);
    SetIntJkn(u"HigKeta", 3);
    SetIntJkn(u"DisHoho", 1);
    SetIntJkn(u"HigHoho", 1);
    WriteWidths({true, false, 4.0, 6.0, true, true});
    KakWin_Del(); // the screen makes its own figure
    FigureScreen screen(w.number());
    // Registered before DoModal, which does not return until the screen has closed.
    formkit::screen_test::next_screen([](HWND d) {
        auto text = [d](int id) { return testkit::text_of(GetDlgItem(d, id)); };
        EXPECT_EQ(testkit::text_of(d), u"確認図");
        EXPECT_EQ(text(IDC_XSEC_FIG_NAME), u"");
        // The pick arrives as a command whose LPARAM is the handle, so the test can send one
        // without hitting a point on the figure.
        SendMessage(d, WM_COMMAND, IDC_XSEC_FIG_PICK, 2); // handle 2: the observed point right
        testkit::pump();
        EXPECT_EQ(text(IDC_XSEC_FIG_SECTION), u"主断面");
        EXPECT_EQ(text(IDC_XSEC_FIG_CLASS), u"観測点");
        EXPECT_EQ(text(IDC_XSEC_FIG_CROSS), u"5.000");
        EXPECT_EQ(text(IDC_XSEC_FIG_GROUND), u"10.100");
        EXPECT_EQ(text(IDC_XSEC_FIG_MEMO), u"HB1.5W0.3");
        testkit::save_screenshot("xsecobs_143_figure");
        SendMessage(d, WM_COMMAND, IDC_XSEC_FIG_PICK, 3); // the auxiliary point
        testkit::pump();
        EXPECT_EQ(text(IDC_XSEC_FIG_SECTION), u"補助断面");
        EXPECT_EQ(text(IDC_XSEC_FIG_CROSS), u"-2.000");
        RECT r{};
        // The tap takes screen coordinates, which GetWindowRect supplies.
        GetWindowRect(KakWin_Wnd(), &r);
        testkit::tap_at(r.left + 3, r.top + 3); // away from every point
        EXPECT_EQ(text(IDC_XSEC_FIG_SECTION), u"");
        EXPECT_EQ(text(IDC_XSEC_FIG_MEMO), u"");
        SendMessage(d, WM_COMMAND, IDC_XSEC_FIG_PICK, 9); // not in the table
        testkit::pump();
        EXPECT_EQ(text(IDC_XSEC_FIG_NAME), u"");
    });
    screen.DoModal();
    EXPECT_EQ(KakWin_Wnd(), nullptr);
}

TEST_F(SectionFigureTest, ConnectionListRowsAndAPickSelectsItsRow) {
    SetIntJkn(u"DisKeta", 3);
    SetIntJkn(u"HigKeta", 3);
    SetIntJkn(u"DisHoho", 1);
    SetIntJkn(u"HigHoho", 1);
    const std::vector<XsecConnPoint> stored = {Stored(u"", -5.0, 9.9, 1, 0), Stored(u"CL", 0.0, 10.0, 0, 0),
                                               Stored(u"TP1", 5.0, 10.1, 1, 0), Stored(u"", -3.0, 9.0, 1, 1)};
    KakWin_Del();
    ConnectListScreen screen(stored);
    formkit::screen_test::next_screen([](HWND d) {
        EXPECT_EQ(testkit::text_of(d), u"結線確認");
        HWND list = GetDlgItem(d, IDC_XSEC_CONNECT_LIST);
        // A failed ASSERT leaves only this lambda, not the test around it.
        ASSERT_EQ(formkit::screen_test::row_count(list), 4);
        auto cell = [list](int row, int col) { return formkit::screen_test::cell(list, row, col); };
        EXPECT_EQ(cell(0, 0), u"  1");
        EXPECT_EQ(cell(1, 1), u"CL");
        EXPECT_EQ(cell(2, 2), u"5.000");
        EXPECT_EQ(cell(0, 3), u"9.900");
        EXPECT_EQ(cell(2, 4), u"10.100");
        EXPECT_EQ(cell(1, 5), u"主断面");
        // The list shortens the auxiliary section to 補助, where the figure screen writes 補助断面.
        EXPECT_EQ(cell(3, 5), u"補助");
        EXPECT_EQ(cell(1, 6), u"既知点");
        EXPECT_EQ(cell(3, 6), u"観測点");
        SendMessage(d, WM_COMMAND, IDC_XSEC_FIG_PICK, 3); // handle 3: TP1, the third row
        testkit::pump();
        // Searching from -1 includes the first row. Rows count from 0, so handle 3 is row 2; the
        // auxiliary point is stored last here, which keeps handles and rows in step.
        EXPECT_EQ(static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)), 2);
        EXPECT_EQ(GetFocus(), list);
        testkit::save_screenshot("xsecobs_131_connect_list");
    });
    screen.DoModal();
    EXPECT_EQ(KakWin_Wnd(), nullptr);
}

} // namespace
} // namespace olza::xsecobs
