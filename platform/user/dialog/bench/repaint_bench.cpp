// A full repaint of a 40-control dialog on the 480 x 640 screen: frame, background and every
// control, as after the dialog was covered and shown again. Its goal is a ratio: within 4 times
// a bare memcpy of the dialog's pixels, timed in turn with it ("x_memcpy").

#include "bench/support/memcpy_reference.h"

#include "platform/screen/screen.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/testing.h"
#include "platform/user/user.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kForty = 100;

INT_PTR form_proc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

void fill(HWND dialog) {
    int n = 0;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT), ++n) {
        char16_t cls[16] = {};
        GetClassName(c, cls, 16);
        std::u16string name(cls);
        if (name == WC_EDIT) {
            SetWindowText(c, u"12345.678");
        } else if (name == WC_COMBOBOX) {
            for (const char16_t* s : {u"プリズム", u"シート", u"ノンプリ"})
                SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
            SendMessage(c, CB_SETCURSEL, 1, 0);
        } else if (name == WC_LISTBOX) {
            for (int i = 0; i < 8; ++i) {
                std::u16string row = u"P-" + std::u16string(1, static_cast<char16_t>(u'1' + i)) + u" 既知点";
                SendMessage(c, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
            }
            SendMessage(c, LB_SETCURSEL, 2, 0);
        }
    }
}

void BM_RepaintFortyControls(benchmark::State& state) {
    olza::user_reset_for_tests();
    olza::screen_reset_for_tests();
    HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(kForty), nullptr, form_proc, 0);
    if (!dialog) {
        state.SkipWithError("the dialog could not be made");
        return;
    }
    fill(dialog);
    ShowWindow(dialog, SW_SHOW);
    olza::pump_until_idle();
    int controls = 0;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        ++controls;
    if (controls != 40) {
        state.SkipWithError(("the dialog has " + std::to_string(controls) + " controls, not 40").c_str());
        DestroyWindow(dialog);
        return;
    }
    // The pixels a repaint covers: the dialog's client area at the device's scale, copied once
    // between iterations so that both meet the same moments of a busy machine.
    RECT client{};
    GetClientRect(dialog, &client);
    const size_t pixels = size_t(client.right) * size_t(client.bottom);
    olza::bench::MemcpyReference memcpy(pixels * 4);
    olza::bench::Interleaved paired(state, olza::bench::Clock::thread_cpu);
    for (auto _ : state) {
        RedrawWindow(dialog, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        paired.run([&] { return memcpy.run(olza::bench::Clock::thread_cpu) >= 0; });
    }
    paired.report(memcpy.name());
    state.counters["controls"] = controls;
    state.counters["pixels"] = double(pixels);
    DestroyWindow(dialog);
    olza::user_reset_for_tests();
}
BENCHMARK(BM_RepaintFortyControls)->Unit(benchmark::kMicrosecond);

} // namespace
