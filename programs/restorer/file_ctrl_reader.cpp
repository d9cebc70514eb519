// The control-point reader (program 350): route form only; a work record per route block with
// its class and route, a station node per station block, the sights to the station's backsight
// and foresight points.

#include "programs/restorer/ctrl_writer.h"
#include "programs/restorer/file_points.h"
#include "programs/restorer/file_readers.h"

#include "common/records/setobs_records.h"

namespace olza::restorer {
namespace {

using records::ObservationRecord;
using records::RouteDefinitionRecord;
using records::StationRecord;

class CtrlFileReader : public StdFileRecovery {
public:
    using StdFileRecovery::StdFileRecovery;

protected:
    Result Block(StandardMarkerKind kind, const std::string& marker) override {
        switch (kind) {
        case StandardMarkerKind::headRoute:
            Skip(3);
            // A new head ends the route before it, so stations and sights are passed over until
            // the next route block.
            m_routeBegun = m_stationBegun = false;
            return Result::more;
        case StandardMarkerKind::headStation:
            // A file headed by stations has no route to rebuild, so the whole run stops here.
            m_view.ShowError(u"選択されたファイルは\n路線データではないため\n復旧できません。");
            Close();
            return Result::stopped;
        case StandardMarkerKind::route:
            return route();
        case StandardMarkerKind::station:
            return m_routeBegun ? station() : Result::more;
        case StandardMarkerKind::sight:
            // Not guarded here as stations are: sight() tests the flags itself, after it has read
            // its lines.
            return sight(marker);
        default:
            return Result::more;
        }
    }

private:
    Result route() {
        if (!CreateRoutePart(m_w))
            return Result::stopped;
        m_routeBegun = true;
        // Sights must not attach to the last station of the previous route.
        m_stationBegun = false;
        Skip(1);
        int order = 0;
        {
            const std::string l = Line();
            StdFields f(l);
            order = f.Int();
            f.Skip(2);
            // The order is the first field and the class code the fourth. A code without
            // parameters writes no class record, but the route is still made.
            if (const auto params = RouteClassParams(f.Int())) {
                int32_t values[4] = {};
                // The first value stays 0 and the nine bytes fill offsets 4 to 12. Code 2 gives 0,
                // 1, 2, 1, 2, 40, 60, 60, 20 there, and the last three bytes stay 0.
                std::memcpy(reinterpret_cast<uint8_t*>(values) + 4, params->data(), params->size());
                if (m_w.AddClass(values) != 0)
                    return Result::stopped;
            }
        }
        Skip(2);
        int points[4] = {};
        for (int i = 0; i < 4; ++i) {
            const std::string l = Line();
            StdFields f(l);
            points[i] = f.Int();
            const std::u16string pointName = f.Name();
            // The fourth point is optional: a number below 1 stores no point and leaves attachUsed
            // at 0 below.
            if (i == 3 && points[i] < 1)
                continue;
            // Taken as text so that an empty field can be told from a coordinate of 0; an empty
            // one leaves its value unset.
            const std::string x = f.Take(), y = f.Take(), z = f.Take();
            pointstore::PointValues values;
            if (!x.empty())
                values.xy = std::array{LeadingReal(x), LeadingReal(y)};
            if (!z.empty())
                values.z = LeadingReal(z);
            if (!m_points.Put(points[i], pointName, values))
                return Result::stopped;
        }
        auto r = Zeroed<RouteDefinitionRecord>();
        r.kind = records::kCtrlDefinition;
        r.order = static_cast<uint8_t>(order);
        r.startPoint = points[0];
        r.backsightPoint = points[1];
        r.arrivalPoint = points[2];
        r.attachPoint = points[3];
        r.attachUsed = points[3] >= 1 ? 1 : 0;
        return m_w.AddRoute(&r) == 0 ? Result::more : Result::stopped;
    }

