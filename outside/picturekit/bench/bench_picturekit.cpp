// Budget (release build): a 2000 x 2000 JPEG loads under 80 ms.

#include "outside/picturekit/picturekit.h"
#include "outside/picturekit/tests/jpeg_maker.h"

#include "platform/gdi/objects.h"
#include "platform/testkit/device_test.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

// A photograph-like picture: smooth shading with some detail, quality 90.
std::string photo(int side) {
    return picturekit_testing::make_jpeg(side, side, 90, [side](int x, int y) {
        // The sine term stays within 28 to 228 and the remainder adds at most 16, so red peaks at
        // 244 and never wraps around in the byte.
        return std::array<uint8_t, 3>{static_cast<uint8_t>(128 + 100 * std::sin(x * 0.01) + (x * y) % 17),
                                      static_cast<uint8_t>(y * 255 / side),
                                      static_cast<uint8_t>((x + y) % 256)};
    });
}

void BM_LoadJpegOf2000By2000(benchmark::State& state) {
    // Set before the TempDevice is made, so that a temporary directory taken from TMPDIR lies in
    // memory and disk speed stays out of the timing.
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    olza::testkit::TempDevice device;
    std::string bytes = photo(2000);
    // The unnamed stream closes at the end of this statement, so the whole file is written before
    // the first load.
    std::ofstream(device.root() / "photo.jpg", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    for (auto _ : state) {
        HBITMAP b = PictureLoad(u"\\photo.jpg");
        if (!b) {
            state.SkipWithError("not loaded");
            break;
        }
        // Deleting is left out of the timing but has to happen in each pass, as every bitmap holds
        // 2000 * 6000 bytes, about 12 MB.
        state.PauseTiming();
        DeleteObject(b);
        state.ResumeTiming();
    }
    olza::bench::memcpy_ratio(state);
}
BENCHMARK(BM_LoadJpegOf2000By2000)->Unit(benchmark::kMillisecond);

} // namespace
