// The searches, route screens, figures and prism constants, each opened on its own over a work
// record written as the observation screens would have written it. Screenshots are saved.

#include "programs/planeobs/figure_dialogs.h"
#include "programs/planeobs/prism_const_dialog.h"
#include "programs/planeobs/route_dialogs.h"
#include "programs/planeobs/search_dialogs.h"
#include "programs/planeobs/tests/program_fixture.h"
#include "programs/planeobs/views_resource.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/resultwin/resultwin.h"
#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"
#include "platform/files/file_system.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/controls/combobox.h"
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
    // The face counts on through the sets: 0 and 1 are the direct and reverse face of the first
    // set, 2 is the reverse face of the second. A sight read as 90/90 in face 0 therefore reads
    // 270/270 in faces 1 and 2.
    int face = 0;
    int no = 0;
    // Angles are written as degrees.minutes-seconds, so 179.5950 is 179-59-50. The default va of
    // 90 is a level sight, which makes the slope distance equal to the horizontal one.
    double ha = 0, va = 90, sd = 0;
};

// Fixture that gives each test new stores and a saved, empty work record. A failed ASSERT inside
// one of its helpers leaves only that helper, and the test itself runs on, so look at the first
// failure reported.
class Views : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenStores());
        // The stores must be open before the work record is, and FirstSave must succeed before any
        // station can be written under it.
        m_work.Open(31, u"", 0);
        ASSERT_EQ(m_work.FirstSave(u"W1"), 0);
    }
    static void Point(int no, double x, double y) {
        // The name takes only the last digit of the number: 2 gives "P2", and 12 would give "P2"
        // as well. Tell points apart by number, not by name.
        const int record =
            JZaAppendNoName(no, (u"P" + std::u16string(1, static_cast<char16_t>(u'0' + no % 10))).c_str());
        // A negative record means the append failed, and the coordinates must not be written to
        // it. In these tests x runs north and y east.
        ASSERT_GE(record, 0);
        ASSERT_EQ(JZaPutXY(record, x, y), 0);
    }
    // Stores a station at the end of the table with its observations in the given order.
    void Station(int point, std::initializer_list<Obs> observations) {
        // The index is zero-based and is taken before the write, while the write answers the
        // one-based position: the first station has index 0 and answers 1.
        const int index = m_work.stationCount;
        StationRecord st;
        st.stationPoint = point;
        st.scale = 1.0;
        st.instrumentHeight = 1.5;
        ASSERT_EQ(m_work.WriteStation(index, st), index + 1);
        // The new station is made current and its observations are loaded before any are written.
        // It stays current afterwards, so a test that needs an earlier station has to select or
        // load that one again.
        m_work.currentStation = index;
        m_work.LoadStationObservations(index);
        int at = 0;
        for (const Obs& o : observations) {
            const ObservationRecord r = Observation(o.kind, o.type, o.face, o.no, o.ha, o.va, o.sd, o.sd);
            // The position has to grow by one from 0 without gaps. The answer is again the
            // position plus one, so a refused or misplaced write shows here.
            ASSERT_EQ(m_work.WriteObservation(index, at, r), at + 1);
            ++at;
        }
    }
    static void ExpectAt(int id, double x, double y) {
        double fx = 0, fy = 0;
        // This has to be fatal: with fx and fy still 0, a missing point would pass a comparison
        // with the origin.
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
        // Point 2 lies due north and is read as 0, so circle readings at this station are also
        // bearings. Target 10 at 90 degrees and 50 m falls on x = 50 cos 90 = 0, y = 50 sin 90 =
        // 50.
        Point(1, 0, 0);
        Point(2, 100, 0);
        Station(1, {{kKindBacksight, 0, 0, 2, 0, 90, 0},
                    {kKindTarget, 0, 0, 10, 90, 90, 50},
                    {kKindTarget, 1, 0, 11, 180, 90, 0},
                    {kKindTarget, 0, 1, 12, 270, 270, 30}});
    }

    // The dialogs work on this same object by reference, so after DoModal a test can read from it
    // what the screen stored or changed.
    WorkRecord m_work;
};

