/*
 * Walks the store's tables with their Top and Red calls and writes each element as one line that
 * starts with a letter tag, so stores with equal content give equal text and a difference can be
 * traced to its element. One function covers the map elements, the other the CAD elements and the
 * observations, and the hash reduces either text to 64 bits. The walks move the tables' own
 * reading positions, so neither function should be called in the middle of another walk over the
 * same tables.
 */
#pragma once
// The whole map store as one text, element by element through the exports, so that the map
// before a kill and after the take-over can be compared; and its FNV-1a hash.

#include "libs/geopane/geopane.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace geopane::testing {

inline std::string map_text() {
    std::string out;
    char line[256];
    // Writes each UTF-16 unit as its decimal number and a dot, so "AB" becomes "65.66.". The
    // output stays plain ASCII, and a space or line break inside a name cannot be taken for a
    // separator.
    auto text = [](const char16_t* t) {
        std::string s;
        for (; *t; ++t)
            s += std::to_string(static_cast<int>(*t)) + ".";
        return s;
    };
    int32_t id = 0;
    MapPntRec p{};
    if (MapdbPnt_Top() == 0)
        while (MapdbPnt_Red(&id, &p) == 0) {
            // Seventeen significant digits are enough to tell any two different doubles apart, so
            // even a change in the last bit of a coordinate shows in the text.
            std::snprintf(line, sizeof line, "P %d %d %s %.17g %.17g %.17g %d %d %d %d %d\n", id, p.number,
                          text(p.name).c_str(), p.x, p.y, p.z, p.zKnown, p.layer, p.mark, p.colour, p.source);
            out += line;
        }
    MapLinRec l{};
    if (MapdbLin_Top() == 0)
        while (MapdbLin_Red(&id, &l) == 0) {
            std::snprintf(line, sizeof line, "L %d %d %d %d %d %d %d %d %d %d\n", id, l.start, l.end, l.layer,
                          l.lineType, l.width, l.pattern1, l.pattern2, l.pattern3, l.colour);
            out += line;
        }
    int32_t count = 0;
    MapPlyAttr a{};
    if (MapdbPly_Top() == 0)
        while (MapdbPly_Red(&id, &count, &a) == 0) {
            // Red gives the vertex count and RedLst then fills the list of that same polyline, so
            // the vector is sized first and the list is fetched before the next Red.
            std::vector<int32_t> v(static_cast<size_t>(count));
            MapdbPly_RedLst(v.data());
            std::snprintf(line, sizeof line, "Y %d %d %d %d %d %d %d %d :", id, a.layer, a.lineType, a.width,
                          a.pattern1, a.pattern2, a.pattern3, a.colour);
            out += line;
            // The ids are added straight to the text, not through the fixed buffer, because their
            // number has no limit here.
            for (int32_t x : v)
                out += " " + std::to_string(x);
            out += "\n";
        }
    GenHeadRec h{};
    MapTimeRec t{};
    if (MapdbGen_Top() == 0)
        while (MapdbGen_Red(&id, &count, &h, &t) == 0) {
            std::vector<int32_t> v(static_cast<size_t>(count));
            MapdbGen_RedLst(v.data());
            // The time is one run of zero-padded digits, so month 3 and day 5 print as 0305 and
            // cannot be confused with other values.
            std::snprintf(line, sizeof line, "G %d %d %d %d %d %d %d %04d%02d%02d%02d%02d%02d :", id, h.kind,
                          h.layer, h.colour, h.line.markOrType, h.line.width, h.attribute, t.year, t.month,
                          t.day, t.hour, t.minute, t.second);
            out += line;
            for (int32_t x : v)
                out += " " + std::to_string(x);
            out += "\n";
        }
    MapStrRec s{};
    if (MapdbStr_Top() == 0)
        while (MapdbStr_Red(&id, &s) == 0) {
            std::snprintf(line, sizeof line, "S %d %s %.17g %.17g %.17g %d %d %d %d\n", id,
                          text(s.text).c_str(), s.x, s.y, s.size, s.layer, s.flag, s.aux, s.colour);
            out += line;
        }
    return out;
}

// CAD elements and observation records, as map_text() gives the map elements.
inline std::string cad_and_observation_text() {
    std::string out;
    // The longest line is that of an H record: five doubles of up to 24 characters and eleven
    // integers of up to 11 come to about 250 with the separators.
    char line[320];
    int32_t id = 0;
    CadPntRec p{};
    if (MapdbCdPnt_Top() == 0)
        while (MapdbCdPnt_Red(&id, &p) == 0) {
            std::snprintf(line, sizeof line, "CP %d %.17g %.17g %d %d %d\n", id, p.x, p.y, p.layer, p.mark,
                          p.colour);
            out += line;
        }
    CadLinRec l{};
    if (MapdbCdLin_Top() == 0)
        while (MapdbCdLin_Red(&id, &l) == 0) {
            std::snprintf(line, sizeof line, "CL %d %.17g %.17g %.17g %.17g %d %d %d %d %d %d %d\n", id, l.x1,
                          l.y1, l.x2, l.y2, l.layer, l.lineType, l.width, l.pattern1, l.pattern2, l.pattern3,
                          l.colour);
            out += line;
        }
    int32_t count = 0;
    CadPlyAttr a{};
    if (MapdbCdPly_Top() == 0)
        while (MapdbCdPly_Red(&id, &count, &a) == 0) {
            // CAD polylines carry their own coordinates instead of point ids, so two arrays are
            // filled. The head is already in the text when the loop below reuses the buffer for
            // each pair.
            std::vector<double> x(static_cast<size_t>(count)), y(static_cast<size_t>(count));
            MapdbCdPly_RedLst(x.data(), y.data());
            std::snprintf(line, sizeof line, "CY %d %d %d %d %d %d %d %d %d :", id, a.closed, a.layer,
                          a.lineType, a.width, a.pattern1, a.pattern2, a.pattern3, a.colour);
            out += line;
            for (size_t i = 0; i < x.size(); ++i) {
                std::snprintf(line, sizeof line, " %.17g,%.17g", x[i], y[i]);
                out += line;
            }
            out += "\n";
        }
    HvdRec h{};
    MapTimeRec t{};
    // Observations are read without an id, so their order in the walk is what places them in the
    // text.
    if (MapdbHvd_Top() == 0)
        while (MapdbHvd_Red(&h, &t) == 0) {
            std::snprintf(line, sizeof line,
                          "H %d %d %d %.17g %.17g %d %.17g %.17g %.17g %d %04d%02d%02d%02d%02d%02d\n", h.kind,
                          h.instrumentPoint, h.targetPoint, h.horizontal, h.vertical, h.hasDistance,
                          h.distance, h.targetHeight, h.instrumentHeight, h.attribute, t.year, t.month, t.day,
                          t.hour, t.minute, t.second);
            out += line;
        }
    GpsRec g{};
    if (MapdbGps_Top() == 0)
        while (MapdbGps_Red(&g, &t) == 0) {
            std::snprintf(line, sizeof line,
                          "N %d %d %d %.17g %.17g %.17g %.17g %d %04d%02d%02d%02d%02d%02d\n", g.method,
                          g.fixState, g.point, g.position[0], g.position[1], g.position[2], g.antennaHeight,
                          g.attribute, t.year, t.month, t.day, t.hour, t.minute, t.second);
            out += line;
        }
    return out;
}

inline uint64_t fnv1a(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    // The bytes are taken as unsigned: a negative char would be sign-extended and flip the upper
    // bits of the hash too. The multiplication wraps modulo 2^64, which is well defined for an
    // unsigned type.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace geopane::testing
