// Goals: a route of 80 IPs with clothoids (about 330 main points, each registered and stored)
// calculated within 100 ms; ElementLength of a point on a clothoid under 20 µs; a station
// conversion under 1 µs. The store works on a temporary device root, calling as on the device.

#include "programs/routecalc/route_calc.h"
#include "programs/routecalc/route_state.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include "bench/support/proj_conversion.h"
#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using olza::routecalc::RouteState;
using olza::testkit::TempDevice;

constexpr int kIps = 80;

bool Register(int no, double x, double y) {
    const int record = JZaAppendNoName(no, u"");
    return record >= 0 && JZaPutXY(record, x, y) == 0;
}

// BP, 80 IPs zigzagging 800 m apart with A 60 R 150 A 80, and EP.
bool BuildRoute(RouteState& route) {
    if (!Register(1, 0, 0) || !Register(2, 800.0 * (kIps + 1), 0))
        return false;
    route.Load(101, u"路線計算", 0);
    if (route.SaveHeader(0, 20) != 0 || route.SaveStartXy(0, 1, 2, 1001) != 0)
        return false;
    for (int k = 0; k < kIps; ++k) {
        if (!Register(10 + k, 800.0 * (k + 1), (k % 2) * 400.0))
            return false;
        olza::records::IpRecord ip{};
        ip.ipNo = 10 + k;
        ip.a1 = 60;
        ip.radius = 150;
        ip.a2 = 80;
        if (route.PutIp(k, &ip) != 0)
            return false;
    }
    return true;
}

void BM_CalcIpXy80Ips(benchmark::State& state) {
    TempDevice device;
    JKJknInit();
    if (JZaInit() != 0 || JDbInit() != 0) {
        state.SkipWithError("the store did not open");
        return;
    }
    RouteState route;
    if (!BuildRoute(route) || olza::routecalc::CalcIpXy(route) != 0 || route.MainPointCount() < 320) {
        state.SkipWithError("the route did not calculate");
        route.Free();
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(olza::routecalc::CalcIpXy(route));
    olza::bench::read_ratio(state, olza::device_root());
    state.counters["main points"] = route.MainPointCount();
    route.Free();
}
BENCHMARK(BM_CalcIpXy80Ips)->Unit(benchmark::kMillisecond);

void BM_ElementLengthOnAClothoid(benchmark::State& state) {
    TempDevice device;
    Cal_Server server;
    // The end of A 60 from R 300 to R 120 (L 18) laid from (1000, 2000) in direction 0.7.
    Kata_Server kata(&server);
    double x = 0, y = 0, dir = 0, add = 0;
    int status = 0;
    kata.CompCrs(1000, 2000, 300, 60, 120, 0.7, 0, x, y, dir, add, status, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(server.ElementLength(1000, 2000, x, y, 3, 300, 60, 120));
    olza::bench::proj_ratio(state);
}
BENCHMARK(BM_ElementLengthOnAClothoid)->Unit(benchmark::kMicrosecond);

void BM_StationConversion(benchmark::State& state) {
    TempDevice device;
    Cal_Server server;
    server.SetPitch(20);
    double add = -19999.9;
    int32_t station = 0;
    double plus = 0;
    for (auto _ : state) {
        server.AddDistToStationOp(add, &station, &plus);
        benchmark::DoNotOptimize(plus);
        add += 0.37;
    }
    olza::bench::proj_ratio(state);
}
BENCHMARK(BM_StationConversion)->Unit(benchmark::kNanosecond);

} // namespace