// The figure here is a modeless child of another window, so the test drives it directly, without a
// next_screen handler.
TEST_F(Views, ConfirmationFigureFillsFromTheFirstFaceAndFollowsChanges) {
    FirstStation();
    StationRecord st;
    ASSERT_EQ(m_work.ReadStation(0, &st), 1);
    m_work.LoadStationObservations(0);

    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"ObservationStandIn";
    RegisterClass(&wc);
    // The observation screen over the work area above the instrument's status strip.
    HWND parent = CreateWindowEx(0, u"ObservationStandIn", u"", WS_POPUP | WS_VISIBLE, 0, 0, 480, 560,
                                 nullptr, nullptr, nullptr, nullptr);
    {
        // The inner block ends the dialog object's life before the parent window is destroyed.
        ConfirmFigureDialog figure(m_work);
        ASSERT_TRUE(figure.Create(IDD_CONFIRM_FIGURE, CWnd::FromHandle(parent)));
        EXPECT_FALSE(figure.IsWindowVisible()) << "created hidden";
        // Time has to run on before the points are looked up. The figure is still hidden at this
        // stage, so it must fill without having been shown.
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
        // The second argument packs two values: the high byte holds the face, the low byte the
        // type. With 1 in the high byte the point is left out, and the same observation with a
        // high byte of 0 is drawn.
        figure.AddObservation(kKindTarget, (1 << 8) | 2, 13, r);
        EXPECT_FALSE(InFigure(13));
        figure.AddObservation(kKindTarget, 2, 13, r);
        // From station 1 at the origin, 180 degrees and 20 m give x = 20 cos 180 = -20 and y = 0.
        ExpectAt(13, -20, 0);
        figure.RemovePoint(10);
        EXPECT_FALSE(InFigure(10));
        tap(find_control(parent, IDC_FIGURE_CLOSE));
        // The close button only hides the dialog and the figure window. It takes DestroyWindow to
        // make the figure window go away.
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
    // Writing the stations left the last one current. Another one is chosen here so that the check
    // after the dialog can tell whether walking through the stations disturbed it.
    m_work.currentStation = 0;

    // The handler runs only once a screen opens. Without this flag a dialog that never appeared
    // would skip the checks inside and the test would still pass.
    bool ran = false;
    // The handler must be registered before DoModal, which does not return until the handler has
    // closed the screen.
    next_screen([&](HWND d) {
        ran = true;
        EXPECT_EQ(text_of(d), u"全体図");
        testkit::advance(60);
        ExpectAt(1, 0, 0);
        ExpectAt(10, 0, 50);
        // Point 30 has neither coordinates nor a distance, so it is drawn 10 due north of station
        // 10: x = 0 + 10, y = 50. That direction serves as zero, which puts target 40, at 90
        // degrees and 20 m, on y = 50 + 20 = 70.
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

bool Enabled(HWND dialog, int id) {
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// The "Seq" column of every row, top to bottom.
std::vector<std::u16string> Seqs(HWND list) {
    // The texts are returned with their padding, so expected values need it too: the first stored
    // station is "  1".
    std::vector<std::u16string> out;
    for (int row = 0; row < row_count(list); ++row)
        out.push_back(cell(list, row, 0));
    return out;
}

TEST_F(Views, StationSearchSortsBothWaysAndAnswersTheStoredPosition) {
    Station(10, {{kKindBacksight, 0, 0, 5, 0, 90, 0}});
    Station(2, {{kKindBacksight, 0, 0, 10, 0, 90, 0}});
    Station(30, {});
    // Only the second station gets an end time, so the first row must show dashes and the second
    // must not.
    m_work.WriteEndTime(1, false);
    // The index goes both ways: it selects the row the list opens on, here the first of three, and
    // receives the position chosen.
    int index = 0;
    next_screen([&](HWND d) {
        EXPECT_EQ(text_of(d), u"器械点検索");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_SEARCH_COUNT)), u"  1/  3");
        HWND list = GetDlgItem(d, IDC_SEARCH_LIST);
        ASSERT_EQ(row_count(list), 3);
        EXPECT_EQ(cell(list, 0, 1), u"   10");
        EXPECT_EQ(cell(list, 0, 3), u"    5");
        EXPECT_EQ(cell(list, 2, 3), u"") << "a station without a backsight";
        EXPECT_EQ(cell(list, 0, 7), u"--:--:--");
        EXPECT_NE(cell(list, 1, 7), u"--:--:--");
        EXPECT_TRUE(Enabled(d, IDC_SEARCH_NEW));
        // The first tap on the station number sorts upwards, 2, 10, 30, which are the stored
        // places 2, 1, 3. The second tap turns this round to 30, 10, 2, or places 3, 1, 2.
        tap_header(list, 1);
        EXPECT_EQ(Seqs(list), (std::vector<std::u16string>{u"  2", u"  1", u"  3"}));
        tap_header(list, 1);
        EXPECT_EQ(Seqs(list), (std::vector<std::u16string>{u"  3", u"  1", u"  2"}));
        // The third row now shown is station 2, stored second, so the count reads 2 of 3 and the
        // caller must get the zero-based 1, not the row number 2.
        tap_row(list, 2);
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_SEARCH_COUNT)), u"  2/  3");
        // Shown maximised, the list spans the screen and Cancel stands in the bottom-right corner
        // above the instrument status bar (80 of the 640 pixels).
        EXPECT_GT(screen_share(list).right, 0.95);
        const ScreenShare cancel = screen_share(GetDlgItem(d, IDCANCEL));
        EXPECT_GT(cancel.right, 0.95);
        EXPECT_GT(cancel.bottom, 0.8);
        EXPECT_LE(cancel.bottom, 560.0 / 640);
        save_screenshot("planeobs_station_search");
        tap(GetDlgItem(d, IDOK));
    });
    StationSearchDialog dialog(m_work, &index);
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(index, 1) << "the stored position of the third row shown";
}

