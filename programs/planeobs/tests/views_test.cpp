// The searches, route screens, figures and prism constants, each opened on its own over a work
// record written as the observation screens would have written it. Screenshots are saved.

#include "programs/planeobs/figure_dialogs.h"
#include "programs/planeobs/views_resource.h"
#include "programs/planeobs/work_record.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/resultwin/resultwin.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace olza::planeobs {
namespace {

using namespace formkit::screen_test;
using testkit::find_control;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

// One stored observation: sd 0 stores it without distances.
struct Obs {
    int kind = kKindTarget;
    int type = 0;
    int face = 0;
    int no = 0;
    double ha = 0, va = 90, sd = 0;
};

class Views : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JYaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        m_work.Open(31, u"", 0);
        ASSERT_EQ(m_work.FirstSave(u"W1"), 0);
    }
    static void Point(int no, double x, double y) {
        const int record =
            JZaAppendNoName(no, (u"P" + std::u16string(1, static_cast<char16_t>(u'0' + no % 10))).c_str());
        ASSERT_GE(record, 0);
        ASSERT_EQ(JZaPutXY(record, x, y), 0);
    }
    // Stores a station at the end of the table with its observations in the given order.
    void Station(int point, std::initializer_list<Obs> observations) {
        const int index = m_work.stationCount;
        StationRecord st;
        st.stationPoint = point;
        st.scale = 1.0;
        st.instrumentHeight = 1.5;
        ASSERT_EQ(m_work.WriteStation(index, st), index + 1);
        m_work.currentStation = index;
        m_work.LoadStationObservations(index);
        int at = 0;
        for (const Obs& o : observations) {
            ObservationRecord r;
            r.kind = o.kind;
            r.pointType = static_cast<uint8_t>(o.type);
            r.faceStep = static_cast<uint8_t>(o.face);
            r.pointNo = o.no;
            r.ha = o.ha;
            r.va = o.va;
            r.distanceFlag = o.sd > 0;
            r.sd1 = r.sd2 = o.sd;
            ASSERT_EQ(m_work.WriteObservation(index, at, r), at + 1);
            ++at;
        }
    }
    static void ExpectAt(int id, double x, double y) {
        double fx = 0, fy = 0;
        ASSERT_EQ(KakWin_GetPntCrd(id, &fx, &fy), 0) << id << " is not in the figure";
        EXPECT_NEAR(fx, x, 0.0005) << id;
        EXPECT_NEAR(fy, y, 0.0005) << id;
    }
    static bool InFigure(int id) {
        double x = 0, y = 0;
        return KakWin_GetPntCrd(id, &x, &y) == 0;
    }

    // Station 1 at the origin sighting 2 (100 m north): 10 east with distances, 11 without, 12
    // in the reverse face only.
    void FirstStation() {
        Point(1, 0, 0);
        Point(2, 100, 0);
        Station(1, {{kKindBacksight, 0, 0, 2, 0, 90, 0},
                    {kKindTarget, 0, 0, 10, 90, 90, 50},
                    {kKindTarget, 1, 0, 11, 180, 90, 0},
                    {kKindTarget, 0, 1, 12, 270, 270, 30}});
    }

    WorkRecord m_work;
};

TEST_F(Views, ConfirmationFigureFillsFromTheFirstFaceAndFollowsChanges) {
    FirstStation();
    StationRecord st;
    ASSERT_EQ(m_work.ReadStation(0, &st), 1);
    m_work.LoadStationObservations(0);

    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"ObservationStandIn";
    RegisterClass(&wc);
    HWND parent = CreateWindowEx(0, u"ObservationStandIn", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 300,
                                 nullptr, nullptr, nullptr, nullptr);
    {
        ConfirmFigureDialog figure(m_work);
        ASSERT_TRUE(figure.Create(IDD_CONFIRM_FIGURE, CWnd::FromHandle(parent)));
        EXPECT_FALSE(figure.IsWindowVisible()) << "created hidden";
        for (int tick = 0; tick < 6; ++tick)
            testkit::advance(5);
        ExpectAt(1, 0, 0);
        ExpectAt(2, 100, 0);
        ExpectAt(10, 0, 50);
        EXPECT_FALSE(InFigure(11)) << "a target without distance is not drawn";
        EXPECT_FALSE(InFigure(12)) << "the reverse face never changes the figure";
        figure.Show(true);
        testkit::pump();
        save_screenshot("planeobs_confirm_figure");

        ObservationRecord r;
        r.distanceFlag = 1;
        r.sd1 = r.sd2 = 20;
        r.ha = 180;
        r.va = 90;
        figure.AddObservation(kKindTarget, (1 << 8) | 2, 13, r);
        EXPECT_FALSE(InFigure(13));
        figure.AddObservation(kKindTarget, 2, 13, r);
        ExpectAt(13, -20, 0);
        figure.RemovePoint(10);
        EXPECT_FALSE(InFigure(10));
        tap(find_control(parent, IDC_FIGURE_CLOSE));
        EXPECT_FALSE(figure.IsWindowVisible());
        EXPECT_FALSE(IsWindowVisible(KakWin_Wnd()));
        figure.DestroyWindow();
        EXPECT_EQ(KakWin_Wnd(), nullptr) << "the figure goes with its screen";
    }
    DestroyWindow(parent);
}

TEST_F(Views, OverallFigurePlacesStationsFromEarlierTargets) {
    FirstStation();
    // Station 10 is known only as the target of station 1; its backsight 30 has no coordinates.
    Station(10, {{kKindBacksight, 0, 0, 30, 0, 90, 0}, {kKindTarget, 0, 0, 40, 90, 90, 20}});
    // A station of one entry is left out.
    Station(50, {{kKindBacksight, 0, 0, 1, 0, 90, 0}});
    m_work.currentStation = 0;

    bool ran = false;
    next_screen([&](HWND d) {
        ran = true;
        EXPECT_EQ(text_of(d), u"全体図");
        testkit::advance(60);
        ExpectAt(1, 0, 0);
        ExpectAt(10, 0, 50);
        ExpectAt(30, 10, 50);
        ExpectAt(40, 0, 70);
        EXPECT_FALSE(InFigure(11));
        EXPECT_FALSE(InFigure(50));
        save_screenshot("planeobs_overall_figure");
        tap(GetDlgItem(d, IDOK));
    });
    const int current = m_work.currentStation;
    OverallFigureDialog dialog(m_work);
    dialog.DoModal();
    EXPECT_TRUE(ran);
    EXPECT_EQ(KakWin_Wnd(), nullptr);
    EXPECT_EQ(m_work.currentStation, current);
}

} // namespace
} // namespace olza::planeobs
