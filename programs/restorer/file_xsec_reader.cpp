// The cross-section reader (program 301, "*.57"): blocks begin at their markers and read their
// own lines; a file may hold several work records ("/HEAD,OUDAN" to "/EOP").

#include "programs/restorer/file_line_kinds.h"
#include "programs/restorer/file_readers.h"
#include "programs/restorer/section_names.h"
#include "programs/restorer/xsec_writer.h"

#include "common/records/xsec_records.h"
#include "platform/core/format.h"

#include <cmath>
#include <string_view>

namespace olza::restorer {
namespace {

using records::XsecKnownPoint;
using records::XsecObsRecord;
using records::XsecSetupRecord;

constexpr size_t kPointChars = 6;
constexpr size_t kMemoChars = 16;
constexpr size_t kSectionNameChars = 30;

// Only an exact 1 sets a flag; 0, 2 or -1 give 0.
uint8_t flag(StdFields& f) {
    return f.Int() == 1 ? 1 : 0;
}

// Two flags guard what may be written: m_open lasts from a created work record to the eop marker,
// m_setup from a stored setup to the end marker. Blocks outside their span are passed over; only a
// refusal by the writer makes a method return false.
class XsecFileReader : public LineFileRecovery {
public:
    using LineFileRecovery::LineFileRecovery;

private:
    bool Read(const std::string& line) override {
        switch (const XsecLine kind = SectionLineKind(line)) {
        case XsecLine::head:
            return head();
        case XsecLine::head2:
            // Line() runs before section() tests m_open, so the line is consumed even when no work
            // record is open.
            return section(Line());
        case XsecLine::oset1:
        case XsecLine::oset2:
        case XsecLine::oset3:
            return m_open ? setup(kind) : true;
        case XsecLine::takio:
        case XsecLine::lebel:
        case XsecLine::poll:
            return m_open && m_setup ? observation(kind) : true;
        case XsecLine::end:
            // Only the setup ends here: the work record stays open for further setups and known
            // points.
            m_setup = false;
            return true;
        case XsecLine::eop:
            m_open = m_setup = false;
            ShowPart(0, u"");
            m_view.ShowExtra(u"");
            return true;
        default:
            return true;
        }
    }

    bool head() {
        // Both flags fall first, so nothing stays open from the record before if Create refuses.
        m_open = m_setup = false;
        StdFields f(Line());
        f.Skip();
        const std::u16string name = CutName(f.Name(), kSectionNameChars);
        const std::string date = f.Take();
        // An empty date stores no date; a date is yymmdd after 2000.
        const int yymmdd = LeadingInt(date);
        // For example, 261214 gives the year 2026, then 2612 % 100 = 12 as the month and 14 as the
        // day.
        const int year = date.empty() ? 0 : yymmdd / 10000 + 2000;
        // Worked out from the name as already cut to 30 characters, the same text that is stored.
        const double distance = SectionDistance(name);
        int part = 0;
        if (m_w.Create(year, yymmdd / 100 % 100, yymmdd % 100, 0, 0, distance, name, &part) != 0)
            return false;
        // Must be set before section() is called below, which drops its line while no work record
        // is open.
        m_open = true;
        ShowPart(part, name);
        m_view.ShowExtra(olza::format(u"%.4f", distance));
        return section(Line());
    }

    bool section(const std::string& line) {
        if (!m_open)
            return true;
        StdFields f(line);
        auto r = Zeroed<XsecKnownPoint>();
        PutName(r.name, CutName(f.Name(), kPointChars));
        const double a = f.Real();
        const double b = f.Real();
        const double c = f.Real();
        // With a = 12.5, b = -3.2 and c = 0.4 the record gets side 0, cross distance 3.2, ground
        // height 12.1 and pile elevation 12.5. A b of zero counts as side 1.
        r.side = b >= 0 ? 1 : 0;
        r.crossDistance = std::fabs(b);
        r.groundHeight = a - c;
        r.pileElevation = a;
        return m_w.PutSection(&r) == 0;
    }

    bool setup(XsecLine kind) {
        StdFields f(Line());
        auto r = Zeroed<XsecSetupRecord>();
        r.kind = records::kXsecKindSetup;
        r.method = kind == XsecLine::oset1   ? records::kXsecLevelSetup
                   : kind == XsecLine::oset2 ? records::kXsecTsDirect
                                             : records::kXsecTsIndirect;
        PutName(r.name, CutName(f.Name(), kPointChars));
        r.height = f.Real();
        // Only an oset3 line has these three fields read; for the other two methods they stay
        // zero.
        if (kind == XsecLine::oset3) {
            r.horizontal = f.Real();
            r.slope = f.Real();
            r.vertical = f.Real();
        }
        // Down until the writer has taken the new setup, so m_setup is true only for a setup that
        // was stored.
        m_setup = false;
        if (m_w.AddPoint(0, &r) != 0)
            return false;
        m_setup = true;
        return true;
    }

    bool observation(XsecLine kind) {
        StdFields f(Line());
        auto r = Zeroed<XsecObsRecord>();
        r.kind = records::kXsecKindObs;
        r.method = kind == XsecLine::takio   ? records::kXsecTsObs
                   : kind == XsecLine::lebel ? records::kXsecLevelObs
                                             : records::kXsecPoleObs;
        const std::u16string tp = CutName(f.Name(), kPointChars);
        PutName(r.tpName, tp);
        r.tp = tp.empty() ? 0 : 1;
        // The file counts sides from 1: a 1 is stored as 0, a 2 as 1.
        r.side = static_cast<uint8_t>(f.Int() - 1);
        PutName(r.memo, CutName(f.Name(), kMemoChars));
        r.height = f.Real();
        // Fields are taken strictly in file order, so each kind must read exactly its own number
        // of them: four for takio, two for lebel, one for poll. One more or one less would make
        // the three flags below come from the wrong fields.
        switch (kind) {
        case XsecLine::takio:
            r.pileLength = f.Real();
            r.horizontal = f.Real();
            r.distance = f.Real();
            r.vertical = f.Real();
            break;
        case XsecLine::lebel:
            r.pileLength = f.Real();
            r.distance = f.Real();
            break;
        default:
            r.distance = f.Real();
            break;
        }
        r.connect = flag(f);
        r.continuous = flag(f);
        r.auxiliary = flag(f);
        // An auxiliary point of an instrument observation is never a connecting one.
        if (kind == XsecLine::takio && r.auxiliary)
            r.connect = 0;
        return m_w.AddPoint(1, &r) == 0;
    }

    XsecWriter m_w;
    bool m_open = false;
    bool m_setup = false;
};

} // namespace

std::unique_ptr<FileRecovery> MakeXsecFileReader(FileView& view) {
    return std::make_unique<XsecFileReader>(view);
}

} // namespace olza::restorer
