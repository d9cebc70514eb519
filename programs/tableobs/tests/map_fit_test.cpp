// The map fitted to all its data as the program opens it, on sites of every bearing and size: a
// work record's map opened, and a killed run's map taken over. Each point's mark is drawn where
// the map's own view puts it, in the part of the map the surveyor sees (right of the program's
// button column, left of the map's own buttons), and the points fill that part as a fit does,
// with its border. When 視準点観測 resumes the set-up taken over, its panel lies over the top of
// the map: the station, its backsight and the points sighted from it are then drawn, fitted the
// same way, in the part of the map below the panel.

#include "programs/tableobs/tableobs_resource.h"

#include "plugins/stationplot/stationplot_resource.h"
#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/program_host.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/geopane/geopane.h"
#include "libs/geopane/geopane_window.h"
#include "libs/geopane/window/map_wnd.h"
#include "libs/geopane/window/view.h"
#include "libs/geopane/window/window_state.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/tableprefs.h"
#include "libs/tablestore/tablestore.h"
#include "platform/kernel/time.h"
#include "platform/screen/screen.h"
#include "platform/testkit/ui.h"
#include "platform/user/position.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace olza::tableobs {
namespace {

// A station, its backsight at a bearing (degrees east of north) and distance, and three points
// sighted about two thirds of that distance away: north-east, south-south-west and north-west.
struct Site {
    const char* what;
    double x, y;
    double bearing, distance;
};

struct Mark {
    int32_t number;
    double x, y;
};

std::vector<Mark> site_points(const Site& s) {
    const auto at = [&](int32_t number, double bearing, double distance) {
        const double r = bearing * std::numbers::pi / 180.0;
        return Mark{number, s.x + distance * std::cos(r), s.y + distance * std::sin(r)};
    };
    return {{1, s.x, s.y},
            at(2, s.bearing, s.distance),
            at(3, 62.0, s.distance * 0.66),
            at(4, 201.0, s.distance * 0.65),
            at(5, 300.0, s.distance * 0.68)};
}

// Mark 81's colour 32, and the red of the station and backsight picked out.
constexpr COLORREF kMark = RGB(200, 200, 200);
constexpr COLORREF kPickedOut = RGB(255, 0, 0);

class MapFitTest : public formkit::screen_test::ProgramHostTest {
protected:
    void SetUp() override {
        ProgramHostTest::SetUp();
        // The device's screen: the program's window above the instrument's strip.
        testkit::show_status_strip_stand_in();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        SetIntJkn(u"ZahyoKei", 9);
        // The sighting panel speaks to an instrument.
        m_instrument = std::make_unique<setobs::SetObsInstrument>();
        ASSERT_NO_FATAL_FAILURE(Load(u"tableobs"));
    }
    void TearDown() override {
        ProgramHostTest::TearDown();
        m_instrument.reset();
    }

    static void PutPoints(const std::vector<Mark>& marks) {
        for (const Mark& m : marks) {
            MapPntRec p{};
            p.number = m.number;
            p.x = m.x;
            p.y = m.y;
            p.mark = 81;
            p.colour = 32;
            int32_t id = -1;
            ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
        }
    }

    // The site saved as work record 1's map, which the program opens.
    static void SaveAsWorkRecord(const std::vector<Mark>& marks) {
        if (JDbPart0cnt() == 0) {
            ASSERT_EQ(JDbPart0add(0, 1, u"SITE", 310, u"平板観測", 1), 0);
        }
        WCHAR index[MAX_PATH]{}, data[MAX_PATH]{};
        ASSERT_EQ(JDbPart0fil(1, index, data), 0);
        ASSERT_EQ(Mapdb_Opn(1), 0);
        ASSERT_NO_FATAL_FAILURE(PutPoints(marks));
        ASSERT_EQ(MapWin_SavDat(data), 0);
        ASSERT_EQ(Mapdb_Cls(), 0);
    }

