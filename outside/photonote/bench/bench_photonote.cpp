// Budgets (release build): an undo of the last of 500 strokes on a 640 x 480 picture under 16 ms
// (one frame; it replays the 49 strokes above the undo floor onto the picture of those below);
// a pencil segment drawn onto the view under 1 ms.

#include "outside/photonote/memo_document.h"
#include "outside/photonote/photonote.h"

#include "platform/gdi/objects.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

using olza::photonote::Document;
using olza::photonote::Stroke;

constexpr int kW = 640;
constexpr int kH = 480;

std::optional<Document> make_document() {
    BITMAPINFO info{};
    // The negative height makes the rows top-down. A row is 640 * 3 = 1920 bytes, already a
    // multiple of 4, so there is no padding and the fill below can treat the bits as one flat
    // array.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kW, -kH, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    olza::GdiObject<HBITMAP> back(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!back)
        return std::nullopt;
    auto* p = static_cast<uint8_t*>(bits);
    for (int i = 0; i < kW * kH * 3; ++i)
        p[i] = static_cast<uint8_t>((i * 7) % 251);
    return Document::make(back);
}

// Pencil strokes of 12 points wandering over the picture, widths 1 to 8.
Stroke stroke(uint32_t& seed, int n) {
    // A linear congruential step on the caller's seed: the strokes are the same in every run, and
    // the shift drops the low 8 bits, which vary least.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    Stroke s;
    s.tool = olza::photonote::kPencil;
    s.colour = RGB(255, 0, 0);
    s.width = 1 + n % 8;
    POINT p{static_cast<int>(next() % kW), static_cast<int>(next() % kH)};
    for (int i = 0; i < 12; ++i) {
        s.points.push_back(p);
        // Each step moves the point by -30 to 30 pixels, and the clamp keeps it inside the
        // picture.
        p.x = std::clamp(p.x + static_cast<int>(next() % 61) - 30, 0, kW - 1);
        p.y = std::clamp(p.y + static_cast<int>(next() % 61) - 30, 0, kH - 1);
    }
    return s;
}

void BM_UndoOfTheLastOf500Strokes(benchmark::State& state) {
    auto doc = make_document();
    if (!doc) {
        state.SkipWithError("no picture");
        return;
    }
    uint32_t seed = 1;
    for (int i = 0; i < 500; ++i)
        doc->add(stroke(seed, i));
    for (auto _ : state) {
        // Only the undo is timed. The redo puts the 500th stroke back with the clock stopped, so
        // that each pass undoes the same one.
        doc->undo();
        state.PauseTiming();
        doc->redo();
        state.ResumeTiming();
    }
    olza::bench::memcpy_ratio(state);
    // The last redo leaves all 500 strokes shown with the undo floor at 450, so exactly 50 undos
    // must remain.
    if (doc->undo_count() != 50)
        state.SkipWithError("the history is not what was drawn");
}
BENCHMARK(BM_UndoOfTheLastOf500Strokes)->Unit(benchmark::kMillisecond);

void BM_PencilSegment(benchmark::State& state) {
    auto doc = make_document();
    if (!doc) {
        state.SkipWithError("no picture");
        return;
    }
    Stroke pending;
    pending.tool = olza::photonote::kPencil;
    pending.colour = RGB(255, 0, 0);
    pending.width = static_cast<int>(state.range(0));
    int i = 0;
    for (auto _ : state) {
        // Starts run over x 20 to 619 and y 20 to 459, so the furthest end is (631, 468), still
        // inside 640 x 480.
        const POINT from{20 + i % 600, 20 + (i * 7) % 440}, to{from.x + 12, from.y + 9};
        // This draws on the view and adds no step, so the history does not grow with the number of
        // passes.
        doc->extend_pending(pending, from, to);
        ++i;
    }
    olza::bench::memcpy_ratio(state);
}
BENCHMARK(BM_PencilSegment)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace
