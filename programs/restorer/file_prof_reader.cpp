// The profile reader (program 302, "*.59"): one line per step, each beginning with its code;
// a file may hold several profiles ("J00," to "J99,"), each its own work record.

#include "programs/restorer/file_line_kinds.h"
#include "programs/restorer/file_readers.h"
#include "programs/restorer/prof_writer.h"

#include "common/records/prof_records.h"

#include <string_view>

namespace olza::restorer {
namespace {

using records::ProfHeaderRecord;
using records::ProfObsRecord;

constexpr size_t kProfNameChars = 12;
constexpr size_t kProfMemoChars = 16;

// An optional real: empty once its trailing blanks are gone reads as no value.
double optional_real(StdFields& f) {
    std::string t = f.Take();
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    return t.empty() ? records::kProfNoValue : LeadingReal(t);
}

// Two digits of a date text at `at` (characters 1-2, 4-5, 7-8), kept as a signed byte value.
int16_t date_part(const std::string& date, size_t at) {
    const std::string_view d(date);
    return static_cast<int16_t>(static_cast<int8_t>(LeadingInt(at < d.size() ? d.substr(at, 2) : "")));
}

uint8_t observation_code(int lineCode) {
    switch (lineCode) {
    case 3:
        return records::kProfChange;
    case 4:
        return records::kProfOffLine;
    case 5:
        return records::kProfArrival;
    case 20:
        return records::kProfPole;
    default:
        return records::kProfStation;
    }
}

class ProfFileReader : public LineFileRecovery {
public:
    using LineFileRecovery::LineFileRecovery;

private:
    bool Read(const std::string& line) override {
        StdFields f(line);
        f.Skip(); // the code
        switch (ProfileLineKind(line)) {
        case ProfLine::name:
            f.Skip();
            m_name = CutName(f.Name(), kProfNameChars);
            return true;
        case ProfLine::date: {
            f.Skip(4);
            const std::string date = f.Take();
            m_date[0] = date_part(date, 0);
            m_date[1] = date_part(date, 3);
            m_date[2] = date_part(date, 6);
            return true;
        }
        case ProfLine::header:
            return header(f);
        case ProfLine::outward:
        case ProfLine::back:
            return start(f, ProfileLineKind(line) == ProfLine::outward);
        case ProfLine::level:
        case ProfLine::instrument:
            return m_open ? record(f, ProfileLineKind(line) == ProfLine::instrument) : true;
        case ProfLine::end:
            m_open = false;
            ShowPart(0, u"");
            m_view.ShowExtra(u"");
            // A next profile without its own name or date line does not take this one's.
            m_name.clear();
            m_date[0] = m_date[1] = m_date[2] = 0;
            return true;
        default:
            return true;
        }
    }

    bool header(StdFields& f) {
        f.Skip(2);
        const int mode = f.Int();
        const std::u16string first = CutName(f.Name(), kProfNameChars);
        const double firstValue = f.Real();
        const std::u16string second = CutName(f.Name(), kProfNameChars);
        const double secondValue = f.Real();
        auto h = Zeroed<ProfHeaderRecord>();
        h.method = mode != 1 ? records::kProfOpen : first == second ? records::kProfLoop : records::kProfLink;
        PutName(h.startName, first);
        h.startHeight = firstValue;
        PutName(h.arrivalName, second);
        h.arrivalHeight = secondValue;
        for (int i = 0; i < 3; ++i)
            h.created[i] = static_cast<uint16_t>(m_date[i]);
        m_open = false;
        m_run = false;
        int part = 0;
        if (m_w.Create(&part, m_name, &h) != 0)
            return false;
        ShowPart(part, m_name);
        m_view.ShowExtra(m_name);
        m_open = true;
        return true;
    }

    bool start(StdFields& f, bool outward) {
        f.Skip();
        const int kind = f.Int();
        m_run = false;
        m_outward = outward;
        // A measurement started again replaces that direction's runs.
        if (kind == 2 && m_open)
            return m_w.ClearRuns(outward ? 1 : 2) == 0;
        return true;
    }

    bool record(StdFields& f, bool instrument) {
        const int lineCode = f.Int();
        const bool run = lineCode == 10 || lineCode == 11;
        auto r = Zeroed<ProfObsRecord>();
        r.kind = run ? records::kProfKindTp : records::kProfKindObs;
        r.method = instrument ? records::kProfTotalStation : records::kProfLevel;
        r.type =
            run ? (lineCode == 10 ? records::kProfBackTp : records::kProfBackBm) : observation_code(lineCode);
        PutName(r.name, CutName(f.Name(), kProfNameChars));
        r.distance = optional_real(f);
        r.reading = f.Real();
        if (instrument) {
            r.horizontal = optional_real(f);
            r.vertical = optional_real(f);
            r.slope = optional_real(f);
        }
        const int direction = m_outward ? 1 : 2;
        if (run) {
            // A level run line's fields 6 and 7 are read and not kept.
            m_run = true;
            return m_w.AddRun(direction, &r) == 0;
        }
        if (!m_run)
            return true;
        r.pile = f.Real();
        r.pileMode = 1;
        PutName(r.memo, CutName(f.Name(), kProfMemoChars));
        return m_w.AddObservation(direction, &r) == 0;
    }

    ProfWriter m_w;
    std::u16string m_name;
    int16_t m_date[3] = {};
    bool m_open = false;
    bool m_run = false;
    bool m_outward = true;
};

} // namespace

std::unique_ptr<FileRecovery> MakeProfFileReader(FileView& view) {
    return std::make_unique<ProfFileReader>(view);
}

} // namespace olza::restorer