    // The site's tables left by a run killed after today's set-up on 1 towards 2 and three
    // sightings.
    static void LeaveKilled(const std::vector<Mark>& marks) {
        ASSERT_EQ(Mapdb_Opn(1), 0);
        ASSERT_NO_FATAL_FAILURE(PutPoints(marks));
        SYSTEMTIME now{};
        GetLocalTime(&now);
        const MapTimeRec at{now.wYear, now.wMonth, now.wDay, 9, 30, 0};
        HvdRec r{};
        r.instrumentPoint = 1;
        r.targetPoint = 2;
        r.horizontal = 0.0;
        r.instrumentHeight = 1.5;
        ASSERT_EQ(MapdbHvd_PutTim(-1, r, at), 0);
        r.kind = 1;
        r.hasDistance = 1;
        for (int32_t n : {3, 4, 5}) {
            r.targetPoint = n;
            ASSERT_EQ(MapdbHvd_PutTim(-1, r, at), 0);
        }
        Mapdb_Lck();
        ASSERT_EQ(Mapdb_Cls(), 0);
    }

    // The sighting panel: the window with the "補助" button.
    static HWND Panel() {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (HWND aux = GetDlgItem(w, IDC_SP_AUX); aux != nullptr && testkit::text_of(aux) == u"補助")
                return IsWindowVisible(w) ? w : nullptr;
        return nullptr;
    }

    // 視準点観測 from the TS menu's command, as the menu sends it: the held set-up resumes.
    static void Resume() {
        PostMessage(GetParent(Item(IDC_TABLE_SYSTEM)), WM_COMMAND, ID_TABLE_TS_SIGHT, 0);
        testkit::pump();
    }

    // The part of the map window the surveyor sees, in screen pixels: its client area right of
    // the program's button column and left of the map's own buttons, below `below` (the foot of
    // a panel over the map).
    static RECT SeenMap(LONG below) {
        const geopane::MapWnd& map = *geopane::window_state().wnd;
        RECT r{};
        map.GetClientRect(&r);
        POINT a{0, 0}, b{r.right, r.bottom};
        ClientToScreen(map.m_hWnd, &a);
        ClientToScreen(map.m_hWnd, &b);
        RECT seen{a.x, std::max(a.y, below), b.x, b.y};
        for (int id = IDC_TABLE_SYSTEM; id <= IDC_TABLE_GPS; ++id) {
            RECT button{};
            if (IsWindowVisible(Item(id)) && GetWindowRect(Item(id), &button) && button.left < seen.right &&
                button.right > seen.left)
                seen.left = std::max(seen.left, button.right);
        }
        RECT column{};
        GetWindowRect(geopane::window_state().wnd->button(0).m_hWnd, &column);
        seen.right = std::min(seen.right, column.left);
        return seen;
    }

    // Where the map's view puts a world point, in screen pixels.
    static POINT Placed(double x, double y) {
        POINT p{};
        int32_t px = 0, py = 0;
        geopane::window_state().view->world_to_screen(x, y, px, py);
        p = {px, py};
        ClientToScreen(geopane::window_state().wnd->m_hWnd, &p);
        return p;
    }

