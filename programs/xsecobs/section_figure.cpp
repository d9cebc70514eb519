/*
 * Draws a cross-section as two figure elements, main and auxiliary, from either stored connection
 * points or points the service computes. Both ways hand DrawSection a function that yields the
 * next point of one section, so the joining lines, names and pick handles come from the same code.
 * Each drawing clears the figure and the pick table together, which keeps handles and points in
 * step, and KakWin_Drw ends it. OpenSectionFigure has to run first; the line kind it returns is
 * passed back in for the width lines.
 */
#include "programs/xsecobs/section_figure.h"

#include "outside/resultwin/resultwin.h"
#include "outside/xsecserv/xsecserv.h"

#include <algorithm>
#include <functional>
#include <string>

namespace olza::xsecobs {

namespace {

using records::XsecConnPoint;

constexpr int kMainFigure = 1, kAuxFigure = 2, kWidthFigure = 4;
constexpr int kMainLine = 101, kAuxLine = 102;
constexpr double kLeastSpan = 3.0;

// The range of heights seen so far; any marks that the first height has replaced the initial
// zeros. Span never falls below kLeastSpan, so a flat section still gets a visible centre line:
// heights 10 and 11 give Mid 10.5 and Span 3, a line from 13.5 down to 7.5.
struct Extent {
    double low = 0.0, high = 0.0;
    bool any = false;
    void Add(double h) {
        low = any ? std::min(low, h) : h;
        high = any ? std::max(high, h) : h;
        any = true;
    }
    double Mid() const { return (low + high) / 2.0; }
    double Span() const { return std::max(high - low, kLeastSpan); }
};

// One section joined point to point in its figure element; the extent of its ground heights.
Extent DrawSection(int figure, int line, const std::function<bool(XsecConnPoint*)>& next, bool memos,
                   PickTable* picks) {
    KakWin_FigStt(figure, line);
    Extent e;
    XsecConnPoint p, previous;
    while (next(&p)) {
        // The handle given to the figure is the point's place in the pick table, so a later pick
        // finds its point.
        const int handle = picks->Add(p);
        KakWin_SelPntHan(p.pointClass == 0 ? kKnownKind : kObservedKind);
        char16_t name[8] = {};
        // Seven characters are copied into eight, so the last stays zero and ends the name even
        // when the field is full.
        std::copy_n(p.name, 7, name);
        KakWin_EntPnt(handle, handle, name, p.groundHeight, p.crossDistance);
        if (memos) {
            char16_t memo[18] = {};
            std::copy_n(p.memo, 17, memo);
            KakWin_EntPntMem(handle, memo);
        }
        // Tested before this point is added, so any means that a previous point exists; the first
        // point gets no line.
        if (e.any)
            KakWin_FigMdlLin(previous.groundHeight, previous.crossDistance, p.groundHeight, p.crossDistance);
        e.Add(p.groundHeight);
        previous = p;
    }
    return e;
}

void CentreLine(const Extent& e) {
    KakWin_FigMdlLin(e.Mid() + e.Span(), 0.0, e.Mid() - e.Span(), 0.0);
}

} // namespace

int16_t OpenSectionFigure(HWND screen, int areaCtrlId, int pickCmd) {
    KakWin_Crt();
    KakWin_Lnk(screen, areaCtrlId, pickCmd, 768);
    KakWin_Dsp(1);
    KakWin_PntHanTtl(kKnownKind, u"既知点");
    KakWin_PntHanTtl(kObservedKind, u"観測点");
    int16_t kind = 0;
    KakWin_AddLinHan(101, 0, 0, 0, 1, 255, &kind);
    return kind;
}

void DrawStoredSection(const std::vector<XsecConnPoint>& stored, PickTable* picks) {
    // Returns before clearing, so an earlier drawing and its pick table stay as they were.
    if (stored.empty())
        return;
    KakWin_DrwClr();
    picks->Clear();
    for (int section : {0, 1}) {
        size_t at = 0;
        auto next = [&](XsecConnPoint* p) {
            while (at < stored.size() && stored[at].section != section)
                ++at;
            if (at >= stored.size())
                return false;
            *p = stored[at++];
            return true;
        };
        const Extent e = DrawSection(section == 0 ? kMainFigure : kAuxFigure, section == 0 ? kMainLine : kAuxLine,
                                     next, false, picks);
        // The centre line belongs to the main element and has to be drawn before KakWin_FigEnd
        // closes it.
        if (section == 0)
            CentreLine(e);
        KakWin_FigEnd();
    }
    KakWin_Drw(0);
}

void DrawComputedSection(int workRecord, int setupIndex, bool widthLines, int16_t widthKind, PickTable* picks) {
    KakWin_DrwClr();
    picks->Clear();
    const int n = setupIndex == -1 ? OsrvKsncal(workRecord) : OsrvKsncalLocal(workRecord, setupIndex);
    if (n < 1) {
        KakWin_Drw(0); // the cleared figure, not the last one
        return;
    }
    Extent main;
    for (int section : {0, 1}) {
        // Reset for each section, so the search starts again with findfirst; a nonzero result ends
        // the section.
        bool first = true;
        auto next = [&](XsecConnPoint* p) {
            const int rc = first ? OsrvKsnfindfirst(section, p) : OsrvKsnfindnext(p);
            first = false;
            return rc == 0;
        };
        const Extent e = DrawSection(section == 0 ? kMainFigure : kAuxFigure, section == 0 ? kMainLine : kAuxLine,
                                     next, true, picks);
        if (section == 0) {
            CentreLine(e);
            main = e;
        }
        KakWin_FigEnd();
    }
    const Widths w = ReadWidths();
    if (widthLines && w.display) {
        KakWin_FigStt(kWidthFigure, widthKind);
        // Taken from the main section's extent, so the width lines are as long as the centre line.
        // Left is negative cross distance: a left width of 5 is drawn at -5.
        const double top = main.Mid() + main.Span(), bottom = main.Mid() - main.Span();
        if (w.hasLeft && w.left > 0.0)
            KakWin_FigMdlLin(top, -w.left, bottom, -w.left);
        if (w.hasRight && w.right > 0.0)
            KakWin_FigMdlLin(top, w.right, bottom, w.right);
        KakWin_FigEnd();
    }
    KakWin_Drw(0);
}

} // namespace olza::xsecobs
