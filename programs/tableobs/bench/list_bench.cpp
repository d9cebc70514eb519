// Goals: the coordinate list of 5,000 map points sorted by "名称" under 100 ms, and refilled from
// the map store under 100 ms. The names are the survey's own mix of plain numbers, branch numbers
// and letters, stored in no order; the sort runs through the list's column-click handler as a
// header tap does.

#include "programs/tableobs/point_list.h"
#include "programs/tableobs/tableobs_resource.h"

#include "libs/formkit/column_sort.h"
#include "libs/formkit/numbered_name.h"
#include "libs/geopane/geopane.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"
#include "platform/screen/screen.h"
#include "platform/testkit/device_test.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/messages.h"
#include "platform/user/queue.h"
#include "platform/user/testing.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using olza::tableobs::ZahyoList;

// A count sharing a factor with 2749 would make the fixture store some points twice and leave
// others out.
constexpr int kPoints = 5000;

// Makes four shapes of name by i % 4: 4 gives "4", 5 gives "5-5", 6 gives "P6" and 7 gives
// "K-7-0". Names repeat, since 2 and 502 both give "P2", so the order check has to accept equal
// neighbours.
std::u16string NameOf(int i) {
    switch (i % 4) {
    case 0:
        return olza::format(u"%d", i);
    case 1:
        return olza::format(u"%d-%d", i % 97, i % 13);
    case 2:
        return olza::format(u"P%d", i % 500);
    default:
        return olza::format(u"K-%d-%d", i % 31, i % 7);
    }
}

// A device with the map store holding the points, in an order unlike any sort.
struct Fixture {
    std::unique_ptr<olza::testkit::TempDevice> device;
    bool ready = false;

    // Leaves ready false when the store does not open or refuses a point; the benchmarks test it
    // before they build a list. TMPDIR is set before the device is made, because changing it later
    // could not affect where that device was placed.
    Fixture() {
        if (std::filesystem::is_directory("/dev/shm"))
            setenv("TMPDIR", "/dev/shm", 1);
        device = std::make_unique<olza::testkit::TempDevice>();
        JKJknInit();
        olza::user_reset_for_tests();
        olza::screen_reset_for_tests();
        if (Mapdb_Opn(1) != 0)
            return;
        for (int k = 0; k < kPoints; ++k) {
            // k = 0, 1, 2 give i = 0, 2749, 498. The largest product, 4999 * 2749, is about 13.7
            // million and fits an int.
            const int i = (k * 2749) % kPoints; // a permutation: 2749 is prime to 5000
            MapPntRec p{};
            p.number = i + 1;
            const std::u16string name = NameOf(i);
            // The copy brings no terminator; the zeroes from p{} after the last character supply
            // it. The longest names have six characters, such as "K-30-6".
            std::copy(name.begin(), name.end(), p.name);
            p.x = 1000.0 + i;
            p.y = 2000.0 - i;
            // Points with i = 0, 3, 6 and so on are marked as having no known height, though z is
            // filled in for them too.
            p.zKnown = i % 3 != 0;
            p.z = 10.0;
            p.source = 1;
            int32_t id = -1;
            if (MapdbPnt_Put(&id, p) != 0)
                return;
        }
        ready = true;
    }
    // This body runs before the members are destroyed, so the store is closed while the temporary
    // device still exists. It also runs when the constructor returned early.
    ~Fixture() {
        Mapdb_Cls();
        olza::user_reset_for_tests();
    }
};

// Compares each row's name in column 1 with the one above, using CompareNumberedName. Equal names
// pass in both directions. The final row count makes a list that lost rows, or is empty, fail even
// if what remains is in order.
bool NamesInOrder(HWND list, bool descending) {
    const int rows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    for (int r = 1; r < rows; ++r) {
        const int c = olza::formkit::CompareNumberedName(olza::formkit::ListItemText(list, r - 1, 1),
                                                         olza::formkit::ListItemText(list, r, 1));
        if (descending ? c < 0 : c > 0)
            return false;
    }
    return rows == kPoints;
}

// Builds the notification a list view sends its parent for a header tap: no item (-1) and the
// column in iSubItem. SendMessage returns after the handler has run, so the timed section holds
// the whole sort.
void TapNameHeader(HWND window, HWND list) {
    NMLISTVIEW click{};
    click.hdr = {list, IDC_TABLE_LIST, static_cast<UINT>(LVN_COLUMNCLICK)};
    click.iItem = -1;
    click.iSubItem = 1;
    SendMessage(window, WM_NOTIFY, IDC_TABLE_LIST, reinterpret_cast<LPARAM>(&click));
}

// Times the header tap alone. The refill before it and the order check after it run with the clock
// stopped. The fixture is declared before the list window object, so the window object is
// destroyed first, while the store is still open.
void BM_SortPointListByName5000(benchmark::State& state) {
    Fixture f;
    if (!f.ready) {
        state.SkipWithError("the map store refused the points");
        return;
    }
    ZahyoList screen(nullptr);
    if (!screen.Create(IDD_TABLE_POINT_LIST, nullptr)) {
        state.SkipWithError("the list did not open");
        return;
    }
    HWND list = screen.List();
    bool descending = false; // the name column's direction turns with each tap, across refills too
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, later passes would sort rows left in order by the pass before.
        screen.Refill(); // back to store order
        state.ResumeTiming();
        TapNameHeader(screen.GetSafeHwnd(), list);
        state.PauseTiming();
        const bool sorted = NamesInOrder(list, descending);
        // The first tap is checked as ascending, the second as descending, so a handler that did
        // not turn its direction would fail on the second pass.
        descending = !descending;
        state.ResumeTiming();
        if (!sorted) {
            state.SkipWithError("the names are not in order");
            return;
        }
    }
    olza::bench::memcpy_ratio(state);
    state.SetItemsProcessed(state.iterations() * kPoints);
    screen.DestroyWindow();
}
BENCHMARK(BM_SortPointListByName5000)->Unit(benchmark::kMillisecond);

// Times Refill as a whole, on one window that stays open across the passes. The row count is read
// with the clock stopped and must be exactly 5,000, so a refill that drops or doubles rows ends
// the run with an error.
void BM_RefillPointList5000(benchmark::State& state) {
    Fixture f;
    if (!f.ready) {
        state.SkipWithError("the map store refused the points");
        return;
    }
    ZahyoList screen(nullptr);
    if (!screen.Create(IDD_TABLE_POINT_LIST, nullptr)) {
        state.SkipWithError("the list did not open");
        return;
    }
    HWND list = screen.List();
    for (auto _ : state) {
        screen.Refill();
        state.PauseTiming();
        const auto rows = SendMessage(list, LVM_GETITEMCOUNT, 0, 0);
        state.ResumeTiming();
        if (rows != kPoints) {
            state.SkipWithError("the list did not show every point");
            return;
        }
    }
    olza::bench::memcpy_ratio(state);
    state.SetItemsProcessed(state.iterations() * kPoints);
    screen.DestroyWindow();
}
BENCHMARK(BM_RefillPointList5000)->Unit(benchmark::kMillisecond);

} // namespace
