// The plane observation reader (program 31): settings from the head, a work record per route
// block, a station node per station block, the sights into their sets.

#include "programs/restorer/file_points.h"
#include "programs/restorer/file_readers.h"
#include "programs/restorer/plane_writer.h"

#include "common/records/plane_records.h"

namespace olza::restorer {
namespace {

namespace plane = records::plane;

class PlaneFileReader : public StdFileRecovery {
public:
    using StdFileRecovery::StdFileRecovery;

protected:
    Result Block(StandardMarkerKind kind, const std::string& marker) override {
        switch (kind) {
        case StandardMarkerKind::headRoute:
        case StandardMarkerKind::headStation:
            header(kind == StandardMarkerKind::headRoute);
            return Result::more;
        case StandardMarkerKind::route:
            return route();
        case StandardMarkerKind::station:
            return m_routeBegun ? station() : Result::more;
        case StandardMarkerKind::sight:
            return sight(marker);
        default:
            return Result::more;
        }
    }

private:
    void header(bool routeForm) {
        uint8_t settings[12] = {};
        for (int c = 0; c < 3; ++c) {
            const std::string l = Line();
            StdFields f(l);
            f.Skip();
            settings[3 * c] = static_cast<uint8_t>(f.Int());
            settings[3 * c + 2] = static_cast<uint8_t>(f.Int());
            settings[3 * c + 1] = static_cast<uint8_t>(f.Int());
        }
        m_w.SetSettings(settings);
        m_routeForm = routeForm;
        m_routeBegun = m_stationBegun = false;
    }

    Result route() {
        if (!CreateRoutePart(m_w))
            return Result::stopped;
        if (m_w.AddSettings() != 0)
            return Result::stopped;
        m_routeBegun = true;
        // A sight must never land under the previous work record's station.
        m_stationBegun = false;
        Skip(1);
        const int order = StdFields(Line()).Int();
        Skip(2);
        int points[4] = {};
        for (int i = 0; i < 4; ++i) {
            const std::string l = Line();
            StdFields f(l);
            points[i] = f.Int();
            const std::u16string pointName = f.Name();
            if (m_routeForm && (i < 3 || points[i] >= 1))
                m_points.Put(points[i], pointName);
        }
        if (!m_routeForm)
            return Result::more;
        auto r = Zeroed<plane::RouteRecord>();
        r.kind = plane::kKindRoute;
        r.order = static_cast<uint8_t>(order);
        r.startPoint = points[0];
        r.backsightPoint = points[1];
        r.arrivalPoint = points[2];
        r.attachPoint = points[3];
        r.attachUsed = points[3] >= 1 ? 1 : 0;
        return m_w.AddRoute(&r) == 0 ? Result::more : Result::stopped;
    }

    Result station() {
        m_w.ClearPairs();
        const StationLines s = ReadStationLines();
        Skip(1);
        auto st = Zeroed<plane::StationRecord>();
        st.kind = plane::kKindStation;
        FillStation(s, &st);
        st.endWritten = 1;
        m_backsight = s.backsight;
        if (m_w.AddStation(&st) != 0)
            return Result::stopped;
        ShowStation(s.point);
        m_stationBegun = true;
        return Result::more;
    }

    Result sight(const std::string& marker) {
        const SightLines l = ReadSightLines(marker);
        if (!m_routeBegun || !m_stationBegun)
            return Result::more;
        auto r = Zeroed<plane::ObservationRecord>();
        r.serial = l.sequence;
        r.pointType = static_cast<uint8_t>(l.head[0] - 1);
        r.faceStep = static_cast<uint8_t>(l.head[1]);
        r.prismConstant = l.head[2];
        r.pointNo = l.point;
        m_points.Put(r.pointNo, l.name);
        r.ha = l.values[0];
        r.va = l.values[1];
        r.sd1 = l.values[2];
        r.sd2 = l.values[3];
        r.targetHeight = l.values[6];
        r.attribute = l.tail[1];
        r.kind = r.pointNo == m_backsight ? plane::kKindBacksight : plane::kKindTarget;
        r.source = static_cast<uint8_t>(l.tail[0]);
        if (l.tail[0] == 2) {
            r.kind = r.kind == plane::kKindBacksight ? plane::kKindOldBacksight : plane::kKindOldTarget;
            r.source = 9;
        }
        if (r.faceStep == 0)
            m_w.KeepPair(r.kind, r.pointType, r.pointNo, l.values[4], l.values[5]);
        else if (double d1 = 0, d2 = 0;
                 r.faceStep == 1 && m_w.FindPair(r.kind, r.pointType, r.pointNo, &d1, &d2) == 0)
            r.sd1 = d1, r.sd2 = d2;
        r.distanceFlag = r.sd1 > 0 ? 1 : 0;
        return m_w.AddObservation(&r) == 0 ? Result::more : Result::stopped;
    }

    PlaneWriter m_w;
    bool m_routeForm = false;
    bool m_routeBegun = false;
    bool m_stationBegun = false;
    int m_backsight = 0;
};

} // namespace

std::unique_ptr<FileRecovery> MakePlaneFileReader(FileView& view) {
    return std::make_unique<PlaneFileReader>(view);
}

} // namespace olza::restorer
