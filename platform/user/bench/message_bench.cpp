// Posting and dispatching messages on one thread; the goal is well over a million a second.

#include "platform/user/queue.h"
#include "platform/user/window.h"

#include "bench/support/proj_conversion.h"

#include <benchmark/benchmark.h>

namespace {

// Sum of the wparam values of handled WM_USER messages. It is never reset, so each benchmark
// remembers the value at its start and checks the difference.
long g_handled = 0;

// Adds wparam rather than 1; since the benchmarks pass 1, the sum equals the number of messages
// handled.
LRESULT counting_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_USER) {
        g_handled += static_cast<long>(wparam);
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// The static is set on the first call and the benchmarks share that window. A failed creation is
// remembered as null too and not tried again, so each benchmark checks the handle and skips.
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
    const long before = g_handled;
    long posted = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            posted += PostMessage(h, WM_USER, 1, 0) ? 1 : 0;
        // Emptying the queue inside the iteration keeps messages from piling up: with a batch of
        // 64, each pass posts 64 and dispatches the same 64.
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
    }
    olza::bench::proj_ratio(state);
    // Two checks in one: each post succeeded, and the handler saw as many messages as were posted.
    // With a batch of 64 and 1000 iterations, both must come to 64000.
    if (posted != static_cast<long>(state.iterations()) * batch || g_handled - before != posted)
        state.SkipWithError("a posted message was lost or not handled");
    state.SetItemsProcessed(state.iterations() * batch);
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
    const long before = g_handled;
    for (auto _ : state) {
        PostMessage(h, WM_USER, 1, 0);
        // GetMessage waits while the queue is empty, so the post has to come first.
        GetMessage(&m, nullptr, 0, 0);
        DispatchMessage(&m);
    }
    olza::bench::proj_ratio(state);
    if (g_handled - before != static_cast<long>(state.iterations()))
        state.SkipWithError("a posted message was not handled");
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
    // No message loop is needed here: on the same thread the window procedure has run, and
    // g_handled has grown, by the time SendMessage returns.
    const long before = g_handled;
    for (auto _ : state)
        SendMessage(h, WM_USER, 1, 0);
    olza::bench::proj_ratio(state);
    if (g_handled - before != static_cast<long>(state.iterations()))
        state.SkipWithError("a sent message was not handled");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendSameThread);

} // namespace
