#include "shell/tstab/ts_display.h"

#include "shell/tstab/ts_paint.h"

#include "libs/tslink/tslink.h"

#include "platform/gdi/gdi.h"

namespace olza::tstab {
namespace {

constexpr int kFullCircle = 1296000;
constexpr int kHalfCircle = 648000;
constexpr int kStaleTurn = 3600;
constexpr int kTextUnits = 64;

std::u16string angle_text(int arcsec, int width) {
    WCHAR out[kTextUnits] = {};
    TSLINKGenAngleString(arcsec, width, out);
    out[kTextUnits - 1] = 0;
    return std::u16string(out);
}

std::u16string percent_text(double percent, int width) {
    WCHAR out[kTextUnits] = {};
    TSLINKGenPercentString(percent, width, out);
    out[kTextUnits - 1] = 0;
    return std::u16string(out);
}

} // namespace

std::u16string DistText(double metres, int width) {
    WCHAR out[kTextUnits] = {};
    TSLINKGenDistString(metres, width, out);
    out[kTextUnits - 1] = 0;
    return std::u16string(out);
}

std::array<std::u16string, 3> AngleModeLines(int modeIndex) {
    const std::u16string ha = u"HA:" + angle_text(TSLINKGetAngleData(1), 9);
    const std::u16string hd = u"HD:" + DistText(TSLINKGetDistData(5), 8) + u"m";
    switch (modeIndex) {
    case 1:
        return {ha, u"VD:" + DistText(TSLINKGetDistData(6), 8) + u"m", hd};
    case 2:
        return {u"HL:" + angle_text(TSLINKGetAngleData(2), 9),
                u"V%:" + percent_text(TSLINKGetPercentData(7), 7) + u" %", hd};
    default:
        return {ha, u"VA:" + angle_text(TSLINKXchgV0Dir(TSLINKGetAngleData(3)), 9),
                std::u16string(u"SD") + (TSLINKGetDistStatus(3) == 1 ? u"x" : u":") +
                    DistText(TSLINKGetDistData(4), 8) + u"m"};
    }
}

bool DistanceStale(int haAtLastDistance) {
    const int ha = TSLINKGetAngleData(1);
    if (TSLINKGetDistStatus(3) == 0 || ha == -1 || haAtLastDistance == -1)
        return false;
    int d = (ha - haAtLastDistance) % kFullCircle;
    if (d < 0)
        d += kFullCircle;
    const int turn = d <= kHalfCircle ? d : kFullCircle - d;
    return turn > kStaleTurn;
}

std::array<RECT, 3> AngleLineRects(const RECT& d) {
    const int l = (d.bottom - d.top - 10) / 3;
    return {RECT{d.left + 10, d.top, d.right - 10, d.top + l},
            RECT{d.left + 10, d.top + l, d.right - 10, d.top + 2 * l},
            RECT{d.left + 10, d.top + 2 * l, d.right - 10, d.top + 3 * l + 6}};
}

void PaintLines(HDC dc, const RECT& display, const std::array<RECT, 3>& rects,
                const std::array<std::u16string, 3>& lines, const std::array<bool, 3>& grey, HFONT font) {
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, display.left, display.top, display.right, display.bottom);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    HGDIOBJ old_font = SelectObject(dc, font);
    const UINT align[3] = {DT_BOTTOM, DT_VCENTER, DT_TOP};
    for (int i = 0; i < 3; ++i) {
        RECT rect = rects[i];
        SetTextColor(dc, grey[i] ? kTsStaleGrey : RGB(0, 0, 0));
        DrawText(dc, lines[i].c_str(), -1, &rect, DT_SINGLELINE | DT_LEFT | DT_NOCLIP | align[i]);
    }
    SetTextColor(dc, RGB(0, 0, 0));
    SelectObject(dc, old_font);
}

} // namespace olza::tstab