TEST_F(Views, StationSearchRefusesNoSelectionAndOffersANewStationUntilFull) {
    Station(10, {});
    int index = 1; // the empty place after the last: no row is selected
    Box seen;
    next_screen([&](HWND d) {
        // The answer has to be prepared before the tap that raises the message box, because the
        // tap returns only after the box has been closed.
        answer_box(IDC_TMB_OK, &seen);
        tap(GetDlgItem(d, IDOK));
        tap(GetDlgItem(d, IDC_SEARCH_NEW));
    });
    StationSearchDialog dialog(m_work, &index);
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(seen.text, u"データを選択してください。");
    EXPECT_EQ(seen.caption, u"選択エラー");
    // A new station is answered as the first free place, which equals the number of stored
    // stations, here 1.
    EXPECT_EQ(index, 1);

    // Only the count is set, in memory. That is enough to make the search treat the record as full
    // and disable the button for a new station.
    WorkRecord full;
    full.stationCount = kMaxStations;
    next_screen([&](HWND d) {
        EXPECT_FALSE(Enabled(d, IDC_SEARCH_NEW));
        tap(GetDlgItem(d, IDCANCEL));
    });
    StationSearchDialog fullDialog(full, &index);
    EXPECT_NE(fullDialog.DoModal(), 1);
}

