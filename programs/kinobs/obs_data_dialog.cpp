/*
 * Gathers the stored observations of one point and prints either one of them in full or the
 * differences between two. Collect runs first: it reads the records from the work file, keeps them
 * in m_records with their dates in m_dates, and returns one label per record. ShowOne and ShowPair
 * then use the entry numbers as indexes into those vectors. Both write their rows between Begin
 * and End and convert positions under the datum and zone set at that moment, so nothing converted
 * is kept.
 */
#include "programs/kinobs/obs_data_dialog.h"

#include "programs/kinobs/baseline_check.h"
#include "programs/kinobs/differences.h"
#include "programs/kinobs/reg_data_dialog.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "programs/gnss-common/formats.h"

#include "libs/prefstore/prefstore.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/format.h"

#include <bit>

namespace olza::kinobs {

namespace {

std::u16string Fixed3(double v) {
    return gnsscommon::FormatFixed(v, 3);
}

// Rounds with the fixed method 1 before formatting, whatever "ZhyHoho" says; ShowPair hands that
// setting to Compare instead.
std::u16string Rounded3(double v) {
    Calc_marrtn(3, 1, &v);
    return Fixed3(v);
}

} // namespace

ObsDataDialog::ObsDataDialog(int32_t point, const std::u16string& rowText, CWnd* parent)
    : DataPairDialog(u"観測データ表示 [" + rowText + u"]", parent), m_point(point) {}

std::vector<std::u16string> ObsDataDialog::Collect() {
    std::vector<std::u16string> labels;
    const RoverWork& w = Work();
    for (int i = 0; i < w.ObservationCount() && m_records.size() < kMaxRecords; ++i) {
        // The index entry is enough to pass over other points without reading their full records.
        if (w.IndexEntry(i).point != m_point)
            continue;
        records::RtkObsRec r;
        // An unreadable or hidden record is skipped before anything is pushed, which keeps labels,
        // records and dates at the same index.
        if (w.GetObservation(i, &r) != 0 || !ShownOnInspection(r))
            continue;
        records::ObsRunRec run;
        // The run's date is preferred; the observation's own date stands in when its run cannot be
        // read.
        m_dates.push_back(w.GetSessionById(r.id, &run) == 0 ? run.date : r.date);
        m_records.push_back(r);
        const std::u16string label = ObservationTypeText(r, false);
        labels.push_back(label.empty() ? u"???" : label);
    }
    return labels;
}

void ObsDataDialog::ShowOne(int entry) {
    const records::RtkObsRec& r = m_records.at(static_cast<size_t>(entry));
    const gnsscommon::GeoSetting geo = Settings().Geo();
    double lat = 0, lon = 0, h = 0, x = 0, y = 0, elev = 0, ex = 0, ey = 0, ez = 0;
    // All three conversions start from the stored receiver position, not from one another's
    // results.
    gc_GnssToDatum(geo.datum, r.latitude, r.longitude, r.height, &lat, &lon, &h);
    gc_GnssToPlane(geo.datum, geo.zone, r.latitude, r.longitude, r.height, &x, &y, &elev);
    gc_GnssToEcef(geo.datum, r.latitude, r.longitude, r.height, &ex, &ey, &ez);
    // The plane conversion's height becomes an elevation only when the record carries a geoid
    // height: 100.000 with a geoid height of 37.500 shows 62.500.
    if (records::HasGeoid(r.geoid))
        elev -= r.geoid;
    Begin();
    Row(u"観測日", ShortDate(m_dates.at(static_cast<size_t>(entry))));
    Row(u"観測時刻", ClockTime(r.start));
    Row(u"");
    Row(geo.datum != 0 ? u"ベッセル" : u"GRS-80");
    Row(u"北緯", gnsscommon::FormatLatLon(gc_DegToPacked(&lat)));
    Row(u"東経", gnsscommon::FormatLatLon(gc_DegToPacked(&lon)));
    Row(u"楕円体高", Fixed3(h));
    Row(u"");
    Row(u"平面直角座標");
    Row(u"X", Rounded3(x));
    Row(u"Y", Rounded3(y));
    Row(u"標高", Fixed3(elev));
    Row(u"");
    Row(u"地心座標");
    Row(u"X", Rounded3(ex));
    Row(u"Y", Rounded3(ey));
    Row(u"Z", Rounded3(ez));
    Row(u"");
    Row(u"取得衛星数", format(u"%2d", r.satellites));
    Row(u"RMS", Fixed3(r.averaged1));
    Row(u"PDOP", Fixed3(r.pdop));
    // StoreObservation passes 0 for an attribute left empty, so values below 1 show as blank.
    Row(u"属性", r.attribute >= 1 ? format(u"%2d", static_cast<int>(r.attribute)) : u"");
    Row(u"解の種類", r.solution != 0 ? u"FIX解" : u"FLOAT解");
    Row(u"");
    Row(u"分散共分散");
    const char16_t* const kTerms[] = {u"XX", u"XY", u"XZ", u"YY", u"YZ", u"ZZ"};
    // The six statistics are float bit patterns held in 32-bit integers, in the order of kTerms:
    // the upper triangle of the symmetric matrix, row by row.
    for (size_t i = 0; i < 6; ++i) {
        const uint32_t bits = r.statistics[i]; // a copy: the packed member may be unaligned
        Row(kTerms[i], gnsscommon::FormatExponent(std::bit_cast<float>(bits)));
    }
    End();
}

// The height difference compares elevations only when both records carry a geoid height, else the
// ellipsoidal heights; without a readable base record north, east and up stay empty.
void ObsDataDialog::ShowPair(int first, int second) {
    records::BaseStationRec base;
    const bool haveBase = Work().ReadBase(Work().job.chosenBase, &base) == 0;
    const Differences d =
        Compare(Settings().Geo(), m_records.at(static_cast<size_t>(first)),
                m_records.at(static_cast<size_t>(second)), haveBase ? &base : nullptr, GetIntJkn(u"ZhyHoho"));
    Begin();
    Row(u"平面直角座標");
    Row(u"DX", Fixed3(d.dx));
    Row(u"DY", Fixed3(d.dy));
    Row(u"標高差", Fixed3(d.dh));
    Row(u"");
    Row(u"地心座標");
    Row(u"DX", Fixed3(d.ex));
    Row(u"DY", Fixed3(d.ey));
    Row(u"DZ", Fixed3(d.ez));
    Row(u"");
    // The three labels are written even when d.neu is empty, so the layout stays the same.
    const char16_t* const kLocal[] = {u"DN", u"DE", u"DU"};
    for (size_t i = 0; i < 3; ++i)
        Row(kLocal[i], d.neu ? Fixed3((*d.neu)[i]) : u"");
    End();
}

} // namespace olza::kinobs
