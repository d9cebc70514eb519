/*
 * Reads the stored geodetic settings and shows them as colour and text on two indicators owned by
 * the caller; nothing is cached, so a changed setting appears at the next call.
 */
#include "programs/tableobs/geodetic_indicators.h"

#include "libs/gnssprefs/gnssprefs.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"

namespace olza::tableobs {

void ShowGeodeticSettings(formkit::ColorIndicator& datum, formkit::ColorIndicator& geoid) {
    const int zone = GetGpsJknZahyoKei();
    if (GetIntJkn(u"SokuchiKei") != 0) {
        datum.m_state = formkit::ColorIndicator::kRed;
        datum.SetWindowText(format(u"日本測地系:%d系", zone).c_str());
    } else {
        datum.m_state = formkit::ColorIndicator::kBlue;
        datum.SetWindowText(format(u"世界測地系:%d系", zone).c_str());
    }
    const bool corrected = GetIntJkn(u"GeoHosei") != 0;
    geoid.m_state = corrected ? formkit::ColorIndicator::kGreen : formkit::ColorIndicator::kRed;
    geoid.SetWindowText(corrected ? u"ジオイド補正あり" : u"ジオイド補正なし");
    // The colour state is assigned directly to a member, so a repaint is requested once state and
    // text are both set.
    datum.Invalidate();
    geoid.Invalidate();
}

} // namespace olza::tableobs