TEST_F(Views, ObservationSearchTabsMarksAndChoices) {
    Point(2, 100, 0);
    // The nine entries cover both faces of set 1 and the reverse face of set 2. The last three
    // share face 2: two of the old kinds, then a backsight taken again.
    Station(1, {{kKindBacksight, 0, 0, 2, 0, 90, 0},
                {kKindTarget, 0, 0, 10, 90, 90, 50},
                {kKindTarget, 1, 0, 11, 45, 90, 0},
                {kKindTarget, 1, 1, 11, 225, 270, 0},
                {kKindTarget, 0, 1, 10, 270, 270, 0},
                {kKindBacksight, 0, 1, 2, 180, 270, 0},
                {kKindOldBacksight, 0, 2, 2, 180, 270, 0},
                {kKindOldTarget, 0, 2, 10, 270, 270, 0},
                {kKindBacksight, 0, 2, 2, 180, 270, 0}});
    m_work.LoadStationObservations(0);
    // With the index behind the last entry there is no entry to take the face from, so the screen
    // opens on the tab of the current set.
    m_work.currentSet = 2;
    int index = static_cast<int>(m_work.ctx.entries.size()); // the place after the last
    next_screen([&](HWND d) {
        EXPECT_EQ(text_of(d), u"観測点検索");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_SEARCH_COUNT)), u"  9");
        HWND set2 = GetDlgItem(d, IDC_OBS_LIST0 + 4);
        EXPECT_EQ(SendMessage(GetDlgItem(d, IDC_OBS_TAB), TCM_GETCURSEL, 0, 0), 2) << "starts on 2L";
        EXPECT_TRUE(IsWindowVisible(set2));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_OBS_LIST0)));
        ASSERT_EQ(row_count(set2), 3);
        // The cross marks the entries of the old kinds. They stay in the list with the same
        // wording for backsight or target as the current ones.
        const char16_t* marks[3] = {u"×", u"×", u""};
        const char16_t* ways[3] = {u"後視点", u"多角点", u"後視点"};
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(cell(set2, row, 1), marks[row]) << row;
            EXPECT_EQ(cell(set2, row, 2), ways[row]) << row;
        }
        save_screenshot("planeobs_obs_search");
        TapTab(d, IDC_OBS_TAB, 0);
        HWND set1 = GetDlgItem(d, IDC_OBS_LIST0);
        EXPECT_TRUE(IsWindowVisible(set1));
        EXPECT_FALSE(IsWindowVisible(set2));
        EXPECT_EQ(cell(set1, 2, 2), u"境界点");
        // Two taps on the point number sort downwards, so 11 comes before 10 and 2. The first row
        // is then the third stored entry, hence the answer 2.
        tap_header(set1, 3);
        tap_header(set1, 3);
        EXPECT_EQ(cell(set1, 0, 3), u"   11");
        tap_row(set1, 0);
        tap(GetDlgItem(d, IDOK));
    });
    ObsSearchDialog dialog(m_work, &index);
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(index, 2) << "the stored position of target 11 in the direct face";
    // Choosing an existing entry leaves the current set alone, although it was picked on another
    // tab. Only a new observation takes over the tab.
    EXPECT_EQ(m_work.currentSet, 2);
}

TEST_F(Views, ObservationSearchNewObservationOnlyAfterAnObservedFace) {
    Station(1, {{kKindBacksight, 0, 0, 2, 0, 90, 0}, {kKindTarget, 0, 0, 10, 90, 90, 0}});
    m_work.LoadStationObservations(0);
    // The current set deliberately differs from the face of entry 1. For an existing entry the
    // entry's face decides the opening tab, not the current set.
    m_work.currentSet = 2;
    int index = 1;
    Box seen;
    next_screen([&](HWND d) {
        EXPECT_EQ(SendMessage(GetDlgItem(d, IDC_OBS_TAB), TCM_GETCURSEL, 0, 0), 0)
            << "the current entry's face";
        // The station has no observation on tab 4, so a new one is refused there and the screen
        // stays open. Tab 0 has two, and there the same button closes the screen.
        TapTab(d, IDC_OBS_TAB, 4);
        answer_box(IDC_TMB_OK, &seen);
        tap(GetDlgItem(d, IDC_SEARCH_NEW));
        EXPECT_EQ(seen.text, u"指示された対回は観測されていません。");
        TapTab(d, IDC_OBS_TAB, 0);
        tap(GetDlgItem(d, IDC_SEARCH_NEW));
    });
    ObsSearchDialog dialog(m_work, &index);
    EXPECT_EQ(dialog.DoModal(), 1);
    // The new observation goes to the first place after the two stored ones, and the current set
    // becomes the tab it was asked for on.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(m_work.currentSet, 0);

    WorkRecord full;
    full.ctx.entries.resize(kMaxObservations);
    for (ObsEntry& e : full.ctx.entries)
        e.kind = kKindTarget;
    next_screen([&](HWND d) {
        EXPECT_FALSE(Enabled(d, IDC_SEARCH_NEW));
        tap(GetDlgItem(d, IDCANCEL));
    });
    ObsSearchDialog fullDialog(full, &index);
    EXPECT_NE(fullDialog.DoModal(), 1);
}

