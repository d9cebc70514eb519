#include "plugins/Plot/survey_plot.h"

#include "libs/geopane/geopane.h"
#include "libs/geopane/geopane_window.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"
#include "platform/user/cursor.h"

#include <string>
#include <utility>

namespace olza::plot {
namespace {

// Instrument reports and the map's redrawing held for one run, the wait cursor shown; the view
// fitted and drawn once at the end.
class PlotRun {
public:
    PlotRun() : m_cursor(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {
        TSLINKProcessEnable(0);
        MapWin_DrwFlg(0);
    }
    ~PlotRun() {
        MapWin_DrwAll();
        MapWin_DrwFlg(1);
        SetCursor(m_cursor);
        TSLINKProcessEnable(1);
    }
    PlotRun(const PlotRun&) = delete;
    PlotRun& operator=(const PlotRun&) = delete;

private:
    HCURSOR m_cursor;
};

// One record onto the map, counted as written or refused (a skipped one is neither).
void plot_record(int record, bool overwrite, PlotResult* result) {
    MapPntRec p{};
    int number = 0;
    if (JZaGetNo(record, &number) != 0)
        return;
    int32_t id = 0;
    if (!overwrite && MapdbPnt_GetId(number, &id) == 0)
        return;
    WCHAR name[64]{};
    JZaGetName(record, name);
    // The list pads names with blanks; the map keeps the name itself.
    std::u16string text(name);
    text.erase(text.find_last_not_of(u' ') + 1);
    p.number = number;
    text.copy(p.name, std::size(p.name) - 1);
    if (JZaGetXY(record, &p.x, &p.y) != 0)
        return;
    if (JZaHasZ(record) == 0 && JZaGetZ(record, &p.z) == 0)
        p.zKnown = 1;
    else
        p.z = 0.0;
    p.mark = 81;
    p.colour = 32;
    id = 0;
    ++(MapdbPnt_Put(&id, p) == 0 ? result->written : result->refused);
}

constexpr int kWithXY = 2;

} // namespace

PlotResult plot_all_survey_points(bool overwrite) {
    PlotRun run;
    PlotResult result;
    for (int r = JZaFindFirst(kWithXY); r >= 0; r = JZaFindNext(r, kWithXY))
        plot_record(r, overwrite, &result);
    return result;
}

PlotResult plot_survey_range(int first, int last, bool overwrite) {
    if (last < first)
        std::swap(first, last);
    PlotRun run;
    PlotResult result;
    for (int n = first; n <= last; ++n) {
        const int r = JZaSearchNo(n);
        double x = 0, y = 0;
        if (r >= 0 && JZaGetXY(r, &x, &y) == 0)
            plot_record(r, overwrite, &result);
    }
    return result;
}

} // namespace olza::plot
