/*
 * Gathers the measurements of one outbound baseline and writes either one of them in full or the
 * difference of two as rows of text. Collect runs through the kinds in a fixed order and fills
 * parallel lists of baselines, dates and direction flags; the entry numbers given to the other
 * methods index those lists. Positions are converted with the current geodetic settings each time
 * something is shown, so nothing converted is kept between views.
 */
#include "programs/kinobs/baseline_data_dialog.h"

#include "programs/kinobs/baseline_check.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "programs/gnss-common/formats.h"

#include "outside/gnsscalc/gnsscalc.h"
#include "outside/mathkit/mathkit.h"

namespace olza::kinobs {

namespace {

double Round3(double v) {
    Calc_marrtn(3, 1, &v);
    return v;
}

std::u16string Fixed3(double v) {
    return gnsscommon::FormatFixed(v, 3);
}

} // namespace

BaselineDataDialog::BaselineDataDialog(int outbound, const std::u16string& rowText, CWnd* parent)
    : DataPairDialog(u"基線データ [" + rowText + u"]", parent), m_outbound(outbound) {}

// Kinds that were not observed are left out, so an entry number is a position among the found
// baselines and not a row of kOrder. With only the outbound baseline and remeasure 2 present,
// remeasure 2 is entry 1. The label, line, date and flag must be added together or the entries
// drift apart.
std::vector<std::u16string> BaselineDataDialog::Collect() {
    static const struct {
        int kind, remeasure;
        const char16_t* label;
    } kOrder[] = {{0, 0, u"往路(→)"},  {1, 0, u"(←)復路"},  {3, 0, u"復路(→)"},  {2, 1, u"再測1(→)"},
                  {2, 2, u"再測2(→)"}, {2, 3, u"再測3(→)"}, {2, 4, u"再測4(→)"}, {2, 5, u"再測5(→)"}};
    std::vector<std::u16string> labels;
    RoverWork& w = Work();
    for (const auto& o : kOrder) {
        Baseline b;
        bool found = false;
        if (w.Lines().Get(o.kind, o.remeasure, m_outbound, &b, &found) != 0 || !found)
            continue;
        if (o.kind == 1)
            Baselines::Swap(b);
        records::ObsRunRec run;
        // A session that cannot be read gives date 0 and the baseline is still listed.
        m_dates.push_back(w.GetSessionById(b.start.id, &run) == 0 ? run.date : 0); // Swap keeps the id
        m_lines.push_back(b);
        m_reversed.push_back(o.kind == 1 ? 1 : 0);
        labels.emplace_back(o.label);
    }
    return labels;
}

// Relies on the combo items standing in the same order as the labels returned by Collect.
void BaselineDataDialog::Tag(CComboBox& first) {
    for (size_t i = 0; i < m_reversed.size(); ++i)
        first.SetItemData(static_cast<int>(i), static_cast<DWORD_PTR>(m_reversed[i]));
}

void BaselineDataDialog::ShowHalf(const BaselineHalf& half, const char16_t* header) {
    const gnsscommon::GeoSetting geo = Settings().Geo();
    double lat = 0, lon = 0, h = 0, x = 0, y = 0, ph = 0, ex = 0, ey = 0, ez = 0;
    gc_GnssToDatum(geo.datum, half.latitude, half.longitude, half.height, &lat, &lon, &h);
    gc_GnssToPlane(geo.datum, geo.zone, half.latitude, half.longitude, half.height, &x, &y, &ph);
    gc_GnssToEcef(geo.datum, half.latitude, half.longitude, half.height, &ex, &ey, &ez);
    // The geoid height is taken off only when the record has one: 90.000 with a geoid height of
    // 40.000 gives 50.000. Without it the ellipsoidal height itself appears in the elevation row.
    const double elevation = records::HasGeoid(half.geoid) ? h - half.geoid : h;
    Row(u"");
    Row(header);
    Row(u"");
    Row(u"観測時刻", ClockTime(half.start));
    Row(u"");
    Row(geo.datum == 0 ? u"GRS-80" : u"ベッセル");
    Row(u"北緯", gnsscommon::FormatLatLon(gc_DegToPacked(&lat)));
    Row(u"東経", gnsscommon::FormatLatLon(gc_DegToPacked(&lon)));
    Row(u"楕円体高", Fixed3(h));
    Row(u"");
    Row(u"平面直角座標");
    Row(u"X", Fixed3(Round3(x)));
    Row(u"Y", Fixed3(Round3(y)));
    Row(u"標高", Fixed3(Round3(elevation)));
    Row(u"");
    Row(u"地心座標");
    Row(u"X", Fixed3(Round3(ex)));
    Row(u"Y", Fixed3(Round3(ey)));
    Row(u"Z", Fixed3(Round3(ez)));
    Row(u"");
    Row(u"RMS", Fixed3(half.averaged1));
    Row(u"PDOP", Fixed3(half.pdop));
    Row(u"解の種類", half.solution != 0 ? u"FIX解" : u"FLOAT解");
}

// The vector is computed from ends already rounded to the millimetre; rounding again here only
// removes the floating-point remainder of the subtraction.
void BaselineDataDialog::ShowOne(int entry) {
    const Baseline& b = m_lines.at(static_cast<size_t>(entry));
    const auto v = BaselineVector(Settings().Geo(), b);
    Begin();
    Row(u"観測日", ShortDate(m_dates.at(static_cast<size_t>(entry))));
    Row(u"");
    Row(u"間接基線");
    Row(u"DX", Fixed3(Round3(v[0])));
    Row(u"DY", Fixed3(Round3(v[1])));
    Row(u"DZ", Fixed3(Round3(v[2])));
    ShowHalf(b.start, u"*** 始点情報 ***");
    ShowHalf(b.end, u"*** 終点情報 ***");
    End();
}

void BaselineDataDialog::ShowPair(int first, int second) {
    // The result is first minus second, with north, east and up taken at the end of the second
    // baseline, so the order of the two choices decides the signs. The components arrive unrounded
    // and are rounded one by one for display.
    const BaselineDifference d = DifferenceOf(Settings().Geo(), m_lines.at(static_cast<size_t>(first)),
                                              m_lines.at(static_cast<size_t>(second)));
    Begin();
    Row(u"間接基線較差");
    const char16_t* const kAxes[] = {u"DX", u"DY", u"DZ"};
    for (size_t i = 0; i < 3; ++i)
        Row(kAxes[i], Fixed3(Round3(d.ecef[i])));
    Row(u"");
    const char16_t* const kLocal[] = {u"DN", u"DE", u"DU"};
    for (size_t i = 0; i < 3; ++i)
        Row(kLocal[i], Fixed3(Round3(d.neu[i])));
    End();
}

} // namespace olza::kinobs
