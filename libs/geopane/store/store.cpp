// The store as a whole: the counted open and close, the remove-on-close switch and the check
// for databases left by an earlier process.

#include "libs/geopane/store/background.h"
#include "libs/geopane/store/element_ids.h"
#include "libs/geopane/store/tables.h"

#include "libs/geopane/store/device_io.h"
#include "platform/core/format.h"

#include <cstdio>
#include <cstdlib>

namespace geopane {
namespace {

// For tables whose ids are the serials themselves: a last id of 7 gives 8.
int32_t plain_serial(int32_t last) {
    return last + 1;
}

const TableDef kPoints{u"MJPntDB", 10001, {101, 102}, plain_serial, "PntDB Remove err=%d\n"};
// The function turns the last id into the next serial by taking off the id base less one:
// 100000004 gives 5. The text and CAD point and line tables do the same with their own bases.
const TableDef kLines{
    u"MJLinDB", 10002, {111, 112, 113}, [](int32_t id) { return id - 99999999; }, "LinDB Remove err=%d\n"};
const TableDef kPolylines{u"MJPlyDB",
                          10003,
                          {121, 122},
                          [](int32_t id) { return (id - kPolylineBase) / kRowsPerElement + 1; },
                          "PlyDB Remove err=%d\n"};
const TableDef kTexts{
    u"MJStrDB", 10004, {131}, [](int32_t id) { return id - 299999999; }, "StrDB Remove err=%d\n"};
const TableDef kHvd{u"MJHvdDB", 10005, {141}, plain_serial, "HvdDB Remove err=%d\n"};
const TableDef kFigures{u"MjGenDB",
                        10006,
                        {191, 192},
                        [](int32_t id) { return (id - kFigureBase) / kRowsPerElement + 1; },
                        "GenDB Remove err=%d\n"};
const TableDef kGps{u"MJGpsDB", 10007, {201}, plain_serial, "GpsDB Remove err=%d\n"};
const TableDef kCadPoints{
    u"CdPntDB", 10011, {155}, [](int32_t id) { return id - 499999999; }, "CdPntDB Remove err=%d\n"};
const TableDef kCadLines{
    u"CdLinDB", 10012, {161}, [](int32_t id) { return id - 599999999; }, "CdLinDB Remove err=%d\n"};
// The ids of multi-row elements step by kRowsPerElement, so the division drops the row part and
// leaves the element's offset. Any row of the element at offset 4 gives serial 5.
const TableDef kCadPolylines{u"CdPlyDB",
                             10013,
                             {171},
                             [](int32_t id) { return (id - 700000000) / kRowsPerElement + 1; },
                             "CdPlyDB Remove err=%d\n"};

void debug_line(const char* format, DWORD error) {
    char line[64];
    std::snprintf(line, sizeof line, format, static_cast<int>(error));
    // Widens each char to one UTF-16 unit, which is right only for plain ASCII, so the log formats
    // must stay ASCII.
    std::u16string text(line, line + std::char_traits<char>::length(line));
    append_debug_trace(text);
}

} // namespace

PointTable::PointTable() : MapTable(kPoints) {}
LineTable::LineTable() : MapTable(kLines) {}
PolylineTable::PolylineTable() : MapTable(kPolylines) {}
TextTable::TextTable() : MapTable(kTexts) {}
FigureTable::FigureTable() : MapTable(kFigures) {}

// The bool is what restarts_serials_on_clear answers: CAD points keep counting after a clear, CAD
// lines start again. CadPolylineTable passes true itself.
Store::Store()
    : cad_points(kCadPoints, false), cad_lines(kCadLines, true), cad_polylines(kCadPolylines), hvd(kHvd),
      gps(kGps) {}

// The pointers lead to members of this store and are good only until it is reset.
std::vector<MapTable*> Store::in_order() {
    return {&points,    &lines,         &polylines, &texts, &cad_points,
            &cad_lines, &cad_polylines, &hvd,       &gps,   &figures};
}

// Defined here, where background.h is included: tables.h only declares BackgroundStore, and a
// unique_ptr needs the full type to destroy it.
Globals::Globals() = default;
Globals::~Globals() = default;

Globals& globals() {
    static Globals g;
    return g;
}

// The pointer is not owned, so a window must install null here before it is destroyed.
void set_map_redraw(MapRedraw* window) {
    globals().window = window;
}

void set_immediate_redraw(bool on) {
    globals().redraw = on;
}

} // namespace geopane

using namespace geopane;

// Opens are counted, and only the first builds the store, so fresh has no effect on a nested open.
// Every open turns remove_on_close back on, so Mapdb_Lck must come after the last one. Table
// results are not passed on: the answer is 0 even when a table stayed closed.
GEOPANE_API int32_t Mapdb_Opn(int32_t fresh) {
    Globals& g = globals();
    g.remove_on_close = true;
    if (g.open_count == 0) {
        g.store = std::make_unique<Store>();
        if (fresh != 0)
            for (MapTable* t : g.store->in_order())
                t->create_fresh();
        for (MapTable* t : g.store->in_order())
            t->open();
        g.background = std::make_unique<BackgroundStore>();
        g.background->create();
        // A process that ends with the store open closes the background files before the
        // platform's file statics go (they were made by the create just above, so this runs
        // first); the files stay, as after a crash, and the next open empties them.
        static bool at_exit = false;
        // The store can be opened and closed many times in a process, but the handler is
        // registered once. It looks up the background store when it runs, and after a full close
        // finds null and does nothing. Globals was built before the registration, so it is still
        // alive then.
        if (!at_exit) {
            at_exit = true;
            std::atexit([] {
                if (globals().background)
                    globals().background->close_files();
            });
        }
    }
    ++g.open_count;
    return 0;
}

GEOPANE_API void Mapdb_Lck() {
    globals().remove_on_close = false;
}

// Two opens need two closes: the first only lowers the count to 1, the second takes the tables
// down. A close without an open answers -1 and leaves the count at 0. A table that cannot be
// removed is logged and does not change the answer.
GEOPANE_API int32_t Mapdb_Cls() {
    Globals& g = globals();
    if (g.open_count == 0)
        return -1;
    if (--g.open_count > 0)
        return 0;
    for (MapTable* t : g.store->in_order()) {
        if (!g.remove_on_close)
            t->close();
        else if (t->remove() != 0)
            debug_line(t->def().remove_log, GetLastError());
    }
    g.store.reset();
    // The background files go even when Mapdb_Lck has kept the tables.
    g.background->remove();
    g.background.reset();
    return 0;
}

GEOPANE_API int32_t MapWin_ChkDat() {
    struct Check {
        const char16_t* name;
        int32_t result;
    };
    // The first name found decides, so MJLinDB and CdPntDB together answer -2. The hvd and gps
    // tables share -5.
    static const Check checks[] = {{u"MJPntDB", -1}, {u"MJLinDB", -2}, {u"MJPlyDB", -3}, {u"MJStrDB", -4},
                                   {u"MJHvdDB", -5}, {u"MJGpsDB", -5}, {u"MjGenDB", -6}, {u"CdPntDB", -7},
                                   {u"CdLinDB", -8}, {u"CdPlyDB", -9}};
    for (const Check& c : checks)
        if (TCeDBDatabase::Exists(c.name))
            return c.result;
    return 0;
}
