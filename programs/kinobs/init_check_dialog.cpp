/*
 * Fills a list with either one measurement in full or the differences between two, as m_second
 * decides once in OnInitDialog. The full view converts the record's latitude, longitude and height
 * separately into the job's datum, plane coordinates and earth-centred coordinates. The difference
 * view leaves the calculation to Compare and the rows to the shared helpers. Nothing is stored
 * here; the dialog works on its own copies of both records.
 */
#include "programs/kinobs/init_check_dialog.h"

#include "programs/kinobs/diff_rows.h"
#include "programs/kinobs/differences.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "programs/gnss-common/formats.h"

#include "libs/prefstore/prefstore.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "outside/mathkit/mathkit.h"

#include <bit>

namespace olza::kinobs {

namespace {

// Calc_marrtn works on v through the pointer, with the user's ZhyHoho preference, before the text
// is made. As v is passed by value, the caller's number stays as it was.
std::u16string Rounded3(double v) {
    Calc_marrtn(3, GetIntJkn(u"ZhyHoho"), &v);
    return gnsscommon::FormatFixed(v, 3);
}

} // namespace

InitCheckDialog::InitCheckDialog(bool second, const records::RtkObsRec& first,
                                 const records::RtkObsRec& current, CWnd* parent)
    : TDialog(IDD_INIT_CHECK, parent), m_second(second), m_first(first), m_current(current) {}

BOOL InitCheckDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    SetWindowText(m_second ? u"初期化１回目との較差" : u"初期化チェック(１回目)");
    m_list.SubclassDlgItem(IDC_DIFF_LIST, this);
    SetUpDiffList(m_list);
    // Drawing is off while the rows go in and must be turned on again afterwards, or the list
    // would not repaint.
    m_list.SetRedraw(FALSE);
    if (m_second)
        ShowDifferences();
    else
        ShowFirst();
    m_list.SetRedraw(TRUE);
    return TRUE;
}

void InitCheckDialog::ShowFirst() {
    const auto geo = Settings().Geo();
    const records::RtkObsRec& r = m_first;
    double lat = 0, lon = 0, h = 0;
    gc_GnssToDatum(geo.datum, r.latitude, r.longitude, r.height, &lat, &lon, &h);
    double x = 0, y = 0, elev = 0;
    gc_GnssToPlane(geo.datum, geo.zone, r.latitude, r.longitude, r.height, &x, &y, &elev);
    // The geoid height comes off only when the record holds one: 75.250 with a geoid of 38.100
    // shows 37.150. Otherwise the height from the plane conversion is shown as it is.
    if (records::HasGeoid(r.geoid))
        elev -= r.geoid;
    double ex = 0, ey = 0, ez = 0;
    gc_GnssToEcef(geo.datum, r.latitude, r.longitude, r.height, &ex, &ey, &ez);
    AddRow(m_list, geo.datum != 0 ? u"ベッセル" : u"GRS-80");
    AddRow(m_list, u"北緯", gnsscommon::FormatLatLon(gc_DegToPacked(&lat)));
    AddRow(m_list, u"東経", gnsscommon::FormatLatLon(gc_DegToPacked(&lon)));
    AddRow(m_list, u"楕円体高", gnsscommon::FormatFixed(h, 3));
    AddRow(m_list, u"");
    AddRow(m_list, u"平面直角");
    AddRow(m_list, u"X", Rounded3(x));
    AddRow(m_list, u"Y", Rounded3(y));
    AddRow(m_list, u"標高", Rounded3(elev));
    AddRow(m_list, u"");
    AddRow(m_list, u"地心座標");
    AddRow(m_list, u"X", Rounded3(ex));
    AddRow(m_list, u"Y", Rounded3(ey));
    AddRow(m_list, u"Z", Rounded3(ez));
    AddRow(m_list, u"");
    AddRow(m_list, u"PDOP", gnsscommon::FormatFixed(r.pdop, 3));
    AddRow(m_list, u"RMS", gnsscommon::FormatFixed(r.averaged1, 3));
    AddRow(m_list, u"");
    AddRow(m_list, u"分散共分散");
    // The upper triangle of the symmetric 3 by 3 matrix, row by row; the labels must keep the
    // order of the statistics array.
    const char16_t* const kTerms[] = {u"XX", u"XY", u"XZ", u"YY", u"YZ", u"ZZ"};
    for (size_t i = 0; i < 6; ++i) {
        const uint32_t bits = r.statistics[i]; // a copy: the packed member may be unaligned
        // The stored integer is the bit pattern of a float, so it is reinterpreted and not
        // converted: 0x3F800000 gives 1.0, where a cast would give 1065353216.
        AddRow(m_list, kTerms[i], gnsscommon::FormatExponent(std::bit_cast<float>(bits)));
    }
}

void InitCheckDialog::ShowDifferences() {
    AddDifferenceRows(m_list);
    // The local components at the base station chosen for the job.
    records::BaseStationRec base;
    // When the base can't be read, Compare gets null instead of the unfilled record.
    const bool haveBase = Work().ReadBase(Work().job.chosenBase, &base) == 0;
    const Differences d =
        Compare(Settings().Geo(), m_first, m_current, haveBase ? &base : nullptr, GetIntJkn(u"ZhyHoho"));
    // The namespace is needed: inside the class the plain name finds this member, which takes no
    // arguments.
    kinobs::ShowDifferences(m_list, d, Settings().check.diffXY, Settings().check.diffZ);
}

} // namespace olza::kinobs
