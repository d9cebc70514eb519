// Picking headless: the snap setting, snapping, the candidate chooser and its keys, multiple
// picks by tap and rectangle, and the pick list joining the selection.
#include "libs/geopane/tests/window/map_window_fixture.h"
#include "libs/tableprefs/tableprefs.h"

#include "platform/device/sound.h"
#include "platform/user/beep.h"

#include <fstream>

namespace geopane {
namespace {

constexpr UINT kElement = 700, kCoordinate = 701;
constexpr int32_t kPointsAndLines = kPickPoints | kPickLines;

class PickingTest : public MapWindowTest {
protected:
    void SetUp() override {
        MapWindowTest::SetUp();
        create();
        make_sink();
    }
    int32_t line(int32_t a, int32_t b) {
        int32_t id = -1;
        EXPECT_EQ(MapdbLin_Put(&id, a, b, 1, 1, 1, 0, 0, 0, 1), 0);
        return id;
    }
    // The world point under a pixel.
    std::pair<double, double> world_of(int x, int y) {
        double X, Y;
        view().screen_to_world(x, y, X, Y);
        return {X, Y};
    }
    std::vector<int32_t> picked() {
        int32_t n = -1;
        MapWin_GetPicCnt(&n);
        std::vector<int32_t> ids(static_cast<size_t>(std::max(n, 0)));
        MapWin_GetPicId(ids.data());
        return ids;
    }
    HWND chooser() { return find_control(wnd().m_hWnd, 452); }
    std::vector<std::u16string> chooser_entries() {
        std::vector<std::u16string> out;
        HWND list = chooser();
        int n = int(::SendMessage(list, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char16_t text[64] = {};
            ::SendMessage(list, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
            out.emplace_back(text);
        }
        return out;
    }
};

TEST_F(PickingTest, SnapSettingChoosesElementOrCoordinatePick) {
    const int32_t p = put_point(12, 10, 10);
    MapWin_SetPicEvt(kElement, kCoordinate, 1, kPointsAndLines);
    const POINT at = pixel_of(10, 10);
    // A missing setting counts as 1; then 1, 0 and 2.
    struct Case {
        int snap; // -1: not set
        UINT posted;
    };
    for (Case c : {Case{-1, kElement}, Case{1, kElement}, Case{0, kCoordinate}, Case{2, kCoordinate}}) {
        if (c.snap >= 0)
            JknPutSnap(c.snap);
        m_sink.got.clear();
        tap_map(at.x + 2, at.y - 1);
        ASSERT_EQ(m_sink.got, std::vector<UINT>{c.posted}) << "Snap " << c.snap;
        double X = 0, Y = 0;
        if (c.posted == kElement) {
            EXPECT_EQ(picked(), std::vector<int32_t>{p});
            EXPECT_EQ(MapWin_GetPicCrd(&X, &Y), -1);
        } else {
            EXPECT_EQ(MapWin_GetPicCrd(&X, &Y), 0);
            EXPECT_EQ(X, 10.0);
            EXPECT_EQ(Y, 10.0);
            EXPECT_TRUE(picked().empty());
        }
    }
}

TEST_F(PickingTest, CoordinatePickSnapsToPointsAndLineEnds) {
    MapWin_SetPicEvt(0, kCoordinate, 1, kPointsAndLines);
    // An empty map gives the tapped position, once.
    auto [X0, Y0] = world_of(200, 300);
    tap_map(200, 300);
    EXPECT_EQ(m_sink.got, std::vector<UINT>{kCoordinate});
    double X = 0, Y = 0;
    ASSERT_EQ(MapWin_GetPicCrd(&X, &Y), 0);
    EXPECT_EQ(X, X0);
    EXPECT_EQ(Y, Y0);
    EXPECT_EQ(MapWin_GetPicCrd(&X, &Y), -1);

    // Exactly half-way along a line (its end points out of reach): the second end.
    auto [Xm, Ym] = world_of(150, 200);
    const int32_t a = put_point(1, Xm, Ym - 50), b = put_point(2, Xm, Ym + 50);
    line(a, b);
    tap_map(150, 200);
    ASSERT_EQ(MapWin_GetPicCrd(&X, &Y), 0);
    EXPECT_EQ(X, Xm);
    EXPECT_EQ(Y, Ym + 50) << "a tie goes to the second end";

    // A point 4 px away beats the line 1 px away.
    auto [Xl, Yl] = world_of(300, 100);
    line(put_point(3, Xl + 1, Yl - 60), put_point(4, Xl + 1, Yl + 60));
    put_point(5, Xl - 4, Yl + 1);
    tap_map(300, 100);
    ASSERT_EQ(MapWin_GetPicCrd(&X, &Y), 0);
    EXPECT_EQ(X, Xl - 4);
    EXPECT_EQ(Y, Yl + 1);
}

TEST_F(PickingTest, ChooserLabelsAcceptCancelAndKeys) {
    MapWin_SetPicEvt(kElement, 0, 1, kPointsAndLines);
    auto [X, Y] = world_of(200, 300);
    const int32_t p12 = put_point(12, X, Y + 1);
    const int32_t gone = put_point(13, X + 3, Y);
    const int32_t ln = line(put_point(14, X - 2, Y - 80), put_point(15, X - 2, Y + 80));
    // A point still drawn but no longer in its table.
    MapWin_DrwFlg(0);
    ASSERT_EQ(MapdbPnt_Del(gone), 0);
    MapWin_DrwFlg(1);

    olza::sound_log_clear();
    tap_map(200, 300);
    EXPECT_TRUE(m_sink.got.empty()) << "nothing posted while the chooser is open";
    ASSERT_TRUE(IsWindowVisible(chooser()));
    EXPECT_TRUE(IsWindowVisible(find_control(wnd().m_hWnd, 437)));
    EXPECT_EQ(chooser_entries(), (std::vector<std::u16string>{u"点1(   12)", u"点2", u"線1"}));
    EXPECT_EQ(::SendMessage(chooser(), CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(::GetFocus(), chooser());
    auto log = olza::sound_log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().kind, olza::SoundEvent::Kind::MessageBeep);
    EXPECT_EQ(log.back().number, int(MB_ICONQUESTION));
    EXPECT_EQ(wnd().pick.candidate, p12);
    save_screenshot("map_pick_chooser");

    // Choosing the third entry, then accepting: that id alone, posted once.
    ::SendMessage(chooser(), CB_SETCURSEL, 2, 0);
    wnd().SendMessage(WM_COMMAND, MAKEWPARAM(452, CBN_SELCHANGE), LPARAM(chooser()));
    EXPECT_EQ(wnd().pick.candidate, ln);
    tap(find_control(wnd().m_hWnd, 437));
    EXPECT_EQ(m_sink.got, std::vector<UINT>{kElement});
    EXPECT_EQ(picked(), std::vector<int32_t>{ln});
    EXPECT_FALSE(IsWindowVisible(chooser()));
    EXPECT_EQ(wnd().pick.candidate, 0);

    // Cancel: nothing posted, the list empty.
    m_sink.got.clear();
    tap_map(200, 300);
    tap(find_control(wnd().m_hWnd, 440));
    EXPECT_TRUE(m_sink.got.empty());
    EXPECT_TRUE(picked().empty());

    // Enter on the focused list accepts, Escape cancels.
    tap_map(200, 300);
    ASSERT_EQ(::GetFocus(), chooser());
    app_key(VK_RETURN);
    EXPECT_EQ(m_sink.got, std::vector<UINT>{kElement});
    EXPECT_EQ(picked(), std::vector<int32_t>{p12});
    m_sink.got.clear();
    tap_map(200, 300);
    app_key(VK_ESCAPE);
    EXPECT_TRUE(m_sink.got.empty());
    EXPECT_FALSE(IsWindowVisible(chooser()));

    // A release with no candidate closes an open chooser: no later choice reads a list that
    // is gone.
    tap_map(200, 300);
    ASSERT_TRUE(IsWindowVisible(chooser()));
    tap_map(400, 100);
    EXPECT_FALSE(IsWindowVisible(chooser()));
    wnd().SendMessage(WM_COMMAND, MAKEWPARAM(452, CBN_SELCHANGE), LPARAM(chooser()));
    wnd().SendMessage(WM_COMMAND, 437, 0);
    pump();
    EXPECT_TRUE(m_sink.got.empty());
    EXPECT_TRUE(picked().empty());
}

TEST_F(PickingTest, MultiplePickTapsAndRectangles) {
    MapWin_SetPicEvt(kElement, 0, 0, kPickPoints);
    auto [X, Y] = world_of(200, 300);
    std::vector<int32_t> square;
    for (int i = 0; i < 4; ++i)
        square.push_back(put_point(20 + i, X + (i / 2) * 20, Y + (i % 2) * 20));
    const POINT a = pixel_of(X, Y), b = pixel_of(X + 20, Y + 20);
    const int l = std::min(a.x, b.x), r = std::max(a.x, b.x), t = std::min(a.y, b.y), bo = std::max(a.y, b.y);
    drag(l - 10, t - 10, r + 10, bo + 10);
    EXPECT_EQ(m_sink.got, std::vector<UINT>{kElement});
    auto got = picked();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, square) << "every point inside the rectangle";

    // A release less than 10 px from the press both ways is a tap at the release.
    m_sink.got.clear();
    drag(a.x - 9, a.y + 9, a.x, a.y);
    EXPECT_EQ(picked(), std::vector<int32_t>{square[0]});
    // A rectangle needs 10 px each way: drags of 200 x 5, 5 x 200 and 50 x 8 px are taps at
    // the release, which find the one point there and not the row they cross.
    const POINT b0 = pixel_of(X, Y + 20);
    ASSERT_EQ(b0.y, a.y);
    for (auto [x1, y1] : {std::array<int, 2>{b0.x - 200, b0.y - 2}, std::array<int, 2>{b0.x + 2, b0.y - 200},
                          std::array<int, 2>{b0.x - 50, b0.y - 5}}) {
        m_sink.got.clear();
        drag(x1, y1, b0.x, b0.y + 3);
        EXPECT_EQ(m_sink.got, std::vector<UINT>{kElement});
        EXPECT_EQ(picked(), std::vector<int32_t>{square[1]})
            << std::abs(b0.x - x1) << " x " << std::abs(b0.y + 3 - y1);
    }
}

TEST_F(PickingTest, CadPolylinesAndTheirVertexPicks) {
    auto [X, Y] = world_of(200, 300);
    const double xs[] = {X, X + 40, X + 40}, ys[] = {Y, Y, Y + 60};
    int32_t ply = 0;
    ASSERT_EQ(MapdbCdPly_Put(&ply, 3, xs, ys, CadPlyAttr{0, 1, 1, 1, 0, 0, 0, 4}), 0);
    // Vertex picks only: the vertex under the tap, numbered from 800000001.
    MapWin_SetPicEvt(kElement, 0, 1, kPickVertices);
    const POINT v2 = pixel_of(X + 40, Y);
    tap_map(v2.x + 1, v2.y + 1);
    ASSERT_EQ(picked().size(), 1u);
    const int32_t vertex = picked()[0];
    EXPECT_EQ(vertex, 800000002);
    double VX = 0, VY = 0;
    ASSERT_EQ(MapWin_GetElmCrd(vertex, &VX, &VY), 0);
    EXPECT_EQ(VX, X + 40);
    EXPECT_EQ(VY, Y);
    MapWin_SetPicEvt(kElement, 0, 1, kPickVertices);
    EXPECT_EQ(MapWin_GetElmCrd(vertex, &VX, &VY), 0) << "an unchanged mask keeps the vertex ids";

    // The polyline by its segments; a coordinate pick snaps to its nearest vertex.
    MapWin_SetPicEvt(kElement, kCoordinate, 1, kPickCadPolylines);
    EXPECT_EQ(MapWin_GetElmCrd(vertex, &VX, &VY), -1) << "a new mask renumbers";
    const POINT mid = pixel_of(X + 30, Y);
    tap_map(mid.x, mid.y);
    EXPECT_EQ(picked(), std::vector<int32_t>{ply});
    JknPutSnap(0);
    tap_map(mid.x, mid.y);
    double SX = 0, SY = 0;
    ASSERT_EQ(MapWin_GetPicCrd(&SX, &SY), 0);
    EXPECT_EQ(SX, X + 40);
    EXPECT_EQ(SY, Y);
}

TEST_F(PickingTest, LineEndsAreNumberedBeforePolylineVerticesByMaskChangeAndByRepaint) {
    // A CAD line's first end under the tap, and a CAD polyline whose ten vertices crowd round it
    // within reach: vertex picks look at the first ten within reach only, so the line's ends
    // must come first, as the drawing enters them.
    auto [X, Y] = world_of(200, 300);
    auto [X2, Y2] = world_of(320, 300);
    int32_t cad_line = 0;
    ASSERT_EQ(MapdbCdLin_Put(&cad_line, CadLinRec{X, Y, X2, Y2, 0, 1, 1, 0, 0, 0, 4, 0}), 0);
    const int offsets[10][2] = {{-5, -5}, {-3, -5}, {3, -5}, {5, -5}, {-5, 0},
                                {5, 0},   {-5, 5},  {-3, 5}, {3, 5},  {5, 5}};
    std::vector<double> xs, ys;
    for (auto [dx, dy] : offsets) {
        auto [VX, VY] = world_of(200 + dx, 300 + dy);
        xs.push_back(VX);
        ys.push_back(VY);
    }
    int32_t ply = 0;
    ASSERT_EQ(MapdbCdPly_Put(&ply, 10, xs.data(), ys.data(), CadPlyAttr{0, 0, 1, 1, 0, 0, 0, 4}), 0);

    for (bool repaint : {false, true}) {
        if (repaint)
            ASSERT_EQ(MapWin_Drw(), 0);
        else
            MapWin_SetPicEvt(kElement, 0, 1, kPickVertices); // a new mask refills without painting
        pump();
        m_sink.got.clear();
        tap_map(200, 300);
        ASSERT_EQ(m_sink.got, std::vector<UINT>{kElement}) << (repaint ? "repainted" : "mask changed");
        EXPECT_EQ(picked(), std::vector<int32_t>{800000001}) << (repaint ? "repainted" : "mask changed");
        double VX = 0, VY = 0;
        ASSERT_EQ(MapWin_GetElmCrd(800000001, &VX, &VY), 0);
        EXPECT_EQ(VX, X);
        EXPECT_EQ(VY, Y);
        ASSERT_EQ(MapWin_GetElmCrd(800000002, &VX, &VY), 0);
        EXPECT_EQ(VX, X2);
        EXPECT_EQ(VY, Y2);
        ASSERT_EQ(MapWin_GetElmCrd(800000003, &VX, &VY), 0) << "the polyline's first vertex";
        EXPECT_EQ(VX, xs[0]);
        EXPECT_EQ(VY, ys[0]);
    }
}

// A CAD line or polyline stored while picking is armed is drawn at once and entered as the mask
// says: vertex picks alone make its ends and vertices pickable, never its segments.
TEST_F(PickingTest, AnElementDrawnOnItsOwnEntersOnlyWhatTheMaskAsks) {
    auto [X, Y] = world_of(150, 300);
    const double xs[] = {X + 60, X + 60, X + 120}, ys[] = {Y, Y + 80, Y + 80};
    struct Case {
        int32_t mask;
        bool segments;
    };
    for (Case c :
         {Case{kPickVertices, false}, Case{kPickVertices | kPickCadLines | kPickCadPolylines, true}}) {
        SCOPED_TRACE(c.mask);
        MapWin_SetPicEvt(kElement, 0, 1, c.mask);
        int32_t cad_line = 0, ply = 0;
        ASSERT_EQ(MapdbCdLin_Put(&cad_line, CadLinRec{X, Y, X, Y + 80, 0, 1, 1, 0, 0, 0, 4, 0}), 0);
        ASSERT_EQ(MapdbCdPly_Put(&ply, 3, xs, ys, CadPlyAttr{0, 0, 1, 1, 0, 0, 0, 4}), 0);
        pump();
        for (auto [TX, TY, owner] : {std::tuple{X, Y + 40, cad_line}, std::tuple{X + 60, Y + 40, ply}}) {
            const POINT mid = pixel_of(TX, TY);
            m_sink.got.clear();
            tap_map(mid.x, mid.y);
            if (c.segments) {
                EXPECT_EQ(picked(), std::vector<int32_t>{owner});
            } else {
                EXPECT_TRUE(m_sink.got.empty()) << "nothing but vertices is pickable";
                EXPECT_TRUE(picked().empty());
            }
        }
        const POINT end = pixel_of(X, Y + 80);
        m_sink.got.clear();
        tap_map(end.x, end.y);
        ASSERT_EQ(picked().size(), 1u);
        double VX = 0, VY = 0;
        if (c.segments)
            EXPECT_EQ(picked()[0], cad_line) << "an element before any vertex";
        else
            ASSERT_EQ(MapWin_GetElmCrd(picked()[0], &VX, &VY), 0);
        if (!c.segments) {
            EXPECT_EQ(VX, X);
            EXPECT_EQ(VY, Y + 80);
        }
        ASSERT_EQ(MapdbCdLin_Del(cad_line), 0);
        ASSERT_EQ(MapdbCdPly_Del(ply), 0);
    }
}

// A loaded map is what a tap finds at once: nothing of the map it replaced answers, even before
// the host redraws.
TEST_F(PickingTest, ALoadedMapIsPickedAsLoaded) {
    MapWin_SetPicEvt(kElement, 0, 1, kPickPoints);
    auto [BX, BY] = world_of(300, 150);
    auto [AX, AY] = world_of(150, 400);
    const int32_t p = put_point(40, BX, BY);
    ASSERT_EQ(MapWin_SavDat(u"\\moved.map"), 0);
    int32_t id = p;
    ASSERT_EQ(MapdbPnt_Put(&id, testing::fixture_point(40, AX, AY, 15, 0)), 0);
    ASSERT_EQ(MapWin_LodDat(u"\\moved.map"), 0);
    pump();
    tap_map(150, 400);
    EXPECT_TRUE(m_sink.got.empty()) << "the point is no longer there";
    EXPECT_TRUE(picked().empty());
    tap_map(300, 150);
    EXPECT_EQ(picked(), std::vector<int32_t>{p});
}

TEST_F(PickingTest, PickJoinsSelectionOnceAndGettersAnswerOutside) {
    MapWin_SetPicEvt(kElement, 0, 1, kPickPoints);
    const int32_t p = put_point(30, 0, 0), q = put_point(31, 50, 50);
    const int32_t first[] = {q};
    ASSERT_EQ(MapWin_SetSelId(1, first), 0);
    const POINT at = pixel_of(50, 50);
    tap_map(at.x, at.y);
    ASSERT_EQ(picked(), std::vector<int32_t>{q});
    MapWin_SetSelPicId(1);
    EXPECT_EQ(wnd().selection, std::vector<int32_t>{q}) << "never selected twice";
    const POINT at2 = pixel_of(0, 0);
    tap_map(at2.x, at2.y);
    MapWin_SetSelPicId(0);
    EXPECT_EQ(wnd().selection, std::vector<int32_t>{p});

    int32_t id = 0;
    EXPECT_EQ(MapWin_GetPicIdxId(-1, &id), -1);
    EXPECT_EQ(MapWin_GetPicIdxId(1, &id), -1);
    EXPECT_EQ(MapWin_GetPicIdxId(0, &id), 0);
    EXPECT_EQ(id, p);
    double X = 1, Y = 1;
    EXPECT_EQ(MapWin_GetElmCrd(800000001, &X, &Y), -1);
    EXPECT_EQ(X, 0.0);
    EXPECT_EQ(Y, 0.0);
    // "Pic.wav" plays synchronously from the device's root; without it the call says so.
    EXPECT_EQ(MapWin_PicWav(), 0);
    {
        std::ofstream wav(root() / "Pic.wav", std::ios::binary);
        const char header[] = "RIFF\x24\0\0\0WAVEfmt ";
        wav.write(header, sizeof header - 1);
    }
    olza::sound_log_clear();
    EXPECT_NE(MapWin_PicWav(), 0);
    auto log = olza::sound_log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, olza::SoundEvent::Kind::Wave);
    EXPECT_EQ(log[0].flag, 1) << "synchronous";
    double m = 0;
    EXPECT_EQ(MapWin_GetDblLen(10, &m), 0);
    EXPECT_DOUBLE_EQ(m, 10 / view().scale);
}

} // namespace
} // namespace geopane
