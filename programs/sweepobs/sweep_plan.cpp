/*
 * Holds the calculations behind the automatic measurement, without any state of its own: figure
 * positions, point numbering, restart order and remaining time. Only NumberStep reads settings;
 * the other functions work from their arguments alone.
 */
#include "programs/sweepobs/sweep_plan.h"

#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"

namespace olza::sweepobs {

// Points run row by row. With 4 columns, 3 rows and pitches 2 vertical and 5 horizontal, index 6
// is row 1, column 2: X -2, Y 10, or Y 9 on a slope face.
FigurePos GridFigurePos(bool slope, const records::FaceGridRecord& grid, int i) {
    const int columns = grid.columns > 0 ? grid.columns : 1;
    const int r = i / columns, c = i % columns;
    const bool scaled = grid.rows >= 2 && grid.columns >= 2;
    const double v = scaled ? grid.verticalPitch : 1.0, h = scaled ? grid.horizontalPitch : 1.0;
    FigurePos p{-r * v, c * h};
    if (slope)
        p.y -= r * v * 0.5;
    return p;
}

int NumberStep() {
    int step = GetIntJkn(u"NoMov");
    if (step == 0)
        step = 1;
    return GetIntJkn(u"NoCount") != 0 ? -step : step;
}

bool NumbersFit(int start, int step, int points) {
    // Computed in long long so that a large step cannot overflow. Numbers run in one direction, so
    // checking both ends covers those between.
    const long long last = start + static_cast<long long>(step) * (points - 1);
    return start >= 1 && start <= 99999 && last >= 1 && last <= 99999;
}

std::vector<int> RestartList(int mode, const std::vector<int16_t>& statuses, int lastTurned) {
    std::vector<int> list;
    const int n = static_cast<int>(statuses.size());
    const bool fromCurrent = mode == kRestartCurrent || mode == kRestartCurrentFailed;
    const bool failedOnly = mode == kRestartCurrentFailed || mode == kRestartAllFailed;
    // With no point turned to yet, starting at n leaves the list empty.
    for (int i = fromCurrent ? (lastTurned < 0 ? n : lastTurned) : 0; i < n; ++i) {
        if (failedOnly ? statuses[i] == records::kFacePointUnmeasurable
                       : statuses[i] != records::kFacePointExcluded)
            list.push_back(i);
    }
    return list;
}

std::u16string EstimateText(uint32_t elapsedMs, int measured, int left) {
    if (measured <= 0)
        return u"";
    const long long perPoint = elapsedMs / static_cast<uint32_t>(measured);
    const long long remaining = perPoint * left;
    long long s = remaining / 1000;
    const long long m = s / 60;
    s -= 60 * m;
    const int mi = static_cast<int>(m), si = static_cast<int>(s);
    if (m >= 1) {
        // Seconds are coarsened: 2 min 50 s shows 3 minutes, 2 min 40 s shows 2 minutes 30.
        if (s > 45)
            return format(u"推定残り %2d分    ", mi + 1);
        if (s >= 31)
            return format(u"推定残り %2d分30秒", mi);
        if (s >= 16)
            return format(u"推定残り %2d分15秒", mi);
        return format(u"推定残り %2d分    ", mi);
    }
    if (s > 10)
        return format(u"推定残り %d0秒", si / 10);
    return format(u"推定残り %2d秒", si);
}

} // namespace olza::sweepobs
