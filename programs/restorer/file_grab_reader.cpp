// The coordinate-collector reader (program 113): every station block starts a work record with
// an empty name; the sights of code 0 are its observations, at most 900.

#include "programs/restorer/file_points.h"
#include "programs/restorer/file_readers.h"
#include "programs/restorer/grab_writer.h"
#include "programs/restorer/safety_rules.h"

#include "common/records/grab_records.h"

namespace olza::restorer {
namespace {

using records::GrabHeader;
using records::GrabObservation;

class GrabFileReader : public StdFileRecovery {
public:
    using StdFileRecovery::StdFileRecovery;

protected:
    Result Block(StandardMarkerKind kind, const std::string& marker) override {
        switch (kind) {
        case StandardMarkerKind::headRoute:
        case StandardMarkerKind::headStation:
            m_open = false;
            Skip(3);
            return Result::more;
        case StandardMarkerKind::route:
            Skip(9);
            return Result::more;
        case StandardMarkerKind::station:
            return station();
        case StandardMarkerKind::sight:
            return sight(marker);
        default:
            return Result::more;
        }
    }

private:
    Result station() {
        auto h = Zeroed<GrabHeader>();
        h.kind = records::kGrabKindHeader;
        {
            const std::string l = Line();
            StdFields f(l);
            h.stationNo = f.Int();
            m_points.Put(h.stationNo, f.Name());
        }
        h.backsightNo = StdFields(Line()).Int();
        {
            const std::string l = Line();
            StdFields f(l);
            // Elevation, instrument height, scale: the height is the third field.
            f.Skip(2);
            h.instrumentHeight = f.Real();
        }
        Skip(1);
        {
            const std::string l = Line();
            StdFields f(l);
            SplitSix(f.Int(), &h.startYear);
            SplitSix(f.Int(), &h.startHour);
            SplitSix(f.Int(), &h.endHour);
        }
        Skip(2);
        int part = 0;
        if (m_w.Create(&h, &part, u"") != 0)
            return Result::stopped;
        ShowPart(part, u"");
        ShowStation(h.stationNo);
        m_station = h.stationNo;
        m_open = true;
        return Result::more;
    }

    Result sight(const std::string& marker) {
        const SightLines l = ReadSightLines(marker);
        // The line the send program writes first (sequence 0) is the set-up's backsight, not an
        // observation; line 1 is class, face, prism constant, then an empty field read as the code.
        if (!m_open || l.sequence == 0 || LeadingInt(l.text) != 0)
            return Result::more;
        auto r = Zeroed<GrabObservation>();
        r.kind = records::kGrabKindStored;
        r.recordMode = 1;
        r.prismConstant = l.head[2];
        r.pointNo = l.point;
        r.horizontalAngle = l.values[0];
        r.verticalAngle = l.values[1];
        r.slopeDistance = l.values[2];
        r.targetHeight = l.values[6];
        // A refused write has shown its own box; a full work record says so here.
        const int rc = m_w.AddObservation(&r);
        if (rc == kGrabFull)
            m_view.ShowError(u"1つの作業データに復旧できる観測は" +
                             NumberText(records::kGrabMaxObservations) + u"点までです。\n器械点 " +
                             NumberText(m_station) + u" の観測 " + NumberText(l.point) +
                             u" で復旧を中止しました。");
        return rc == 0 ? Result::more : Result::stopped;
    }

    GrabWriter m_w;
    bool m_open = false;
    int m_station = 0;
};

} // namespace

std::unique_ptr<FileRecovery> MakeGrabFileReader(FileView& view) {
    return std::make_unique<GrabFileReader>(view);
}

} // namespace olza::restorer
