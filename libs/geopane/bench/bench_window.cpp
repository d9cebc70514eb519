// Budgets (release build, 480 x 640, device root on tmpfs): a full redraw of the whole map
// fitted to all under 16 ms; the same map zoomed in to about 500 labelled points under 16 ms;
// a point put that redraws its four lines under 1 ms; a refill of the pick index for a new
// mask under 16 ms. The map: 25,000 points, 15,000 lines, 5,000 polylines of four segments
// and 5,000 CAD lines.

#include "libs/geopane/geopane.h"
#include "libs/geopane/store/redraw.h"
#include "libs/geopane/window/painter.h"

#include "platform/files/object_store.h"
#include "platform/gdi/tests/dib_canvas.h"
#include "platform/testkit/device_test.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace geopane;
using olza::testkit::TempDevice;

constexpr int kSide = 158; // 158 x 158 > 25,000 points, 10 m apart

std::unique_ptr<TempDevice> tmpfs_device() {
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    return std::make_unique<TempDevice>(olza::testkit::DeviceOptions{.manual_clock = false});
}

// The image side of the window: what the store erases and draws goes into the canvas.
struct ImageTarget : MapRedraw {
    Painter* painter = nullptr;
    PointIndex* points = nullptr;
    HDC dc = nullptr;
    int64_t drawn = 0; // elements drawn, to see that a put redraws what it should
    void erase(int32_t id) override { painter->draw_element(dc, id, true, false); }
    void draw(int32_t id) override {
        ++drawn;
        painter->draw_element(dc, id, false, false);
    }
    void draw_segment(int32_t, int32_t, const MapPlyAttr&) override {}
    void draw_figure_piece(const GenHeadRec&, int32_t, int32_t) override {}
    void point_changed(int32_t id) override {
        MapPntRec rec;
        if (MapdbPnt_Get(id, &rec) == 0)
            points->put(id, rec);
    }
    void point_removed(int32_t id) override { points->remove(id); }
};

struct BigMap {
    std::unique_ptr<TempDevice> device = tmpfs_device();
    MapView view;
    PointIndex points{view};
    PickIndex picks;
    Painter painter{view, points, picks};
    olza::test::DibCanvas canvas{480, 640};
    ImageTarget target;
    std::vector<int32_t> ids;
    int32_t centre_point = 0;
    const char* fault = nullptr;

    BigMap() {
        Mapdb_Opn(1);
        set_immediate_redraw(false);
        {
            olza::ObjectStoreTransaction bulk;
            for (int n = 0; n < 25000; ++n) {
                MapPntRec p{};
                p.number = n + 1;
                p.name[0] = u'P';
                p.x = (n / kSide) * 10.0;
                p.y = (n % kSide) * 10.0;
                p.mark = 1 + n % 15;
                p.colour = n % 13;
                int32_t id = -1;
                MapdbPnt_Put(&id, p);
                ids.push_back(id);
            }
            // Lines east and north of each point until 15,000.
            int lines = 0;
            for (int n = 0; n + kSide < 25000 && lines < 15000; ++n) {
                int32_t id = -1;
                int32_t other =
                    (n % kSide + 1 < kSide && lines % 2 == 0) ? ids[size_t(n + 1)] : ids[size_t(n + kSide)];
                MapdbLin_Put(&id, ids[size_t(n)], other, 0, 1 + lines % 3, 1, 6, 3, 1, lines % 13);
                ++lines;
            }
            for (int k = 0; k < 5000; ++k) {
                int n = (k * 5) % (25000 - 4 * kSide);
                int32_t v[5] = {ids[size_t(n)], ids[size_t(n + kSide)], ids[size_t(n + kSide + 1)],
                                ids[size_t(n + 2 * kSide + 1)], ids[size_t(n + 3 * kSide)]};
                int32_t id = -1;
                MapdbPly_PutAll(&id, 5, v, 0, 1, 1, 0, 0, 0, 9);
            }
            // 5,000 CAD lines across the grid.
            for (int k = 0; k < 5000; ++k) {
                const double x = (k % 150) * 10.5, y = (k / 150) * 47.0;
                int32_t id = -1;
                MapdbCdLin_Put(&id, CadLinRec{x, y, x + 12.0, y + 7.0, 0, 1 + k % 3, 1, 6, 3, 1, k % 13, 0});
            }
            bulk.commit();
        }
        set_immediate_redraw(true);
        view.set_margins(0, 0);
        view.set_screen_size(480, 640);
        points.build_from_store();
        target.painter = &painter;
        target.points = &points;
        target.dc = canvas.dc();
        // A point in the middle with four lines of its own.
        auto add = [](double x, double y, int32_t number) {
            MapPntRec p{};
            p.number = number;
            p.x = x;
            p.y = y;
            p.mark = 2;
            int32_t id = -1;
            MapdbPnt_Put(&id, p);
            return id;
        };
        set_immediate_redraw(false);
        centre_point = add(805, 805, 90000);
        const double around[4][2] = {{815, 805}, {795, 805}, {805, 815}, {805, 795}};
        for (int i = 0; i < 4; ++i) {
            int32_t id = -1;
            MapdbLin_Put(&id, centre_point, add(around[i][0], around[i][1], 90001 + i), 0, 1, 1, 0, 0, 0, 2);
        }
        set_immediate_redraw(true);
        points.build_from_store();
        // The map the budgets name, or the benchmarks say why not.
        int32_t n[4] = {};
        MapdbPnt_GetCnt(&n[0]);
        MapdbLin_GetCnt(&n[1]);
        MapdbPly_GetCnt(&n[2]);
        MapdbCdLin_GetCnt(&n[3]);
        if (n[0] != 25005 || n[1] != 15004 || n[2] != 5000 || n[3] != 5000 ||
            points.entries().size() != 25005)
            fault = "the map is not 25,000 points, 15,000 lines, 5,000 polylines and 5,000 CAD lines";
    }
    // Points drawn inside the image at the last pass.
    size_t points_on_screen() const {
        size_t n = 0;
        for (const PointEntry& p : points.entries())
            n += p.outcode == 0;
        return n;
    }
    ~BigMap() {
        set_map_redraw(nullptr);
        Mapdb_Cls();
    }
    void fit() {
        double a, b, c, d;
        painter.data_extent(a, b, c, d);
        view.fit_to_rect(d - b, c - a, (a + c) / 2, (b + d) / 2);
    }
};

