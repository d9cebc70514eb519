// Painting a 480 x 640 screen the way a form does: about 40 control-sized frames and labels;
// and showing such a screen painted off screen. Each figure also as a ratio to a bare memcpy of the
// screen's bytes timed in the same run ("x_memcpy").

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"

#include "bench/support/memcpy_reference.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 640;
constexpr int kControls = 40;

RECT control_rect(int i) {
    const int column = i % 2, row = i / 2;
    const int left = 8 + column * 236, top = 8 + row * 31;
    return RECT{left, top, left + 228, top + 27};
}

struct Screen {
    std::shared_ptr<olza::Surface> surface = olza::Surface::create(kWidth, kHeight);
    olza::UniqueDc dc{olza::create_surface_dc(surface, POINT{0, 0}, RECT{0, 0, kWidth, kHeight})};
    olza::GdiObject<HFONT> font;
    olza::GdiObject<HBRUSH> face{CreateSolidBrush(RGB(230, 255, 230))};
    Screen() {
        LOGFONTW lf{};
        lf.lfHeight = -12;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        std::u16string_view name = u"ＭＳ ゴシック";
        name.copy(lf.lfFaceName, name.size());
        font.reset(CreateFontIndirect(&lf));
        SelectObject(dc, font.get());
    }
    bool ready() const { return surface && dc.get() && font && face; }
    void fill() {
        RECT all{0, 0, kWidth, kHeight};
        FillRect(dc, &all, face);
        for (int i = 0; i < kControls; ++i) {
            RECT r = control_rect(i);
            FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
        }
    }
    void labels() {
        SetBkMode(dc, TRANSPARENT);
        for (int i = 0; i < kControls; ++i) {
            RECT r = control_rect(i);
            const std::u16string text =
                i % 2 ? u"器械高  1.500 m" : u"測点名 No." + std::u16string(1, u'0' + i % 10);
            DrawText(dc, text.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        }
    }
};

void BM_FillControls(benchmark::State& state) {
    Screen s;
    if (!s.ready()) {
        state.SkipWithError("no screen to paint");
        return;
    }
    for (auto _ : state)
        s.fill();
    olza::bench::MemcpyReference memcpy;
    olza::bench::report_ratio(state, memcpy);
}
BENCHMARK(BM_FillControls)->Unit(benchmark::kMicrosecond);

void BM_Labels(benchmark::State& state) {
    Screen s;
    if (!s.ready()) {
        state.SkipWithError("no screen to paint");
        return;
    }
    s.fill();
    for (auto _ : state)
        s.labels();
    olza::bench::MemcpyReference memcpy;
    olza::bench::report_ratio(state, memcpy);
}
BENCHMARK(BM_Labels)->Unit(benchmark::kMicrosecond);

void BM_FullScreen(benchmark::State& state) {
    Screen s;
    if (!s.ready()) {
        state.SkipWithError("no screen to paint");
        return;
    }
    for (auto _ : state) {
        s.fill();
        s.labels();
    }
    olza::bench::MemcpyReference memcpy;
    olza::bench::report_ratio(state, memcpy);
}
BENCHMARK(BM_FullScreen)->Unit(benchmark::kMicrosecond);

// A whole 32-bit screen copied 1:1 (a page painted off screen, then shown).
void BM_ScreenCopy(benchmark::State& state) {
    Screen s;
    olza::UniqueDc page{CreateCompatibleDC(s.dc)};
    olza::GdiObject<HBITMAP> bitmap{CreateCompatibleBitmap(s.dc, kWidth, kHeight)};
    if (!s.ready() || !page.get() || !bitmap) {
        state.SkipWithError("no page to copy");
        return;
    }
    HGDIOBJ old = SelectObject(page, bitmap.get());
    s.fill();
    BitBlt(page, 0, 0, kWidth, kHeight, s.dc, 0, 0, SRCCOPY);
    for (auto _ : state)
        BitBlt(s.dc, 0, 0, kWidth, kHeight, page, 0, 0, SRCCOPY);
    if (s.surface->pixel(kWidth / 2, 2) != olza::pixel_from_colorref(RGB(230, 255, 230)))
        state.SkipWithError("the copy did not arrive");
    SelectObject(page, old);
    olza::bench::MemcpyReference memcpy;
    olza::bench::report_ratio(state, memcpy);
}
BENCHMARK(BM_ScreenCopy)->Unit(benchmark::kMicrosecond);

// What the memory allows: a bare memcpy of the same 1.2 MB between two buffers, the floor under
// BM_ScreenCopy (which also clears each pixel's unused byte). Its own ratio to the reference is
// about 1: a check of the reference's arithmetic.
void BM_MemcpyReference(benchmark::State& state) {
    std::vector<uint32_t> from(static_cast<size_t>(kWidth) * kHeight, 0x00E6FFE6u), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    if (to[kWidth / 2] != from[kWidth / 2])
        state.SkipWithError("the copy did not arrive");
    olza::bench::MemcpyReference memcpy;
    olza::bench::report_ratio(state, memcpy);
}
BENCHMARK(BM_MemcpyReference)->Unit(benchmark::kMicrosecond);

} // namespace