// The four rows of the screen are start, backsight, arrival and attachment, at offsets 0 to 3 from
// the first control id of each column.
TEST_F(Views, RouteInformationChecksItsFieldsAndStoresTheRoute) {
    Point(1, 0, 0);
    Point(2, 100, 0);
    Point(3, 0, 100);
    Box seen;
    next_screen([&](HWND d) {
        EXPECT_EQ(text_of(d), u"路線情報入力");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_ROUTE_ORDER)), u"1");
        EXPECT_FALSE(checked(d, IDC_ROUTE_NO_ATTACH));
        EXPECT_TRUE(Enabled(d, IDC_ROUTE_START_BUTTON + 3));
        enter_text(GetDlgItem(d, IDC_ROUTE_START_NO), u"1");
        enter_text(GetDlgItem(d, IDC_ROUTE_START_NO + 1), u"2");
        // Point 9 is not in the point store. A number without coordinates is marked as such, while
        // an empty row shows no mark at all.
        enter_text(GetDlgItem(d, IDC_ROUTE_START_NO + 2), u"9");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_ROUTE_START_XY)), u"座標有");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_ROUTE_START_XY + 2)), u"座標無");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_ROUTE_START_XY + 3)), u"");
        // In order: the attachment point is asked for while it is wanted.
        answer_box(IDC_TMB_OK, &seen);
        tap(GetDlgItem(d, IDOK));
        EXPECT_EQ(seen.text, u"取付点を入力してください。");
        EXPECT_EQ(seen.caption, u"入力エラー");
        answer_box(IDC_TMB_OK, &seen);
        tap(GetDlgItem(d, IDC_ROUTE_START_BUTTON + 3));
        EXPECT_EQ(seen.text, u"取付点No/名称を入力してください。");
        // The accuracy check wants coordinates of the arrival point, then two stations.
        answer_box(IDC_TMB_OK, &seen);
        tap(GetDlgItem(d, IDC_ROUTE_CHECK));
        EXPECT_EQ(seen.text, u"到着点の座標を入力してください。");
        // Point 3 has coordinates, which lets the check get past the arrival point. It then stops
        // at the next condition, as this work record holds no station.
        enter_text(GetDlgItem(d, IDC_ROUTE_START_NO + 2), u"3");
        answer_box(IDC_TMB_OK, &seen);
        tap(GetDlgItem(d, IDC_ROUTE_CHECK));
        EXPECT_EQ(seen.text, u"2点以上の器械点が必要です。");
        // A number is typed first so that ticking the box has something to clear. Otherwise the
        // empty field below would prove nothing.
        enter_text(GetDlgItem(d, IDC_ROUTE_START_NO + 3), u"2");
        tap(GetDlgItem(d, IDC_ROUTE_NO_ATTACH));
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_ROUTE_START_NO + 3)), u"") << "cleared with the box";
        EXPECT_FALSE(Enabled(d, IDC_ROUTE_START_BUTTON + 3));
        EXPECT_FALSE(Enabled(d, IDC_ROUTE_START_NAME + 3));
        enter_text(GetDlgItem(d, IDC_ROUTE_ORDER), u"");
        answer_box(IDC_TMB_OK, &seen);
        tap(GetDlgItem(d, IDOK));
        EXPECT_EQ(seen.text, u"次数を入力してください。");
        enter_text(GetDlgItem(d, IDC_ROUTE_ORDER), u"3");
        save_screenshot("planeobs_route_info");
        tap(GetDlgItem(d, IDOK));
    });
    RouteInfoDialog dialog(m_work);
    EXPECT_EQ(dialog.DoModal(), 1);
    RouteRecord route;
    ASSERT_EQ(m_work.ReadRouteRecord(&route), 1);
    EXPECT_EQ(route.order, 3);
    EXPECT_EQ(route.startPoint, 1);
    EXPECT_EQ(route.backsightPoint, 2);
    EXPECT_EQ(route.arrivalPoint, 3);
    // A route without attachment is stored with point 0 and the used flag 0.
    EXPECT_EQ(route.attachPoint, 0);
    EXPECT_EQ(route.attachUsed, 0);
}

