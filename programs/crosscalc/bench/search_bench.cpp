// Goals: the search screen opened on a work record of 500 calculations, its list filled and
// painted, within 16 ms; a column sort of its 500 rows, repainted, within 16 ms. The screen is
// made modeless here so that the measurement needs no modal loop (device folders on tmpfs
// where the machine has one).

#include "programs/crosscalc/bench/bench_work.h"
#include "programs/crosscalc/calc_record.h"
#include "programs/crosscalc/crosscalc_resource.h"
#include "programs/crosscalc/entry_list.h"
#include "programs/crosscalc/search_dialog.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"
#include "platform/screen/screen.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/paint.h"
#include "platform/user/testing.h"
#include "platform/user/window.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace olza::crosscalc;

// Ends the windows of the run with its device.
struct WindowsReset {
    ~WindowsReset() { olza::user_reset_for_tests(); }
};

// 500 two-circle calculations whose first results are named P-1 ... P-500.
std::unique_ptr<bench::BenchWork> Make(benchmark::State& state) {
    olza::user_reset_for_tests();
    olza::screen_reset_for_tests();
    auto b = bench::MakeBenchWork(state);
    if (!b)
        return nullptr;
    for (int i = 0; i < kMaxEntries; ++i) {
        TwoCircleRecord m;
        m.resultNo1 = 1000 + i;
        SetName(m.resultName1, olza::format(u"P-%d", (i * 7) % kMaxEntries + 1).c_str());
        if (b->entries.AppendEntry(CalcRecord::from(m)) != 0) {
            state.SkipWithError("the calculations could not be stored");
            return nullptr;
        }
    }
    return b;
}

int Rows(const CalcSearchDialog& search) {
    return static_cast<int>(SendMessage(GetDlgItem(search.m_hWnd, IDC_SEARCH_LIST), LVM_GETITEMCOUNT, 0, 0));
}

void BM_SearchOpenedOn500(benchmark::State& state) {
    WindowsReset reset;
    auto b = Make(state);
    if (!b)
        return;
    int rows = 0;
    for (auto _ : state) {
        int index = 0;
        CalcSearchDialog search(index, b->entries);
        if (!search.Create(IDD_SEARCH, nullptr)) {
            state.SkipWithError("the search could not be made");
            return;
        }
        UpdateWindow(search.m_hWnd);
        rows = Rows(search);
        search.DestroyWindow();
    }
    olza::bench::memcpy_ratio(state);
    if (rows != kMaxEntries)
        state.SkipWithError("the list does not hold the 500 calculations");
}
BENCHMARK(BM_SearchOpenedOn500)->Unit(benchmark::kMillisecond);

void BM_SearchSortOf500(benchmark::State& state) {
    WindowsReset reset;
    auto b = Make(state);
    if (!b)
        return;
    int index = 0;
    CalcSearchDialog search(index, b->entries);
    if (!search.Create(IDD_SEARCH, nullptr)) {
        state.SkipWithError("the search could not be made");
        return;
    }
    HWND list = GetDlgItem(search.m_hWnd, IDC_SEARCH_LIST);
    UpdateWindow(search.m_hWnd);
    NMLISTVIEW click{};
    click.hdr = {list, static_cast<UINT_PTR>(IDC_SEARCH_LIST), static_cast<UINT>(LVN_COLUMNCLICK)};
    click.iItem = -1;
    click.iSubItem = 2;
    for (auto _ : state) {
        SendMessage(search.m_hWnd, WM_NOTIFY, IDC_SEARCH_LIST, reinterpret_cast<LPARAM>(&click));
        UpdateWindow(search.m_hWnd);
    }
    olza::bench::memcpy_ratio(state);
    // Sorted one way or the other: P-1 and P-500 stand at the ends.
    WCHAR first[32] = {};
    LVITEMW item{};
    item.iSubItem = 2;
    item.pszText = first;
    item.cchTextMax = 32;
    SendMessage(list, LVM_GETITEMTEXT, 0, reinterpret_cast<LPARAM>(&item));
    if (std::u16string(first) != u"P-1" && std::u16string(first) != u"P-500")
        state.SkipWithError("the rows were not sorted by name");
    search.DestroyWindow();
}
BENCHMARK(BM_SearchSortOf500)->Unit(benchmark::kMillisecond);

} // namespace
