// Goal (release): the calculation conditions opened and confirmed within 16 ms, one frame: the
// screen's creation with its ten rows read from 20 stored values and laid out, then OK writing
// them back.

#include "utilities/setupedit/condition_screens.h"
#include "utilities/setupedit/setupedit_resource.h"

#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/testkit/device_test.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using olza::setupedit::CalcCondScreen;

// One fresh device for the run, with the shared conditions at their defaults but two.
bool Ready() {
    static std::unique_ptr<olza::testkit::TempDevice> device;
    if (!device) {
        if (std::filesystem::is_directory("/dev/shm"))
            ::setenv("TMPDIR", "/dev/shm", 1);
        device = std::make_unique<olza::testkit::TempDevice>();
        std::atexit([] { device.reset(); });
        JKJknInit();
        SetIntJkn(u"MenKeta", 9);
        SetIntJkn(u"HabaHoho", 3);
    }
    return GetIntJkn(u"ZhyKeta") == 3 && GetIntJkn(u"MenKeta") == 9;
}

void BM_CalcOpenAndConfirm(benchmark::State& state) {
    if (!Ready()) {
        state.SkipWithError("the shared conditions were not stored");
        return;
    }
    for (auto _ : state) {
        CalcCondScreen screen;
        if (!screen.Create(IDD_CALC_COND, nullptr) || screen.top() != 0) {
            state.SkipWithError("the screen did not open");
            return;
        }
        screen.SendMessage(WM_COMMAND, IDOK, 0);
        screen.DestroyWindow();
    }
    olza::bench::memcpy_ratio(state);
    // What OK wrote is what was stored: the screen really read and wrote the rows.
    if (GetIntJkn(u"MenKeta") != 9 || GetIntJkn(u"HabaHoho") != 3 || GetIntJkn(u"SinKeta") != 0)
        state.SkipWithError("the values did not come back as stored");
}
BENCHMARK(BM_CalcOpenAndConfirm)->Unit(benchmark::kMillisecond);

} // namespace