// A route the store refuses stays on the screen with what was typed; OK again stores it.
TEST_F(Views, RefusedRouteStaysForAnotherTry) {
    int errors = 0;
    m_work.onWriteError = [&] { ++errors; };
    bool afterRefusal = false;
    std::u16string keptStart;
    next_screen([&](HWND d) {
        enter_text(GetDlgItem(d, IDC_ROUTE_START_NO), u"1");
        enter_text(GetDlgItem(d, IDC_ROUTE_START_NO + 1), u"2");
        enter_text(GetDlgItem(d, IDC_ROUTE_START_NO + 2), u"3");
        tap(GetDlgItem(d, IDC_ROUTE_NO_ATTACH));
        // The disk-full error is injected just around the first OK, so storing the route fails
        // once. The reset before the second OK lets the same input through.
        file_ops::inject({FileOp::any, 1, ENOSPC, 0});
        tap(GetDlgItem(d, IDOK));
        file_ops::reset();
        auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(d));
        // The window still exists while the handler runs, even if the dialog has already decided
        // to close, so its presence proves nothing. ContinueModal tells whether the modal loop has
        // been asked to end.
        afterRefusal = dialog != nullptr && dialog->ContinueModal();
        keptStart = text_of(GetDlgItem(d, IDC_ROUTE_START_NO));
        tap(GetDlgItem(d, IDOK));
    });
    RouteInfoDialog dialog(m_work);
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(afterRefusal) << "the screen closed over a route that was not stored";
    EXPECT_EQ(keptStart, u"1");
    RouteRecord route;
    ASSERT_EQ(m_work.ReadRouteRecord(&route), 1);
    EXPECT_EQ(route.startPoint, 1);
    EXPECT_EQ(route.arrivalPoint, 3);
    EXPECT_EQ(m_work.settings.nextKikai, 1);
}

