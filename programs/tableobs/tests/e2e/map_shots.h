#pragma once
// What the plane table's end-to-end scripts left, read as a person and another program read it:
// the marks on the map in a 480 x 640 screenshot, and the map store as olza left it.

#include "libs/geopane/geopane.h"
#include "outside/photonote/tests/png_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

namespace olza::tableobs::test {

// The map as the surveyor sees it in a 480 x 640 screenshot: right of the program's button
// column, left of the map's own buttons, under the map window's top edge and above its foot.
constexpr int kSeenLeft = 140, kSeenRight = 429, kSeenTop = 4, kSeenBottom = 556;

struct MarkBox {
    int left, top, right, bottom; // inclusive
    bool red = false;             // picked out: the set-up's station and backsight
    int centre_x() const { return (left + right) / 2; }
    int centre_y() const { return (top + bottom) / 2; }
};

inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kPickedOutRed = 0xFF0000;

inline photonote_test::Pixels read_shot(const std::filesystem::path& shot) {
    int w = 0, h = 0;
    photonote_test::Pixels px = photonote_test::read_png(shot, &w, &h);
    EXPECT_EQ(w, 480) << shot;
    EXPECT_EQ(h, 640) << shot;
    if (w != 480 || h != 640)
        return {};
    return px;
}

// Where the map starts to show under what lies over its top (a panel): the first white row of
// the map's last column of pixels, which the fit keeps free of marks.
inline int map_shows_from(const std::filesystem::path& shot) {
    const photonote_test::Pixels px = read_shot(shot);
    for (int y = kSeenTop; y < kSeenBottom && !px.empty(); ++y)
        if (px[static_cast<size_t>(y) * 480 + kSeenRight - 1] == kWhite)
            return y;
    return kSeenBottom;
}

// The marks on the white map: small blots of colour, a plus at most 12 pixels across (a
// picked-out one drawn thicker). Lines and the scale bar are larger and not counted. Only the
// part the surveyor sees is searched, from the button column's edge and from `top` down; a mark
// cut by an edge is counted by what shows of it.
inline std::vector<MarkBox> marks_in_view(const std::filesystem::path& shot, int top = kSeenTop) {
    const photonote_test::Pixels px = read_shot(shot);
    if (px.empty())
        return {};
    constexpr int w = 480;
    std::vector<bool> seen(px.size());
    std::vector<MarkBox> marks;
    for (int y = top; y < kSeenBottom; ++y)
        for (int x = kSeenLeft; x < kSeenRight; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            if (px[i] == kWhite || seen[i])
                continue;
            MarkBox box{x, y, x, y};
            std::vector<std::pair<int, int>> todo{{x, y}};
            seen[i] = true;
            while (!todo.empty()) {
                const auto [cx, cy] = todo.back();
                todo.pop_back();
                box.red = box.red || px[static_cast<size_t>(cy) * w + cx] == kPickedOutRed;
                box.left = std::min(box.left, cx);
                box.right = std::max(box.right, cx);
                box.top = std::min(box.top, cy);
                box.bottom = std::max(box.bottom, cy);
                for (auto [nx, ny] : {std::pair{cx - 1, cy}, {cx + 1, cy}, {cx, cy - 1}, {cx, cy + 1}}) {
                    if (nx < kSeenLeft || nx >= kSeenRight || ny < top || ny >= kSeenBottom)
                        continue;
                    const size_t n = static_cast<size_t>(ny) * w + nx;
                    if (px[n] != kWhite && !seen[n]) {
                        seen[n] = true;
                        todo.push_back({nx, ny});
                    }
                }
            }
            const int across = std::max(box.right - box.left, box.bottom - box.top) + 1;
            if (across >= 3 && across <= 12)
                marks.push_back(box);
        }
    return marks;
}

// The map store as olza left it, read as a program that did not write it reads it: the tables
// opened as they are, and kept when closed.
struct StoredMap {
    std::vector<MapPntRec> points;
    std::vector<HvdRec> observations;
};

inline StoredMap read_map_store() {
    StoredMap map;
    EXPECT_NE(MapWin_ChkDat(), 0) << "no map tables on the device";
    if (Mapdb_Opn(0) != 0) {
        ADD_FAILURE() << "the map store did not open";
        return map;
    }
    Mapdb_Lck();
    int32_t id = 0;
    MapPntRec p{};
    if (MapdbPnt_Top() == 0)
        while (MapdbPnt_Red(&id, &p) == 0)
            map.points.push_back(p);
    HvdRec r{};
    MapTimeRec at{};
    if (MapdbHvd_Top() == 0)
        while (MapdbHvd_Red(&r, &at) == 0)
            map.observations.push_back(r);
    Mapdb_Cls();
    return map;
}

} // namespace olza::tableobs::test
