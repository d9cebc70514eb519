/*
 * Manages the point symbols of the measurement figure and draws its grid. SweepSymbols::Setup
 * remembers the figure's former styles and applies the program's own; Save stores the styles then
 * in force and puts the former ones back, so the two calls belong in pairs. DrawGridLines takes
 * its positions from GridFigurePos.
 */
#include "programs/sweepobs/sweep_figure.h"

#include "programs/sweepobs/sweep_plan.h"

#include "libs/prefstore/prefstore.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/format.h"
#include "platform/core/utf.h"

#include <cstdio>

namespace olza::sweepobs {

namespace {

constexpr int kProgram = records::kFaceProgram;

struct FixedSymbol {
    int handle;
    const char16_t* key;
    std::array<int32_t, 4> style;
    int shape;
    const char16_t* legend;
};

// The rows must follow the order of SweepSymbol, because Handle uses the enum value as the index.
constexpr FixedSymbol kFixed[4] = {
    {2, u"BlueCir", {16711680, 8, 0, 1}, 8, u"計測完了点"},
    {3, u"RedCir", {255, 8, 0, 1}, 8, u"計測不可能点"},
    {4, u"NasiCir", {255, 8, 0, 1}, 2, u"旋回指示点"},
    {7, u"NasiBatu", {0, 6, 0, 1}, 3, u"計測対象外点"},
};

// All four numbers must parse; a setting such as "255 8" is dropped whole in favour of the default
// rather than mixed with it.
std::array<int32_t, 4> ReadStyle(const FixedSymbol& s) {
    WCHAR text[260] = {};
    std::array<int32_t, 4> v{};
    if (GetAppJkn(kProgram, s.key, text) != 0 ||
        std::sscanf(to_utf8(text).c_str(), "%d %d %d %d", &v[0], &v[1], &v[2], &v[3]) != 4)
        return s.style;
    return v;
}

} // namespace

void SweepSymbols::Setup() {
    for (size_t i = 0; i < 4; ++i) {
        const FixedSymbol& s = kFixed[i];
        const std::array<int32_t, 4> style = ReadStyle(s);
        KakWin_GetPntHan(s.handle, m_former[i].data());
        // Only the last four values come from the settings. The shape is fixed by the table, and
        // the second value is carried over from the figure.
        const int32_t set[6] = {s.shape, m_former[i][1], style[0], style[1], style[2], style[3]};
        KakWin_ChgPntHan(s.handle, set);
        KakWin_PntHanTtl(s.handle, s.legend);
    }
    if (KakWin_AddPntHan(3, 1, 0, 0, 0, 1, &m_new) != 0)
        m_new = 1;
    m_setUp = true;
}

void SweepSymbols::Save() {
    // Without a prior Setup m_former holds zeros, which must not be written to the figure. The
    // flag also makes a second Save do nothing.
    if (!m_setUp)
        return;
    for (size_t i = 0; i < 4; ++i) {
        // Read back from the figure, so style changes made since Setup are the ones saved.
        int32_t now[6] = {};
        KakWin_GetPntHan(kFixed[i].handle, now);
        SetAppJkn(kProgram, kFixed[i].key, format(u"%d %d %d %d", now[2], now[3], now[4], now[5]).c_str());
        KakWin_ChgPntHan(kFixed[i].handle, m_former[i].data());
    }
    m_setUp = false;
}

int SweepSymbols::Handle(SweepSymbol s) const {
    return kFixed[s].handle;
}

int SweepSymbols::ForStatus(int status) const {
    switch (status) {
    case records::kFacePointMeasured:
        return Handle(kSymbolMeasured);
    case records::kFacePointUnmeasurable:
        return Handle(kSymbolUnmeasurable);
    case records::kFacePointExcluded:
        return Handle(kSymbolExcluded);
    default:
        return m_new;
    }
}

void DrawGridLines(bool slope, const records::FaceGridRecord& grid) {
    int16_t line = 1;
    if (KakWin_AddLinHan(101, 0, 0, 0, 1, 0, &line) != 0)
        line = 1;
    KakWin_FigStt(1, line);
    const int rows = grid.rows > 0 ? grid.rows : 1, columns = grid.columns > 0 ? grid.columns : 1;
    auto at = [&](int r, int c) { return GridFigurePos(slope, grid, r * columns + c); };
    auto segment = [](FigurePos a, FigurePos b) { KakWin_FigMdlLin(a.x, a.y, b.x, b.y); };
    // A slope face moves Y by half of any change in X, as GridFigurePos does, so a tick reaching
    // 0.1 in X leans by 0.05.
    const double shear = slope ? 0.05 : 0.0;
    if (rows >= 2 && columns >= 2) {
        for (int r = 0; r < rows; ++r)
            segment(at(r, 0), at(r, columns - 1));
        for (int c = 0; c < columns; ++c)
            segment(at(0, c), at(rows - 1, c));
    } else if (rows == 1 && columns >= 2) {
        segment(at(0, 0), at(0, columns - 1));
        for (int c = 0; c < columns; ++c) {
            const FigurePos p = at(0, c);
            segment({0.1, p.y + shear}, {-0.1, p.y - shear});
        }
    } else if (rows >= 2) {
        // One column: a single line through the rows, with a cross tick along Y at each point.
        segment(at(0, 0), at(rows - 1, 0));
        for (int r = 0; r < rows; ++r) {
            const FigurePos p = at(r, 0);
            segment({p.x, p.y + 0.1}, {p.x, p.y - 0.1});
        }
    } else {
        segment({0.1, shear}, {-0.1, -shear});
        segment({0, 0.1}, {0, -0.1});
    }
    KakWin_FigEnd();
}

} // namespace olza::sweepobs