// A traverse from 1 (backsight 2, 100 m north) through 3 (100 m east) to the arrival 4 (100 m
// north of 3), closed on the attachment 5 north of 4, each station observed in the direct face
// only; the attachment is sighted 10" short and without distance.
TEST_F(Views, RouteAccuracyChainsTheStationsAndShowsTheClosures) {
    Point(1, 0, 0);
    Point(2, 100, 0);
    // Points 4 and 5 share the same y, so the bearing between them stays exactly 0. The 4 mm then
    // affect only the position closure, and the angle closure comes from the short reading alone.
    Point(4, 100, 100.004);
    Point(5, 200, 100.004);
    // Stored out of order: the chain is found by station and backsight.
    Station(4, {{kKindBacksight, 0, 0, 3, 0, 90, 0}, {kKindTarget, 0, 0, 5, 179.5950, 90, 0}});
    // The sight to 9 comes first and also has a distance, but it leads to no station of the route.
    // The chain has to go on through 3, the second target.
    Station(1, {{kKindBacksight, 0, 0, 2, 0, 90, 0},
                {kKindTarget, 1, 0, 9, 45, 90, 10},
                {kKindTarget, 0, 0, 3, 90, 90, 100}});
    Station(3, {{kKindBacksight, 0, 0, 1, 0, 90, 0}, {kKindTarget, 0, 0, 4, 90, 90, 100}});
    bool ran = false;
    next_screen([&](HWND d) {
        ran = true;
        EXPECT_EQ(text_of(d), u"路線精度計算中...");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_ACC_PROGRESS0)), u"路線データを構成中です。");
        EXPECT_EQ(text_of(GetDlgItem(d, IDCANCEL)), u"中止");
        // The button text changes when the calculation is finished. The limit of 12 steps keeps a
        // calculation that never ends from hanging the test.
        for (int tick = 0; tick < 12 && text_of(GetDlgItem(d, IDCANCEL)) != u"確認"; ++tick)
            testkit::advance(60);
        EXPECT_EQ(text_of(d), u"路線精度検査結果");
        // Legs 100 and 100 end at (100, 100); the attachment leg adds nothing.
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_ACC_ANGLE)), u" -0-00-10") << "normalised, not 359-59-50";
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_ACC_DX)), u"  0.000");
        // Computed less known: 100 - 100.004 = -0.004. With no difference in x the closing
        // distance is the same 0.004, without the sign.
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_ACC_DY)), u" -0.004");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_ACC_DISTANCE)), u"  0.004");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_ACC_TOTAL)), u"  200.000");
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_ACC_TOTAL)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_ACC_PROGRESS0)));
        save_screenshot("planeobs_route_accuracy");
        tap(GetDlgItem(d, IDCANCEL));
    });
    RouteAccuracyDialog dialog(m_work, 1, 2, 4, 5);
    dialog.DoModal();
    EXPECT_TRUE(ran);
}

TEST_F(Views, RouteAccuracyStopsOnALegThatCannotBeAveraged) {
    Point(1, 0, 0);
    Point(2, 100, 0);
    Point(4, 100, 100);
    // The forward point of station 1 has 1r, 1L and 2L but no 2r.
    Station(1, {{kKindBacksight, 0, 0, 2, 0, 90, 0},
                {kKindTarget, 0, 0, 3, 90, 90, 100},
                {kKindTarget, 0, 1, 3, 270, 270, 0},
                {kKindBacksight, 0, 1, 2, 180, 270, 0},
                {kKindBacksight, 0, 2, 2, 180, 270, 0},
                {kKindTarget, 0, 2, 3, 270, 270, 0}});
    Station(3, {{kKindBacksight, 0, 0, 1, 0, 90, 0}, {kKindTarget, 0, 0, 4, 90, 90, 100}});
    next_screen([&](HWND d) {
        // A fixed number of steps is used here, as the button never changes to the finished text
        // when averaging fails.
        for (int tick = 0; tick < 5; ++tick)
            testkit::advance(60);
        // Only part of the message is looked for, since more text may stand around it.
        EXPECT_NE(text_of(GetDlgItem(d, 1144)).find(u"を平均計算中エラーが発生しました"),
                  std::u16string::npos);
        EXPECT_EQ(text_of(GetDlgItem(d, IDCANCEL)), u"中止") << "the dialog stays with the error";
        save_screenshot("planeobs_route_accuracy_error");
        tap(GetDlgItem(d, IDCANCEL));
    });
    RouteAccuracyDialog dialog(m_work, 1, 2, 4, 0);
    dialog.DoModal();
    // A chain of one leg: the error text instead of closures.
    WorkRecord single;
    // A second record opened under the same number reads the stations stored above. Starting at 3
    // with backsight 1, the only sight onward is to 4, where no station stands, and 9 is never
    // reached.
    single.Open(31, u"", m_work.number);
    next_screen([&](HWND d) {
        for (int tick = 0; tick < 12 && text_of(GetDlgItem(d, IDCANCEL)) != u"確認"; ++tick)
            testkit::advance(60);
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_ACC_PROGRESS0)), u"ERROR：");
        tap(GetDlgItem(d, IDCANCEL));
    });
    RouteAccuracyDialog chainOfOne(single, 3, 1, 9, 0);
    chainOfOne.DoModal();
}