BigMap& big_map() {
    static BigMap* map = new BigMap;
    return *map;
}

void BM_FullRedrawFittedToAll(benchmark::State& state) {
    BigMap& m = big_map();
    if (m.fault)
        return state.SkipWithError(m.fault);
    m.fit();
    m.view.no_culling = 1;
    for (auto _ : state)
        m.painter.draw_all(m.canvas.dc());
    m.view.no_culling = 0;
    if (m.points_on_screen() != 25005)
        state.SkipWithError("the fit does not show every point");
}
BENCHMARK(BM_FullRedrawFittedToAll)->Unit(benchmark::kMillisecond);

void BM_RedrawZoomedToLabelledPoints(benchmark::State& state) {
    BigMap& m = big_map();
    MapDisplaySettings s;
    s.label_kind = 0;
    m.painter.set_settings(s);
    // 480 x 640 px over about 22 x 22 points: some 500 points, 10 m = 22 px, labels on.
    m.view.scale = 2.2;
    m.view.set_centre(800, 800);
    if (m.fault)
        return state.SkipWithError(m.fault);
    for (auto _ : state)
        m.painter.draw_all(m.canvas.dc());
    m.painter.set_settings(MapDisplaySettings{});
    const size_t shown = m.points_on_screen();
    state.counters["points_shown"] = double(shown);
    if (shown < 400 || shown > 700 || m.view.pixels_from_metres(10.0) <= 20)
        state.SkipWithError("not some 500 points with their labels");
}
BENCHMARK(BM_RedrawZoomedToLabelledPoints)->Unit(benchmark::kMillisecond);

void BM_PointPutRedrawsItsLines(benchmark::State& state) {
    BigMap& m = big_map();
    m.view.scale = 2.2;
    m.view.set_centre(800, 800);
    m.painter.draw_all(m.canvas.dc());
    set_map_redraw(&m.target);
    MapPntRec p;
    MapdbPnt_Get(m.centre_point, &p);
    m.target.drawn = 0;
    int64_t puts = 0;
    for (auto _ : state) {
        p.x += 0.01;
        int32_t id = m.centre_point;
        MapdbPnt_Put(&id, p);
        ++puts;
    }
    set_map_redraw(nullptr);
    // The point and its four lines, each put.
    if (m.fault || m.target.drawn != 5 * puts)
        state.SkipWithError("a put did not redraw the point and its four lines");
}
BENCHMARK(BM_PointPutRedrawsItsLines)->Unit(benchmark::kMicrosecond);

void BM_MaskRefill(benchmark::State& state) {
    BigMap& m = big_map();
    m.fit();
    m.painter.draw_all(m.canvas.dc());
    int k = 0;
    for (auto _ : state)
        m.painter.refill_picks(m.canvas.dc(), (k++ % 2) ? 0x007 : 0x107);
    m.painter.refill_picks(m.canvas.dc(), 0x107);
    if (m.fault || m.picks.list(L0Points).size() != 25005 || m.picks.list(L1Lines).empty() ||
        m.picks.list(L2PolySegs).empty())
        state.SkipWithError("the refill did not enter the points, lines and polylines");
}
BENCHMARK(BM_MaskRefill)->Unit(benchmark::kMillisecond);

} // namespace
