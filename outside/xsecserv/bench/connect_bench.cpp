// Goal (release, device folders on tmpfs): the connection of a work record of 100 set-ups ×
// 300 points, read from the store and reduced, within 30 ms (argument 0); argument 1 measures
// the reduction alone, the rest being the store's reads.

#include "outside/xsecserv/connect.h"
#include "outside/xsecserv/xsecserv.h"

#include "outside/xsecserv/tests/work_builder.h"

#include "libs/pointstore/pointstore.h"
#include "platform/testkit/device_test.h"

#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace xsecserv::testing;

void BM_ConnectWholeWorkRecord(benchmark::State& state) {
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    auto device = std::make_unique<olza::testkit::TempDevice>();
    if (JDbInit() != 0) {
        state.SkipWithError("the store did not open");
        return;
    }
    WorkBuilder w;
    bool ok = w.number() != 0 && w.Add(Known(u"CL", 0, 0.0, 10.0, 10.0));
    // Each set-up a level on the turning point the one before left at its end.
    for (int s = 0; ok && s < kXsecMaxSetups; ++s) {
        ok = w.Add(Instrument(s == 0 ? kXsecTsDirect : kXsecLevelSetup, s == 0 ? u"CL" : u"TP", 1.5));
        for (int i = 1; ok && i <= kXsecMaxPoints; ++i) {
            XsecObsRecord o = s == 0 ? Ts(i % 2, 1.5, 90.0, 89.5959, 0.1 * i) : Level(i % 2, 1.45, 0.1 * i);
            o = WithMemo(o, u"HB1.5W0.3");
            if (i % 3 == 0)
                o = Auxiliary(o);
            ok = w.Add(i == kXsecMaxPoints ? AsTp(o, u"TP") : o);
        }
    }
    if (!ok) {
        state.SkipWithError("the work record could not be built");
        return;
    }
    if (state.range(0) == 1) { // the reduction alone, the work record read once
        xsecserv::WorkRecord work;
        xsecserv::ReadWorkRecord(w.number(), &work);
        for (auto _ : state)
            benchmark::DoNotOptimize(xsecserv::Connect(work, -1));
        olza::bench::read_ratio(state, olza::device_root());
        return;
    }
    for (auto _ : state) {
        const int n = OsrvKsncal(w.number());
        XsecConnPoint r;
        int delivered = 0;
        for (int section : {0, 1})
            for (int rc = OsrvKsnfindfirst(section, &r); rc == 0; rc = OsrvKsnfindnext(&r))
                ++delivered;
        if (n != 500 || delivered != 500)
            state.SkipWithError("not the points expected");
        benchmark::DoNotOptimize(r);
    }
    olza::bench::read_ratio(state, olza::device_root());
}
BENCHMARK(BM_ConnectWholeWorkRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
