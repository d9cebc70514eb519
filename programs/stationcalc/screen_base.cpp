/*
 * Gives the screens their small helpers for enabling controls and setting texts, and formats
 * result fields so that the kNotAvailable marker comes out as an empty string.
 */
#include "programs/stationcalc/screen_base.h"

#include "programs/stationcalc/resection.h"

#include "libs/formkit/survey_rounding.h"
#include "platform/core/format.h"

#include <cmath>

namespace olza::stationcalc {

void StationScreen::Enable(int id, bool on) {
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(on ? TRUE : FALSE);
}

void StationScreen::SetText(int id, const std::u16string& text) {
    SetDlgItemText(id, text.c_str());
}

// The comparison is exact: just the marker value itself counts as missing, and 0.0 is available.
bool Available(double v) {
    return v != kNotAvailable;
}

std::u16string CoordText(double v) {
    return Available(v) ? format(u"%13.*f", int(StationWork::Get().rounding.zhyKeta), v) : u"";
}

std::u16string SigmaText(double v) {
    return Available(v) ? format(u"%.3f", std::fabs(v)) : u"";
}

} // namespace olza::stationcalc
