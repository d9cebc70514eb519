/*
 * Decides whether the repeated measurements of an outbound baseline agree, and builds the marks of
 * the direct method's point list. For the indirect method, an outbound baseline is gathered with
 * its returns and remeasures, each is turned into an Earth-centred vector, and the difference of
 * two vectors is expressed in north, east and up and held against the tolerances. The counts from
 * that pass then choose the message for the surveyor. The direct method's rows come from one walk
 * over the record index and share no data with the baseline pass.
 */
#include "programs/kinobs/baseline_check.h"

#include "outside/gnsscalc/gnsscalc.h"
#include "outside/mathkit/mathkit.h"

#include <cmath>

namespace olza::kinobs {

namespace {

using Triple = std::array<double, 3>;

double Rounded(double v) {
    Calc_marrtn(3, 1, &v);
    return v;
}

Triple Ecef(const gnsscommon::GeoSetting& geo, const BaselineHalf& h) {
    Triple p{};
    gc_GnssToEcef(geo.datum, h.latitude, h.longitude, h.height, &p[0], &p[1], &p[2]);
    return {Rounded(p[0]), Rounded(p[1]), Rounded(p[2])};
}

bool PairAgrees(const gnsscommon::GeoSetting& geo, const Baseline& a, const Baseline& b, double ne,
                double u) {
    const Triple d = BaselineDifferenceMm(geo, a, b);
    return std::fabs(d[0]) <= ne && std::fabs(d[1]) <= ne && std::fabs(d[2]) <= u;
}

// Adds or removes the star only when the row's state changes, so repeated inspections of the same
// row texts never pile up stars.
void Mark(std::u16string& row, bool on) {
    const bool has = !row.empty() && row.front() == u'*';
    if (on && !has)
        row.insert(row.begin(), u'*');
    else if (!on && has)
        row.erase(row.begin());
}

std::u16string Utf16(const char* s) {
    std::u16string out;
    for (; *s; ++s)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*s)));
    return out;
}

std::u16string Format(const char16_t* pattern, std::initializer_list<int> values) {
    // The patterns hold only %d; each is replaced in turn.
    std::u16string out(pattern);
    for (int v : values) {
        const size_t at = out.find(u"%d");
        if (at == std::u16string::npos)
            break;
        out.replace(at, 2, Utf16(std::to_string(v).c_str()));
    }
    return out;
}

} // namespace

std::vector<Baseline> InspectionSet(const Baselines& lists, int outbound) {
    std::vector<Baseline> set;
    auto take = [&](int kind, int remeasure) {
        Baseline b;
        bool found = false;
        if (lists.Get(kind, remeasure, outbound, &b, &found) != 0 || !found)
            return;
        // Get hands the reverse return over as it was observed, from the outbound end to the
        // outbound start. Left that way its vector would point the opposite way, and its
        // difference from the outbound one would be about twice the baseline length.
        if (kind == 1)
            Baselines::Swap(b);
        set.push_back(b);
    };
    take(0, 0);
    take(1, 0);
    take(3, 0);
    for (int m = 1; m <= 5; ++m)
        take(2, m);
    return set;
}

std::array<double, 3> BaselineVector(const gnsscommon::GeoSetting& geo, const Baseline& b) {
    const Triple s = Ecef(geo, b.start), e = Ecef(geo, b.end);
    return {e[0] - s[0], e[1] - s[1], e[2] - s[2]};
}

BaselineDifference DifferenceOf(const gnsscommon::GeoSetting& geo, const Baseline& a, const Baseline& b) {
    const Triple va = BaselineVector(geo, a), vb = BaselineVector(geo, b);
    const double dX = va[0] - vb[0], dY = va[1] - vb[1], dZ = va[2] - vb[2];
    double phi = 0, lambda = 0, h = 0;
    // The local axes stand at the end of b, so exchanging a and b flips the signs and also moves
    // the place where north and up are taken. At latitude 0 and longitude 0 the formulas below
    // reduce to north = dZ, east = dY and up = dX.
    gc_GnssToDatum(geo.datum, b.end.latitude, b.end.longitude, b.end.height, &phi, &lambda, &h);
    Calc_degrad(&phi);
    Calc_degrad(&lambda);
    const double sp = std::sin(phi), cp = std::cos(phi), sl = std::sin(lambda), cl = std::cos(lambda);
    return {
        {dX, dY, dZ},
        {-sp * cl * dX - sp * sl * dY + cp * dZ, -sl * dX + cl * dY, cp * cl * dX + cp * sl * dY + sp * dZ}};
}

