/*
 * Shows the datum and geoid settings as text and colour: a nonzero datum is the Japanese one in
 * red, zero the world one in blue; geoid correction is green when on, red when off.
 */
#include "plugins/satplot/geodesy_labels.h"

#include "plugins/satplot/plugin_state.h"
#include "plugins/satplot/satplot_resource.h"

#include "platform/core/format.h"
#include "platform/mfc/wnd.h"

namespace olza::satplot {

void ShowGeodesyLabels(CWnd* dialog, formkit::ColorIndicator& datum, formkit::ColorIndicator& geoid) {
    const PluginState& s = plugin();
    // Subclassed before the text is set, as the indicator has no window until then.
    datum.SubclassDlgItem(IDC_GS_DATUM, dialog);
    datum.SetWindowText(format(s.datum != 0 ? u"日本測地系:%d系" : u"世界測地系:%d系", s.zone).c_str());
    datum.m_state = s.datum != 0 ? formkit::ColorIndicator::kRed : formkit::ColorIndicator::kBlue;
    geoid.SubclassDlgItem(IDC_GS_GEOID, dialog);
    geoid.SetWindowText(s.geoid != 0 ? u"ジオイド補正あり" : u"ジオイド補正なし");
    geoid.m_state = s.geoid != 0 ? formkit::ColorIndicator::kGreen : formkit::ColorIndicator::kRed;
}

} // namespace olza::satplot
