#pragma once
// A small map of every element kind the store holds, over about 100 x 100 m, background records
// and a background image file tied to it, for the window tests, the screenshots and the end-to-end test.

#include "libs/geopane/geopane.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace geopane::testing {

struct FixtureMap {
    std::vector<int32_t> points, lines, polylines, texts, figures, cad_points, cad_lines;
};

inline MapPntRec fixture_point(int32_t number, double x, double y, int32_t mark, int32_t colour) {
    MapPntRec p{};
    p.number = number;
    std::u16string name = u"P" + std::u16string(1, char16_t(u'A' + number % 26));
    std::copy(name.begin(), name.end(), p.name);
    p.x = x;
    p.y = y;
    p.mark = mark;
    p.colour = colour;
    return p;
}

inline FixtureMap build_fixture_map() {
    FixtureMap m;
    const int32_t marks[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 81, 0};
    // A 5 x 5 grid of points 20 m apart, north up from (0, 0).
    for (int i = 0; i < 25; ++i) {
        int32_t id = -1;
        MapPntRec p = fixture_point(101 + i, (i / 5) * 20.0, (i % 5) * 20.0, marks[i % 17], i % 13);
        MapdbPnt_Put(&id, p);
        m.points.push_back(id);
    }
    // Lines of every type along the rows.
    for (int row = 0; row < 5; ++row) {
        int32_t id = -1;
        MapdbLin_Put(&id, m.points[size_t(row * 5)], m.points[size_t(row * 5 + 4)], 0, row + 1, 1 + row % 2,
                     6, 3, 1, 1 + row);
        m.lines.push_back(id);
    }
    // Polylines zig-zagging up the columns.
    for (int col = 0; col < 4; ++col) {
        int32_t ids[5];
        for (int r = 0; r < 5; ++r)
            ids[r] = m.points[size_t(r * 5 + col + (r % 2))];
        int32_t id = -1;
        MapdbPly_PutAll(&id, 5, ids, 0, 1, 2, 0, 0, 0, 9 + col);
        m.polylines.push_back(id);
    }
    // Texts.
    const char16_t* words[] = {u"北", u"Road", u"河川"};
    for (int i = 0; i < 3; ++i) {
        MapStrRec t{};
        std::u16string w(words[i]);
        std::copy(w.begin(), w.end(), t.text);
        t.x = 90 - i * 30.0;
        t.y = 5 + i * 30.0;
        t.size = 30;
        t.colour = 10 + i;
        int32_t id = -1;
        MapdbStr_Put(&id, t);
        m.texts.push_back(id);
    }
    // Figures: marks, a line, a text.
    for (int kind = 0; kind < 3; ++kind) {
        GenHeadRec h{};
        h.kind = int8_t(kind);
        h.colour = 3 + kind;
        if (kind == 2) {
            std::u16string w = u"畑";
            std::copy(w.begin(), w.end(), h.text);
        } else {
            h.line.markOrType = kind == 0 ? 6 : 4;
            h.line.width = 2;
            h.line.pattern1 = 8;
            h.line.pattern2 = 3;
            h.line.pattern3 = 2;
        }
        int32_t ids[3] = {m.points[size_t(6 + kind)], m.points[size_t(12 + kind)],
                          m.points[size_t(18 - kind)]};
        int32_t id = -1;
        MapdbGen_PutAll(&id, 3, ids, h);
        m.figures.push_back(id);
    }
    // CAD points north of the grid, CAD lines of three types west of it.
    for (int i = 0; i < 4; ++i) {
        CadPntRec p{10.0 + i * 25.0, 95.0, 0, i == 3 ? 81 : 2 + 4 * i, 1 + i, 0};
        int32_t id = -1;
        MapdbCdPnt_Put(&id, p);
        m.cad_points.push_back(id);
    }
    for (int i = 0; i < 3; ++i) {
        CadLinRec l{-8.0 - 4 * i, 0, -8.0 - 4 * i, 80, 0, 1 + i, 1, 6, 3, 1, 16 + i, 0};
        int32_t id = -1;
        MapdbCdLin_Put(&id, l);
        m.cad_lines.push_back(id);
    }
    return m;
}

// Background records under the grid: a point, a polyline, a dashed outline, a circle and a
// text (background files are not part of a saved map).
inline void build_fixture_background() {
    auto style = [](int32_t colour, int32_t kind_or_type, int32_t width, double size) {
        BackgroundStyle s{colour, kind_or_type, width, 0, size};
        BackgroundAttr a;
        std::memcpy(&a, &s, sizeof a);
        return a;
    };
    MapdbHai_Pnt(style(13, 12, 1, 3.0), 50, 50);
    const double xs[] = {-15, 30, 45, 100}, ys[] = {-15, 10, 50, 105};
    MapdbHai_Ply(style(24, 1, 3, 0), 4, xs, ys);
    MapdbHai_Lin(style(8, 2, 1, 0), 85, -10, 85, 110);
    MapdbHai_Cir(style(29, 1, 2, 0), 30, 70, 12);
    BackgroundTextStyle t{19, 0, 4.0, {}};
    const std::u16string w = u"背景";
    std::copy(w.begin(), w.end(), t.text);
    BackgroundTextAttr ta;
    std::memcpy(&ta, &t, sizeof ta);
    MapdbHai_Str(ta, 5, 55, 45, 95);
}

// A 24-bit BMP of w x h pixels: a light checker with a dark frame, written to host_path.
inline void write_fixture_image(const std::string& host_path, int w, int h) {
    const int stride = (w * 3 + 3) & ~3;
    const uint32_t size = uint32_t(54 + stride * h);
    std::vector<uint8_t> b(size, 0);
    auto u32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    u32(2, size);
    u32(10, 54);
    u32(14, 40);
    u32(18, uint32_t(w));
    u32(22, uint32_t(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool frame = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            bool check = ((x / 8) + (y / 8)) % 2 == 0;
            uint8_t* p = &b[54 + size_t(y) * size_t(stride) + size_t(x) * 3];
            p[0] = frame ? 80 : (check ? 230 : 200); // blue
            p[1] = frame ? 60 : (check ? 245 : 225); // green
            p[2] = frame ? 40 : (check ? 210 : 190); // red
        }
    std::ofstream(host_path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(size));
}

} // namespace geopane::testing