std::array<double, 3> BaselineDifferenceMm(const gnsscommon::GeoSetting& geo, const Baseline& a,
                                           const Baseline& b) {
    Triple neu = DifferenceOf(geo, a, b).neu;
    // Rounding comes before scaling, so a component of 0.0204 m becomes 0.020 m and then 20 mm,
    // which still passes a tolerance of 20.
    for (double& v : neu)
        v = Rounded(v) * 1000.0;
    return neu;
}

InspectionCounts Inspect(const gnsscommon::GeoSetting& geo, const Baselines& lists, double toleranceNeMm,
                         double toleranceUMm, std::vector<std::u16string>& rows) {
    InspectionCounts c;
    c.total = lists.OutboundCount();
    // The list only grows here; row texts beyond the outbound count stay as they are.
    if (rows.size() < static_cast<size_t>(c.total))
        rows.resize(static_cast<size_t>(c.total));
    for (int n = 0; n < c.total; ++n) {
        std::u16string& row = rows[static_cast<size_t>(n)];
        const std::vector<Baseline> set = InspectionSet(lists, n);
        // A lone outbound baseline has nothing to be compared with. It counts as short and not as
        // failed, so the two counts never overlap.
        if (set.size() < 2) {
            ++c.shortOnes;
            Mark(row, true);
            continue;
        }
        // One agreeing pair is enough to pass the baseline, and the search stops there. A full set
        // of eight measurements has 28 pairs, and all of them are computed only when none before
        // the last agrees.
        bool agrees = false;
        for (size_t i = 0; i < set.size() && !agrees; ++i)
            for (size_t j = i + 1; j < set.size() && !agrees; ++j)
                agrees = PairAgrees(geo, set[i], set[j], toleranceNeMm, toleranceUMm);
        if (!agrees)
            ++c.failed;
        Mark(row, !agrees);
    }
    return c;
}

InspectionVerdict InspectionResult(const InspectionCounts& c) {
    // The combined case has to be tested first, since either of the single tests below would also
    // accept it and leave the other count out of the message.
    if (c.failed > 0 && c.shortOnes > 0)
        return {Format(u"往路基線中に許容範囲を超える基線がありました。\n\n不合格 %d + 不足基線 %d \n        "
                       u"   / 全往路基線 %d",
                       {c.failed, c.shortOnes, c.total}),
                u"点検結果", true};
    if (c.failed > 0)
        return {Format(u"往路基線中に許容範囲を超える基線がありました。\n\n不合格 %d / 全往路基線 %d",
                       {c.failed, c.total}),
                u"点検結果", true};
    if (c.shortOnes > 0)
        return {Format(u"往路でのみしか観測されていない不足基線がありました。\n\n不足基線 %d / 全往路基線 %d",
                       {c.shortOnes, c.total}),
                u"点検結果", true};
    return {u"全基線が許容範囲内です。", u"確認", false};
}

int PointMarks::RemeasureCount() const {
    int n = 0;
    for (bool m : remeasure)
        n += m ? 1 : 0;
    return n;
}

bool ShownOnInspection(const records::RtkObsRec& r) {
    return r.checkStage == 0 || r.secondOfPair != 0;
}

std::vector<PointMarks> DirectRows(const std::vector<records::RtkObsRec>& index) {
    std::vector<PointMarks> rows;
    for (const records::RtkObsRec& r : index) {
        if (!ShownOnInspection(r))
            continue;
        if (r.kind == 0) {
            rows.push_back(PointMarks{r.point});
            continue;
        }
        // Looked up afresh for each record, because a later push_back may move the rows and leave
        // an older pointer dangling.
        PointMarks* row = nullptr;
        for (PointMarks& p : rows)
            if (p.point == r.point) {
                row = &p;
                break;
            }
        if (row == nullptr)
            continue;
        if (r.kind == 1)
            row->check = true;
        else if (r.kind == 3)
            row->inspection = true;
        else if (r.kind == 2) {
            // Set for any remeasure number, while the array takes only 1 to 5: number 3 sets
            // element 2, and a number outside the range leaves RemeasureCount unchanged.
            row->remeasured = true;
            if (r.remeasure >= 1 && r.remeasure <= 5)
                row->remeasure[static_cast<size_t>(r.remeasure - 1)] = true;
        }
    }
    return rows;
}

} // namespace olza::kinobs