    Result station() {
        // Distances kept for the previous station must not be matched to sights of this one, and
        // its set nodes are dropped too.
        m_w.ClearPairs();
        const StationLines s = ReadStationLines();
        m_foresight = StdFields(Line()).Int();
        auto st = Zeroed<StationRecord>();
        st.kind = records::kCtrlStation;
        FillStation(s, &st);
        // Set when the station is written; this reader makes no EndStation call.
        st.ctrlEndFlag = 1;
        m_backsight = s.backsight;
        if (m_w.AddStation(&st) != 0)
            return Result::stopped;
        ShowStation(s.point);
        m_stationBegun = true;
        return Result::more;
    }

    Result sight(const std::string& marker) {
        // Read before any test, so that a skipped sight still uses up its lines.
        const SightLines l = ReadSightLines(marker);
        if (!m_routeBegun || !m_stationBegun)
            return Result::more;
        auto r = Zeroed<ObservationRecord>();
        // The backsight is tested first and wins if both numbers are the same. Sights to other
        // points are not stored.
        if (l.point == m_backsight)
            r.kind = records::kCtrlBacksight;
        else if (l.point == m_foresight)
            r.kind = records::kCtrlForesight;
        else
            return Result::more;
        FillSetObsSight(l, m_points, &r);
        // Must come before the pair handling, which uses kind as a key: shifted and unshifted
        // sights of one point keep separate pairs.
        if (l.tail[0] == 2) {
            r.kind += 2;
            r.source = 9;
        }
        // Set 0 keeps its two distances and set 1 of the same kind and point takes them over. If
        // point 12 has 35.120 and 35.121 in set 0, its set 1 record gets these as sd1 and sd2.
        // Without a kept pair the record's own values stay.
        if (r.setIndex == 0)
            m_w.KeepPair(r.kind, r.pointNo, l.values[4], l.values[5]);
        else if (double d1 = 0, d2 = 0; r.setIndex == 1 && m_w.FindPair(r.kind, r.pointNo, &d1, &d2) == 0)
            r.sd1 = d1, r.sd2 = d2;
        // Has to follow the pair handling, because sd1 may have just been replaced.
        r.distanceFlag = r.sd1 > 0 ? 1 : 0;
        return m_w.AddObservation(&r) == 0 ? Result::more : Result::stopped;
    }

    CtrlWriter m_w;
    bool m_routeBegun = false;
    bool m_stationBegun = false;
    int m_backsight = 0;
    int m_foresight = 0;
};

} // namespace

// Gives the parameter bytes for a class code, in the order AddClass stores them. Codes 7 to 10,
// and others not listed, give nothing, and route() then leaves out the class record.
std::optional<std::array<uint8_t, 9>> RouteClassParams(int code) {
    using P = std::array<uint8_t, 9>;
    switch (code) {
    case 0:
    case 1:
        return P{0, 0, 2, 1, 2, 20, 30, 60, 15};
    case 2:
        return P{0, 1, 2, 1, 2, 40, 60, 60, 20};
    case 3:
        return P{0, 2, 1, 1, 2, 20, 0, 60, 25};
    case 4:
        return P{0, 3, 1, 1, 1, 20, 0, 60, 30};
    case 5:
        return P{0, 4, 1, 1, 1, 40, 0, 60, 30};
    case 6:
        return P{0, 5, 1, 1, 1, 40, 0, 60, 30};
    case 11:
        return P{1, 0, 1, 1, 1, 40, 0, 90, 10};
    case 12:
        return P{1, 1, 1, 1, 1, 40, 0, 90, 15};
    case 13:
        return P{1, 2, 1, 1, 1, 60, 0, 90, 20};
    case 14:
    case 15:
    case 16:
        // The second byte goes on from code 13: codes 14, 15 and 16 give 3, 4 and 5.
        return P{1, static_cast<uint8_t>(code - 11), 1, 1, 1, 60, 0, 90, 30};
    default:
        return std::nullopt;
    }
}

std::unique_ptr<FileRecovery> MakeCtrlFileReader(FileView& view) {
    return std::make_unique<CtrlFileReader>(view);
}

} // namespace olza::restorer