    // Every mark drawn at its place, whole inside the seen map (below `below`), and the marks
    // spread over it as the fit spreads them: their extent centred, with the 10-pixel border on
    // the side it fills.
    static void ExpectFitted(const std::vector<Mark>& marks, LONG below = 0) {
        const RECT seen = SeenMap(below);
        constexpr int kHalf = 4; // the farthest reach of mark 81's arms
        LONG min_x = INT32_MAX, max_x = INT32_MIN, min_y = INT32_MAX, max_y = INT32_MIN;
        for (const Mark& m : marks) {
            const POINT p = Placed(m.x, m.y);
            min_x = std::min(min_x, p.x);
            max_x = std::max(max_x, p.x);
            min_y = std::min(min_y, p.y);
            max_y = std::max(max_y, p.y);
            EXPECT_TRUE(p.x - kHalf >= seen.left && p.x + kHalf < seen.right && p.y - kHalf >= seen.top &&
                        p.y + kHalf < seen.bottom)
                << "point " << m.number << " at " << p.x << ", " << p.y << " outside the map seen, "
                << seen.left << ", " << seen.top << " to " << seen.right << ", " << seen.bottom;
            const COLORREF drawn = screen_pixel(p.x, p.y);
            EXPECT_TRUE(drawn == kMark || drawn == kPickedOut)
                << "point " << m.number << " not drawn at its place: " << std::hex << drawn;
        }
        // Whole pixels either side of a centre in whole pixels: within 2.
        EXPECT_NEAR((min_x - seen.left) - (seen.right - 1 - max_x), 0, 2) << "not centred across";
        EXPECT_NEAR((min_y - seen.top) - (seen.bottom - 1 - max_y), 0, 2) << "not centred up and down";
        const bool fills_across = std::abs(min_x - seen.left - 10) <= 2;
        const bool fills_down = std::abs(min_y - seen.top - 10) <= 2;
        EXPECT_TRUE(fills_across || fills_down)
            << "the marks span " << min_x << ", " << min_y << " to " << max_x << ", " << max_y;
    }

private:
    std::unique_ptr<setobs::SetObsInstrument> m_instrument;
};

TEST_F(MapFitTest, EverySiteIsFittedInsideTheMapTheSurveyorSees) {
    const Site sites[] = {
        {"backsight due north, 151 m", -121.0, 47.0, 0.0, 151.0},
        {"7.6 degrees east of north, 151 m, far off the origin", -35412.3, -7825.6, 7.6, 151.0},
        {"135 degrees, 10 m", 4.25, -3.5, 135.0, 10.0},
        {"250 degrees, 2 km, far off the origin", 48211.7, 21480.3, 250.0, 2000.0},
        {"7.6 degrees, 400 m", 1520.4, -884.9, 7.6, 400.0},
    };
    int n = 0;
    for (const Site& site : sites) {
        ++n;
        const std::vector<Mark> marks = site_points(site);
        for (const bool taken_over : {false, true}) {
            SCOPED_TRACE(std::string(site.what) + (taken_over ? ", taken over" : ", its work record opened"));
            if (taken_over) {
                ASSERT_NO_FATAL_FAILURE(LeaveKilled(marks));
                formkit::screen_test::answer_box(IDC_TMB_OC_OK);
                ASSERT_NO_FATAL_FAILURE(Begin(310, u"平板観測", 0));
            } else {
                ASSERT_NO_FATAL_FAILURE(SaveAsWorkRecord(marks));
                ASSERT_NO_FATAL_FAILURE(Begin(310, u"平板観測", 1));
            }
            testkit::forget_pending_answers();
            ASSERT_NE(geopane::window_state().wnd, nullptr);
            ExpectFitted(marks);
            testkit::save_screenshot("tableobs_map_fit_" + std::to_string(n) +
                                     (taken_over ? "_taken_over" : ""));
            if (taken_over) {
                SCOPED_TRACE("視準点観測 resumed");
                Resume();
                const HWND panel = Panel();
                ASSERT_NE(panel, nullptr) << "the sighting panel did not open";
                RECT r{};
                GetWindowRect(panel, &r);
                ExpectFitted(marks, r.bottom);
                testkit::save_screenshot("tableobs_map_fit_" + std::to_string(n) + "_resumed");
                PostMessage(panel, WM_COMMAND, IDCANCEL, 0);
                testkit::pump();
                EXPECT_EQ(Panel(), nullptr);
            }
            m_exit();
            m_started = false;
            HeiDbClrBs();
            // Ended by the host the map's tables stay, as after a kill: emptied for the next run.
            ASSERT_EQ(Mapdb_Opn(1), 0);
            ASSERT_EQ(Mapdb_Cls(), 0);
        }
    }
}

} // namespace
} // namespace olza::tableobs
