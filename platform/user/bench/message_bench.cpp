// Posting and dispatching messages on one thread; the goal is well over a million a second.

#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <benchmark/benchmark.h>

namespace {

long g_handled = 0;

LRESULT counting_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_USER) {
        g_handled += static_cast<long>(wparam);
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

HWND bench_window() {
    static HWND h = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = counting_proc;
        wc.lpszClassName = u"BenchWindow";
        RegisterClass(&wc);
        return CreateWindowEx(0, u"BenchWindow", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr);
    }();
    return h;
}

// Posts a batch, then takes and dispatches it: one item is one message posted and dispatched.
void BM_PostAndDispatch(benchmark::State& state) {
    HWND h = bench_window();
    if (h == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    const auto batch = static_cast<int>(state.range(0));
    MSG m;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            PostMessage(h, WM_USER, 1, 0);
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
    }
    state.SetItemsProcessed(state.iterations() * batch);
    benchmark::DoNotOptimize(g_handled);
}
BENCHMARK(BM_PostAndDispatch)->Arg(1)->Arg(64)->Arg(1024);

// The usual loop shape: one post, one GetMessage, one dispatch.
void BM_PostGetDispatch(benchmark::State& state) {
    HWND h = bench_window();
    if (h == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    MSG m;
    for (auto _ : state) {
        PostMessage(h, WM_USER, 1, 0);
        GetMessage(&m, nullptr, 0, 0);
        DispatchMessage(&m);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostGetDispatch);

// Same-thread SendMessage, for comparison.
void BM_SendSameThread(benchmark::State& state) {
    HWND h = bench_window();
    if (h == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state)
        SendMessage(h, WM_USER, 1, 0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendSameThread);

} // namespace
