/*
 * Turns one computed calculation into calls on the figure window. The figure is cleared, the
 * method's input points, results, lines and circles are entered, and a single draw ends the run.
 * The window keeps a current point kind and a current line kind, so a selection holds for the
 * entries that follow it and has to come first. Lines name their ends by the ids under which
 * points were entered, while circles and widened lines are given by coordinates.
 */
#include "programs/crosscalc/result_figure.h"

#include "programs/crosscalc/entry_list.h"
#include "programs/crosscalc/marker_styles.h"

#include "outside/resultwin/resultwin.h"

#include <string>

namespace olza::crosscalc {

namespace {

// The point entered under its own number; its place, or none when it has no coordinates.
XY InputPoint(int number) {
    std::u16string name;
    XY p;
    if (LookupPoint(number, &name, &p.x, &p.y) == 0)
        KakWin_EntPnt(number, number, name.c_str(), p.x, p.y);
    return p;
}

// Result ids are negative, -1 for the first and -2 for the second, which keeps them apart from
// input points entered under their own numbers.
void Result(int id, double x, double y) {
    KakWin_EntPnt(id, 0, u"", x, y);
}

void Lines(int kind, std::initializer_list<std::pair<int, int>> lines) {
    KakWin_SelLinHan(kind);
    for (const auto& [a, b] : lines)
        KakWin_EntLin(a, b);
}

// For a line whose ends are not entered points. The element number tells the figures of one
// drawing apart: 1 for A-B, 2 for C-D.
void Segment(int element, double x1, double y1, double x2, double y2) {
    KakWin_FigStt(element, kHelpLineKind);
    KakWin_FigMdlLin(x1, y1, x2, y2);
    KakWin_FigEnd();
}

// Methods 2 and 6: the solutions, result 1 in green and result 2 in red.
void Solutions(const TwoPointResult& two) {
    KakWin_SelPntHan(kGreenKind);
    Result(-1, two.x1, two.y1);
    if (two.count >= 2) {
        KakWin_SelPntHan(kRedKind);
        Result(-2, two.x2, two.y2);
    }
}

} // namespace

void DrawResultFigure(const CalcRecord& record, const Outcome& o) {
    KakWin_DrwClr();
    // This kind stays selected until a case picks green or red, so inputs have to be entered
    // before results.
    KakWin_SelPntHan(kInputKind);
    switch (record.method()) {
    case kFourPoint: {
        const auto m = record.as<FourPointRecord>();
        for (int no : {m.noA, m.noB, m.noC, m.noD})
            InputPoint(no);
        KakWin_SelPntHan(kRedKind);
        Result(-1, o.four.x, o.four.y);
        // The widened line runs beside its base line. With A (0, 0), B (100, 0) and 2 to the left,
        // the segment goes from (0, -2) to (100, -2).
        if (o.four.widenedAB)
            Segment(1, o.four.abx, o.four.aby, o.four.bbx, o.four.bby);
        if (o.four.widenedCD)
            Segment(2, o.four.cdx, o.four.cdy, o.four.ddx, o.four.ddy);
        Lines(kBaseLineKind, {{m.noA, m.noB}, {m.noC, m.noD}});
        break;
    }
    case kTwoCircle: {
        const auto m = record.as<TwoCircleRecord>();
        const XY a = InputPoint(m.noA);
        const XY b = InputPoint(m.noB);
        Solutions(o.two);
        Lines(kBaseLineKind, {{m.noA, m.noB}});
        // Circles need coordinates, hence the places kept from InputPoint; one element holds both
        // circles.
        KakWin_FigStt(1, kBaseLineKind);
        KakWin_FigMdlCir(a.x, a.y, m.radiusA);
        KakWin_FigMdlCir(b.x, b.y, m.radiusB);
        KakWin_FigEnd();
        break;
    }
    case kOffsetPoint: {
        const auto m = record.as<OffsetPointRecord>();
        InputPoint(m.noA);
        InputPoint(m.noB);
        if (o.offset.distanceFlag == 1) {
            KakWin_SelPntHan(kGreenKind);
            Result(-1, o.offset.x1, o.offset.y1);
        }
        if (o.offset.offsetFlag == 1) {
            KakWin_SelPntHan(kRedKind);
            Result(-2, o.offset.x2, o.offset.y2);
        }
        KakWin_SelLinHan(kBaseLineKind);
        // Joining -1 and -2 needs both results entered above; with only a distance or only an
        // offset, one of them does not exist.
        if (o.offset.distanceFlag == 1 && o.offset.offsetFlag == 1)
            KakWin_EntLin(-1, -2);
        KakWin_EntLin(m.noA, m.noB);
        break;
    }
    case kTwoDirection: {
        const auto m = record.as<TwoDirectionRecord>();
        InputPoint(m.noA);
        InputPoint(m.noB);
        KakWin_SelPntHan(kRedKind);
        Result(-1, o.point.x, o.point.y);
        // Here -1 is the intersection just entered, so each help line runs from a base point to
        // it.
        Lines(kHelpLineKind, {{m.noA, -1}, {m.noB, -1}});
        Lines(kBaseLineKind, {{m.noA, m.noB}});
        break;
    }
    case kDivideLine: {
        const auto m = record.as<DivideLineRecord>();
        InputPoint(m.noA);
        InputPoint(m.noB);
        KakWin_SelPntHan(kRedKind);
        // Three division points get -1, -2 and -3. The cast comes before the minus because
        // negating an unsigned size_t would wrap.
        for (size_t i = 0; i < o.xs.size(); ++i)
            Result(-static_cast<int>(i + 1), o.xs[i], o.ys[i]);
        Lines(kBaseLineKind, {{m.noA, m.noB}});
        break;
    }
    case kCircleLine: {
        const auto m = record.as<CircleLineRecord>();
        InputPoint(m.noA);
        InputPoint(m.noB);
        const XY centre = InputPoint(m.noCentre);
        Solutions(o.two);
        Lines(kBaseLineKind, {{m.noA, m.noB}});
        KakWin_FigStt(1, kBaseLineKind);
        KakWin_FigMdlCir(centre.x, centre.y, m.radius);
        KakWin_FigEnd();
        break;
    }
    default:
        break;
    }
    // An unknown method gets here too and draws the cleared figure with nothing entered.
    KakWin_Drw(0);
}

} // namespace olza::crosscalc