void WriteDeviceFile(const char16_t* path, const std::string& bytes) {
    // The parent directory has to be made before the one inside it. The results are not checked,
    // because a directory that already exists is no obstacle.
    CreateDirectory(u"\\Disk", nullptr);
    CreateDirectory(u"\\Disk\\olzadata", nullptr);
    HANDLE file = CreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // A fatal assertion is allowed only in a function returning void, so this helper cannot hand
    // back a result.
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::u16string ComboText(HWND combo, int index) {
    // CB_GETLBTEXT is not told the size of the buffer, so it must be large enough for the longest
    // entry plus its ending zero.
    WCHAR text[128] = {};
    SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

TEST_F(Views, PrismConstantsFromTheListAndWrittenEvenWhenOff) {
    // "標準" in Shift-JIS is 95 57 8F 80; the line without two commas and those after the empty
    // line give nothing.
    WriteDeviceFile(u"\\Disk\\olzadata\\prism.prm",
                    "\x95\x57\x8F\x80,-30,x\r\nno commas\r\nFAR,1500,\r\n\r\nLATE,5,\r\n");
    // Stored before the dialog is created, so that the third edit must show a saved value even
    // while it is disabled.
    SavePrismConstant(2, 7);
    next_screen([&](HWND d) {
        EXPECT_EQ(text_of(d), u"プリズム定数個別設定");
        EXPECT_FALSE(checked(d, IDC_PRISM_PER_TYPE));
        for (int k = 0; k < 5; ++k) {
            EXPECT_FALSE(Enabled(d, IDC_PRISM_EDIT0 + k)) << k;
            EXPECT_FALSE(Enabled(d, IDC_PRISM_DROP0 + k)) << k;
        }
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_PRISM_EDIT0 + 2)), u"7");
        HWND combo = GetDlgItem(d, IDC_PRISM_COMBO0 + 1);
        // Two of the lines in the file count: the one without commas is skipped, and reading ends
        // at the empty line, so LATE never appears.
        ASSERT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(ComboText(combo, 0), u"標準 (-30mm)");
        // The file says 1500, but the list limits the constant to 999.
        EXPECT_EQ(ComboText(combo, 1), u"FAR (999mm)");
        tap(GetDlgItem(d, IDC_PRISM_PER_TYPE));
        EXPECT_TRUE(Enabled(d, IDC_PRISM_EDIT0 + 4));
        tap(GetDlgItem(d, IDC_PRISM_DROP0 + 1));
        EXPECT_NE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
        SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
        SendMessage(combo, CB_SETCURSEL, 0, 0);
        // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand.
        // Without it the edit would not take the value of the chosen prism.
        SendMessage(d, WM_COMMAND, MAKEWPARAM(IDC_PRISM_COMBO0 + 1, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(combo));
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_PRISM_EDIT0 + 1)), u"-30");
        enter_text(GetDlgItem(d, IDC_PRISM_EDIT0), u"");
        save_screenshot("planeobs_prism_constants");
        // Off again: the disabled edits are written all the same.
        tap(GetDlgItem(d, IDC_PRISM_PER_TYPE));
        tap(GetDlgItem(d, IDOK));
    });
    PrismConstDialog dialog;
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_FALSE(PrismPerType());
    // In order: the emptied edit is written as 0, -30 comes from the list, 7 was saved beforehand,
    // and the last two were left untouched.
    const int expected[5] = {0, -30, 7, 0, 0};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(PrismConstantOf(k), expected[k]) << k;
    WCHAR text[260] = {};
    // The fifth constant is looked up by its key, so that its being written is checked apart from
    // its value.
    EXPECT_EQ(GetAppJkn(31, u"Type4Pjosu", text), 0) << "all five are written";
}

} // namespace
} // namespace olza::planeobs
