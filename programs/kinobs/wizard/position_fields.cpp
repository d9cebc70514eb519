/*
 * Fills the three position lines with plane coordinates or with angles, and gives their values a
 * heavier copy of the page's font.
 */
#include "programs/kinobs/wizard/position_fields.h"

#include "programs/kinobs/kinobs_resource.h"

#include "programs/gnss-common/formats.h"

#include "outside/gnsscalc/gnsscalc.h"

#include <string>

namespace olza::kinobs {

namespace {

constexpr int kValues[] = {IDC_WIZ_VALUE1, IDC_WIZ_VALUE2, IDC_WIZ_VALUE3};

std::u16string Angle(double degrees) {
    return gnsscommon::FormatLatLon(gc_DegToPacked(&degrees));
}

} // namespace

// A page without a font of its own is left unchanged, as it is when the bold font cannot be
// created. The controls use the font without owning it, so `bold` has to outlive them.
void BoldPositionValues(CWnd& page, CFont& bold) {
    CFont* font = page.GetFont();
    if (!font)
        return;
    LOGFONT lf{};
    font->GetLogFont(&lf);
    lf.lfWeight = 800;
    if (bold.CreateFontIndirect(&lf))
        for (int id : kValues)
            page.GetDlgItem(id)->SetFont(&bold);
}

void ShowPositionFields(CWnd& page, bool plane, const ShownPosition* p) {
    page.SetDlgItemText(IDC_WIZ_LABEL1, plane ? u"Ｘ ：" : u"緯度：");
    page.SetDlgItemText(IDC_WIZ_LABEL2, plane ? u"Ｙ ：" : u"経度：");
    page.SetDlgItemText(IDC_WIZ_LABEL3, u"標高：");
    // The labels are already set at this point, so they follow the chosen form even without a
    // position.
    if (!p) {
        for (int id : kValues)
            page.SetDlgItemText(id, u"");
        return;
    }
    page.SetDlgItemText(IDC_WIZ_VALUE1,
                        (plane ? gnsscommon::FormatFixed(p->x, 3) + u"  " : Angle(p->lat)).c_str());
    page.SetDlgItemText(IDC_WIZ_VALUE2,
                        (plane ? gnsscommon::FormatFixed(p->y, 3) + u"  " : Angle(p->lon)).c_str());
    page.SetDlgItemText(IDC_WIZ_VALUE3, gnsscommon::FormatFixed(p->elevation, 3).c_str());
}

} // namespace olza::kinobs
