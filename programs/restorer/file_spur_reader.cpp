// The spur-point (351) and boundary-point (352) reader: a work record per route block, a
// station node per station block, the sights of the faces the program keeps.

#include "programs/restorer/file_points.h"
#include "programs/restorer/file_readers.h"
#include "programs/restorer/spur_writer.h"

#include "common/records/setobs_records.h"

namespace olza::restorer {
namespace {

using records::ObservationRecord;
using records::StationRecord;

// Two flags keep the block order: a station counts only after a route, a sight only after both.
// Route and header blocks clear the station flag, so a sight cannot land under a station of the
// work record before.
class SpurFileReader : public StdFileRecovery {
public:
    SpurFileReader(FileView& view, int program)
        : StdFileRecovery(view), m_w(program), m_spur(program == 351) {}

protected:
    Result Block(StandardMarkerKind kind, const std::string& marker) override {
        switch (kind) {
        case StandardMarkerKind::headRoute:
        case StandardMarkerKind::headStation:
            Skip(3);
            m_routeBegun = m_stationBegun = false;
            return Result::more;
        case StandardMarkerKind::route:
            return route();
        case StandardMarkerKind::station:
            // A station block that comes before any route is passed over here without its lines
            // being read.
            return m_routeBegun ? station() : Result::more;
        case StandardMarkerKind::sight:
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
        m_stationBegun = false;
        Skip(8);
        return Result::more;
    }

    Result station() {
        m_w.ClearSet();
        const StationLines s = ReadStationLines();
        Skip(1);
        auto st = Zeroed<StationRecord>();
        st.kind = records::kSpurStation;
        // The spur fields are set apart from this shared fill. A file accuracy of 3 gives class 2,
        // while 0 and 1 both give class 0.
        FillStation(s, &st);
        // The file holds the grade + 1 (an empty field counts as 1); the record holds the grade.
        st.spurAccuracyClass = static_cast<uint8_t>((s.accuracy == 0 ? 1 : s.accuracy) - 1);
        st.spurEndFlag = 1;
        // Kept for the sights that follow: sight() tells the backsight from the other points by
        // this number.
        m_backsight = s.backsight;
        if (m_w.AddStation(&st) != 0)
            return Result::stopped;
        ShowStation(s.point);
        m_stationBegun = true;
        return Result::more;
    }

    Result sight(const std::string& marker) {
        // The lines are read before any test, so a dropped sight is consumed just like a kept one.
        const SightLines l = ReadSightLines(marker);
        const int face = l.head[1];
        // Program 351 keeps faces 0 and 1, otherwise face 0 alone; a dropped face does not stop
        // the run.
        const bool kept = m_spur ? face == 0 || face == 1 : face == 0;
        if (!m_routeBegun || !m_stationBegun || !kept)
            return Result::more;
        auto r = Zeroed<ObservationRecord>();
        FillSetObsSight(l, m_points, &r);
        // Needs the point number, so it must follow FillSetObsSight.
        r.kind = r.pointNo == m_backsight ? records::kSpurBacksight : records::kSpurPoint;
        // The tail value that means type 1 depends on the program: a 2 gives type 0 under 351 but
        // type 1 otherwise.
        r.pointType = (m_spur ? l.tail[2] == 3 : l.tail[2] == 2) ? 1 : 0;
        return m_w.AddObservation(&r) == 0 ? Result::more : Result::stopped;
    }

    SpurWriter m_w;
    bool m_spur;
    bool m_routeBegun = false;
    bool m_stationBegun = false;
    int m_backsight = 0;
};

} // namespace

std::unique_ptr<FileRecovery> MakeSpurFileReader(FileView& view, int program) {
    return std::make_unique<SpurFileReader>(view, program);
}

} // namespace olza::restorer
