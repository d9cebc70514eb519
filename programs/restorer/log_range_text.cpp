/*
 * Words the date range reported by the log driver for display, or a fixed text when the driver
 * returns 0. The times are read only after that result has been tested.
 */
#include "programs/restorer/log_range_text.h"

#include "outside/VIGILANC/vigilanc.h"

namespace olza::restorer {
namespace {

// printf's "%Nd".
std::u16string padded(int v, size_t width) {
    // Pads on the left to a minimum width: 7 in width 2 becomes a space and 7, while longer
    // numbers stay whole.
    const std::string d = std::to_string(v);
    std::u16string t(d.size() < width ? width - d.size() : 0, u' ');
    return t + std::u16string(d.begin(), d.end());
}

std::u16string stamp(int y, int mo, int d, int h, int mi) {
    return padded(y, 4) + u"年" + padded(mo, 2) + u"月" + padded(d, 2) + u"日 " + padded(h, 2) + u"時" +
           padded(mi, 2) + u"分";
}

} // namespace

std::u16string LogRangeText() {
    uint16_t y1 = 0, y2 = 0;
    uint8_t mo1 = 0, d1 = 0, h1 = 0, mi1 = 0, mo2 = 0, d2 = 0, h2 = 0, mi2 = 0;
    if (VigilancyGetDate(&y1, &mo1, &d1, &h1, &mi1, &y2, &mo2, &d2, &h2, &mi2) == 0)
        return u"\n未登録です。";
    return stamp(y1, mo1, d1, h1, mi1) + u" から\n" + stamp(y2, mo2, d2, h2, mi2) +
           u" まで\n登録されています。";
}

} // namespace olza::restorer
