#pragma once
// The benchmarks' fixture: a fresh device on tmpfs whose safety log holds `records` plane records
// (a station every hundredth, then sightings of both kinds over the six face codes), opened again
// as the recovery program opens it. nullptr after SkipWithError.

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/testkit/device_test.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>

namespace olza::restorer::bench {

inline std::unique_ptr<testkit::TempDevice> PlaneLogDevice(benchmark::State& state, int records) {
    if (std::filesystem::is_directory("/dev/shm"))
        setenv("TMPDIR", "/dev/shm", 1);
    auto device = std::make_unique<testkit::TempDevice>();
    JKJknInit();
    JZaInit();
    JDbInit();
    VigilancyStt(nullptr, 31, u"平面観測", 0);
    std::array<uint8_t, 96> r{};
    for (int i = 0; i < records; ++i) {
        const int32_t kind = i % 100 == 0 ? 2 : 3 + i % 2;
        std::memcpy(r.data(), &kind, 4);
        const int32_t point = i / 100 + 1;
        std::memcpy(r.data() + 16, &point, 4);
        r[5] = static_cast<uint8_t>(i % 6);
        if (VigilancyWrite(31, r.data(), 96) != 0) {
            state.SkipWithError("the log refused a record");
            return nullptr;
        }
    }
    VigilancyEnd();
    VigilancyStt(nullptr, 37, u"平面データ復旧", 0);
    return device;
}

} // namespace olza::restorer::bench
