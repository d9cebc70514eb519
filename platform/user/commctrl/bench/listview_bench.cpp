// A full repaint of a report view of 1,000 rows and four columns filling the 480 x 640 screen,
// once with stored texts and once with texts given on demand: only the rows that show are
// drawn, so the cost is that of one screenful whatever the list's length.

#include "platform/screen/screen.h"
#include "platform/user/commctrl/commctrl.h"
#include "platform/user/testing.h"
#include "platform/user/user.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kRows = 1000;
const char16_t* const kHost = u"ListViewBenchHost";

// Writes decimal digits from the last to the first: 305 gives "5", "05", "305". The loop body runs
// once even for 0, which gives "0". The value must not be negative.
std::u16string number(int i) {
    std::u16string s;
    do {
        s.insert(s.begin(), static_cast<char16_t>(u'0' + i % 10));
        i /= 10;
    } while (i > 0);
    return s;
}

// Answers LVN_GETDISPINFO from the item's lParam, as the suite's point list does.
LRESULT host_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == LVN_GETDISPINFO) {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(lparam);
        // Row 12, column 2 gives 12 * 3 = 36, the same as the text make_list stores, so both runs
        // draw equal texts.
        std::u16string text = number(static_cast<int>(info->item.lParam) * (info->item.iSubItem + 1));
        // cchTextMax counts the closing zero, so one character less is copied.
        size_t n = std::min(text.size(), static_cast<size_t>(info->item.cchTextMax - 1));
        std::copy_n(text.begin(), n, info->item.pszText);
        info->item.pszText[n] = 0;
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// Returns the host window. The caller destroys it, and the list goes with it as its child.
HWND make_list(bool on_demand) {
    WNDCLASS wc{};
    wc.lpfnWndProc = host_proc;
    wc.lpszClassName = kHost;
    RegisterClass(&wc);
    HWND host = CreateWindowEx(0, kHost, u"", WS_POPUP | WS_VISIBLE, 0, 0, 480, 640, nullptr, nullptr,
                               nullptr, nullptr);
    HWND list = CreateWindowEx(0, WC_LISTVIEW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, 0,
                               0, 480, 640, host, nullptr, nullptr, nullptr);
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    const char16_t* heads[] = {u"XY", u"Z", u"No", u"名称"};
    for (int c = 0; c < 4; ++c) {
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        col.fmt = c == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        // Three columns of 80 and one of 200 make 440 of the 480 pixels, so all four are in view.
        col.cx = c == 3 ? 200 : 80;
        col.pszText = const_cast<LPWSTR>(heads[c]);
        SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
    }
    // Keeps the list from repainting during the inserts. It has to be turned on again before the
    // paints are measured.
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < kRows; ++i) {
        std::u16string label = number(i);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = i;
        // host_proc computes the texts from this value, so it must be the row number.
        item.lParam = i;
        // The label lives for one round of the loop, which is enough because the list copies a
        // stored text during the call.
        item.pszText = on_demand ? LPSTR_TEXTCALLBACK : label.data();
        SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
        for (int c = 1; c < 4; ++c) {
            std::u16string text = number(i * (c + 1));
            LVITEMW sub{};
            sub.iSubItem = c;
            sub.pszText = on_demand ? LPSTR_TEXTCALLBACK : text.data();
            SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&sub));
        }
    }
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    // Moves to row 500, so that the measured screenful lies inside the list. That row is then
    // selected, which puts the drawing of a highlighted row in the measurement.
    SendMessage(list, LVM_ENSUREVISIBLE, kRows / 2, FALSE);
    LVITEMW sel{};
    sel.state = sel.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(list, LVM_SETITEMSTATE, kRows / 2, reinterpret_cast<LPARAM>(&sel));
    return host;
}

void BM_PaintThousandRows(benchmark::State& state) {
    olza::user_reset_for_tests();
    olza::screen_reset_for_tests();
    // The reset forgets every window class, the list view's with them.
    InitCommonControls();
    HWND host = make_list(state.range(0) != 0);
    // Lets the messages of the creation, first paint included, run before the timing starts.
    olza::pump_until_idle();
    HWND list = host ? GetWindow(host, GW_CHILD) : nullptr;
    const LRESULT rows = list ? SendMessage(list, LVM_GETITEMCOUNT, 0, 0) : 0;
    // Without this check a failed setup would be timed as a very fast paint.
    if (rows != kRows) {
        state.SkipWithError("the list view was not made with its rows");
        if (host)
            DestroyWindow(host);
        olza::user_reset_for_tests();
        return;
    }
    // RDW_UPDATENOW paints before the call returns. Without it the loop would time only the
    // marking of the window as invalid.
    for (auto _ : state)
        RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    olza::bench::memcpy_ratio(state);
    state.counters["rows"] = static_cast<double>(rows);
    DestroyWindow(host);
    olza::user_reset_for_tests();
}
BENCHMARK(BM_PaintThousandRows)->Arg(0)->Arg(1)->ArgName("on_demand")->Unit(benchmark::kMillisecond);

} // namespace
