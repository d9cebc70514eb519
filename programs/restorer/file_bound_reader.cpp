// The boundary-distance reader (program 32, TENKEN "*.34"): one block per step; every
// conditions block starts a work record, the observation blocks after it go into it. Names are
// taken as they stand, padding blanks included.

#include "programs/restorer/bound_writer.h"
#include "programs/restorer/file_line_kinds.h"
#include "programs/restorer/file_points.h"
#include "programs/restorer/file_readers.h"

#include "common/records/bound_records.h"
#include "outside/charmap/charmap.h"

#include <string_view>

namespace olza::restorer {
namespace {

using records::BoundConditions;
using records::SideRecord;
using records::SideSighting;

// The zeroed buffer has one element more than the longest name, which leaves room for the
// terminator. Nothing is trimmed here, so blanks in the field stay part of the name.
std::u16string padded_name(StdFields& f) {
    WCHAR out[kStdNameChars + 1] = {};
    CharmapCharToTChar(f.Take().c_str(), out, kStdNameChars + 1);
    return out;
}

// Distance 1, distance 2, horizontal and vertical angle, in the file's order.
SideSighting sighting(StdFields& f) {
    // Each Real() consumes the next field, so these statements must stay in this order.
    SideSighting s;
    s.sd1 = f.Real();
    s.sd2 = f.Real();
    s.ha = f.Real();
    s.va = f.Real();
    return s;
}

class BoundFileReader : public LineFileRecovery {
public:
    using LineFileRecovery::LineFileRecovery;

private:
    // Returns false only when the writer refuses something; lines of no known kind are passed over
    // with true.
    bool Read(const std::string& line) override {
        switch (const TenkenLine kind = TenkenMarkerKind(line)) {
        case TenkenLine::head:
            Skip(3);
            return true;
        case TenkenLine::conditions:
            return conditions();
        case TenkenLine::twoSides:
        case TenkenLine::direct:
        case TenkenLine::eccentric:
        case TenkenLine::tape:
            return observation(kind);
        case TenkenLine::eop:
            ShowPart(0, u"");
            return true;
        default:
            return true;
        }
    }

    bool conditions() {
        StdFields l1(Line());
        // The first field of the line is not used; the name is the second.
        l1.Skip();
        const std::u16string name = padded_name(l1);
        auto c = Zeroed<BoundConditions>();
        StdFields l2(Line());
        c.toleranceDivisor = l2.Int();
        c.minimumLength = l2.Int();
        c.scaleFactor = l2.Real();
        c.meanElevation = l2.Real();
        StdFields l3(Line());
        c.standardTemperature = l3.Int();
        c.constantCorrection = l3.Real();
        c.expansionCoefficient = l3.Real();
        int part = 0;
        // Create has to succeed before AddGroup, since the group node hangs below the root of the
        // new work record.
        if (m_w.Create(&part, name) != 0)
            return false;
        ShowPart(part, name);
        if (m_w.AddGroup(&c) != 0)
            return false;
        // Stays set for the rest of the file: a later conditions block replaces the work record,
        // and observations then go into the new one.
        m_seen = true;
        return true;
    }

    // A point's number and name, the name put into the coordinate list.
    int point(StdFields& f) {
        const int number = f.Int();
        m_points.Put(number, padded_name(f));
        return number;
    }

    // Reads all lines of its block and puts the points into the coordinate list before m_seen is
    // tested. A block that is dropped therefore still leaves the reader at the next marker, and
    // its points are kept.
    bool observation(TenkenLine kind) {
        auto r = Zeroed<SideRecord>();
        Skip(1);
        StdFields a(Line());
        // A tape block has both points on one line. Reading a second line here would swallow the
        // temperature and length line that the tape case reads below.
        StdFields b(kind == TenkenLine::tape ? std::string() : Line());
        switch (kind) {
        case TenkenLine::twoSides:
        case TenkenLine::eccentric:
            r.method = kind == TenkenLine::twoSides ? records::kSideTwoSides : records::kSideEccentric;
            r.pointA = point(a);
            r.obs1 = sighting(a);
            r.pointB = point(b);
            r.obs2 = sighting(b);
            if (kind == TenkenLine::eccentric) {
                // Only the eccentric form has this third line: one more sighting, then the station
                // angle as its fifth field.
                StdFields e(Line());
                r.obs3 = sighting(e);
                r.stationHa = e.Real();
            }
            break;
        case TenkenLine::direct:
            r.method = records::kSideDirect;
            r.pointA = point(a);
            r.pointB = point(b);
            // In the direct form point A has no sighting of its own; the only one follows point B
            // on the second line.
            r.obs1 = sighting(b);
            break;
        // Only tape arrives here, as Read passes on just four kinds. Both points come from the
        // same line, each as number, name and elevation, so the reads must alternate as they do.
        default: {
            r.method = records::kSideTape;
            r.pointA = point(a);
            r.tape.elevationA = a.Real();
            r.pointB = point(a);
            r.tape.elevationB = a.Real();
            StdFields t(Line());
            r.tape.airTemperature = t.Int();
            r.tape.tapeLength = t.Real();
            break;
        }
        }
        // Before any conditions block there is no work record to hold it.
        if (!m_seen)
            return true;
        return m_w.AddObservation(&r) == 0;
    }

    BoundWriter m_w;
    bool m_seen = false;
};

} // namespace

std::unique_ptr<FileRecovery> MakeBoundFileReader(FileView& view) {
    return std::make_unique<BoundFileReader>(view);
}

} // namespace olza::restorer
