// The RTK observation reader (programs 320 and 330, "*.rtk"): one tagged line per step; the
// lines fill the base, point and observation records field by field and hand them to the writer
// once the work record exists (at the first "GC1" line).

#include "programs/restorer/file_points.h"
#include "programs/restorer/file_readers.h"
#include "programs/restorer/kin_writer.h"
#include "programs/restorer/safety_rules.h"

#include "common/records/rtk_records.h"
#include "libs/gnssprefs/gnssprefs.h"
#include "outside/charmap/charmap.h"
#include "outside/gnsscalc/gnsscalc.h"

#include <chrono>
#include <cstring>
#include <vector>

namespace olza::restorer {

// Compares code with the code text of each row in the antenna list and gives the model of the
// first match, or -1 when there is none. A row counts only if GetAntCode leads from its model back
// to the same row.
int FindAntennaCode(const std::u16string& code) {
    const int rows = GetAntCnt();
    for (int row = 0; row < rows; ++row) {
        int model = 0;
        WCHAR name[64] = {}, text[64] = {};
        if (GetAntList(row, &model, name) != 0 || GetAntCode(model, text) != row)
            continue;
        if (code == std::u16string(text))
            return model;
    }
    return -1;
}

// Moves a yyyymmdd date back one day in place when the hhmmss time is before 09:00:00. The result
// is true just when the date changed, which tells the caller to rewrite a record that already
// holds it. A time of 0 counts as before nine.
bool AdjustObservationDate(int32_t* date, int32_t time) {
    using namespace std::chrono;
    if (time / 10000 >= 9)
        return false;
    const year_month_day ymd{year(*date / 10000), month(static_cast<unsigned>(*date / 100 % 100)),
                             day(static_cast<unsigned>(*date % 100))};
    // A date that is no calendar date (0 before any "GA" line) is left as it is.
    if (*date <= 0 || !ymd.ok())
        return false;
    // Going through sys_days carries the step over month and year ends: 20240301 becomes 20240229,
    // and 20240101 becomes 20231231.
    const year_month_day before{sys_days(ymd) - days(1)};
    *date = static_cast<int>(before.year()) * 10000 +
            static_cast<int>(static_cast<unsigned>(before.month())) * 100 +
            static_cast<int>(static_cast<unsigned>(before.day()));
    return true;
}

// Reads an angle with dashes between degrees, minutes and seconds. Without a dash after at least
// one character there is no value, and the reader then keeps the coordinate it had.
std::optional<double> RtkDegreeText(const std::string& token) {
    // A leading minus (south or west) is the sign of the angle, not a separator.
    const bool negative = !token.empty() && token[0] == '-';
    const std::string t = negative ? token.substr(1) : token;
    const size_t mark = t.find('-');
    if (mark == std::string::npos || mark == 0)
        return std::nullopt;
    // The first dash becomes the decimal point, and later dashes and points are dropped, so
    // 35-40-12.345 is packed as 35.4012345. Nothing is padded: minutes and seconds have to come
    // with two digits each.
    std::string packed;
    for (size_t i = 0; i < t.size(); ++i) {
        if (i == mark)
            packed.push_back('.');
        else if (t[i] != '.' && t[i] != '-')
            packed.push_back(t[i]);
    }
    const double value = LeadingReal(packed);
    const double degrees = gc_PackedToDeg(&value);
    return negative ? -degrees : degrees;
}

// Turns the text after the first dash into a number. A to Z give 1 to 26 and digits give their
// value plus 27, so suffix 12 becomes 39 and the two ranges do not meet. A token with no dash, or
// with one at its start, keeps the previous number.
int RtkSuffix(const std::u16string& token, int previous) {
    const size_t dash = token.find(u'-');
    if (dash == std::u16string::npos || dash == 0)
        return previous;
    const std::u16string suffix = token.substr(dash + 1, 4);
    if (!suffix.empty() && suffix[0] >= u'A' && suffix[0] <= u'Z')
        return suffix[0] - u'A' + 1;
    std::string narrow;
    for (char16_t c : suffix)
        narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return LeadingInt(narrow) + 27;
}

// Splits the line at its commas and trims each field. An empty field is kept as an empty token, so
// the fields after it hold their numbers; an empty line still gives one token.
RtkTokens::RtkTokens(const std::string& sjis) {
    std::vector<WCHAR> wide(kRtkLineChars + 1, 0);
    CharmapCharToTChar(sjis.c_str(), wide.data(), kRtkLineChars + 1);
    const std::u16string line(wide.data());
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(u',', start);
        const std::u16string t =
            line.substr(start, comma == std::u16string::npos ? std::u16string::npos : comma - start);
        const size_t first = t.find_first_not_of(u" \t");
        const size_t last = t.find_last_not_of(u" \t");
        m_tokens.push_back(first == std::u16string::npos ? u"" : t.substr(first, last - first + 1));
        if (comma == std::u16string::npos)
            break;
        start = comma + 1;
    }
}

// n counts from 1, the tag being field 1. A field past the end of a short line reads as empty
// text.
std::u16string RtkTokens::Text(size_t n) const {
    return n >= 1 && n <= m_tokens.size() ? m_tokens[n - 1] : u"";
}

// One character outside ASCII becomes one question mark, since cutting it to a byte could produce
// a false digit.
std::string RtkTokens::Narrow(size_t n) const {
    std::string s;
    for (char16_t c : Text(n))
        s.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return s;
}

int RtkTokens::Int(size_t n) const {
    return LeadingInt(Narrow(n));
}

double RtkTokens::Real(size_t n) const {
    return LeadingReal(Narrow(n));
}

uint8_t RtkTokens::Code(size_t n) const {
    const std::u16string t = Text(n);
    return t.empty() || t == u"C" ? 255 : static_cast<uint8_t>(Int(n));
}

namespace {

using records::BaseUseRec;
using records::ObsRunRec;
using records::RoverWorkHeader;
using records::RtkObsRec;

// hh:mm:ss as hhmmss. A damaged field, a part that is no two-digit number, reads as no time
// (0) rather than as a number no clock shows.
int32_t clock_time(const std::string& t) {
    const size_t c1 = t.find(':');
    const size_t c2 = c1 == std::string::npos ? std::string::npos : t.find(':', c1 + 1);
    // Each number ends at the next colon, so 09:05:30 gives 9, 5 and 30 and the result 90530. A
    // missing minute or second part counts as 0.
    const int h = LeadingInt(t);
    const int m = c1 == std::string::npos ? 0 : LeadingInt(std::string_view(t).substr(c1 + 1));
    const int s = c2 == std::string::npos ? 0 : LeadingInt(std::string_view(t).substr(c2 + 1));
    const auto two_digits = [](int v) { return v >= 0 && v <= 99; };
    if (!two_digits(h) || !two_digits(m) || !two_digits(s))
        return 0;
    return h * 10000 + m * 100 + s;
}

// Step reads a line, Read picks the branch by its tag, and the records keep their values from line
// to line. The flags m_created, m_pointAdded and m_obsAdded hold back each writer call until the
// record it needs exists.
class KinFileReader : public FileRecovery {
public:
    KinFileReader(FileView& view, int program) : FileRecovery(view), m_program(program) {
        m_header.distLimit = 500;
        m_w.Reset();
    }

    RecoveryState Step() override {
        std::string line;
        if (!NextLine(&line))
            return RecoveryState::finished;
        if (!Read(RtkTokens(line)) || m_end || m_points.Failed()) {
            Close();
            return RecoveryState::stopped;
        }
        return RecoveryState::running;
    }

private:
    // False when a write was refused or a limit reached: the rest of the file would be lost, so
    // the run ends as stopped.
    bool Read(const RtkTokens& t) {
        const std::u16string tag = t.Text(1);
        if (tag == u"GA") {
            m_point.date = t.Int(3);
            // Zero marks the observation date as open: the start time in the next GG1 line decides
            // whether it moves back a day.
            m_obs.date = 0;
            m_obs.daily = RtkSuffix(t.Text(4), m_obs.daily);
            m_header.zone = t.Int(9);
        } else if (tag == u"GA2") {
            m_obs.kind = static_cast<uint8_t>(t.Int(2));
            m_obs.remeasure = m_obs.kind == 2 ? static_cast<uint8_t>(t.Int(3)) : 0;
            // GA3 has to follow GA2, as the method it sets is cleared here.
            m_point.method = 0;
        } else if (tag == u"GA3") {
            const uint8_t b = static_cast<uint8_t>(t.Int(2));
            // Program 330 refuses a file whose field 2 is 0, the other program one where it is 1.
            // m_end then makes Step stop after this line.
            if (m_program == 330 && b == 0) {
                m_view.ShowError(u"選択されたファイルは、\nVRS観測データではありません。");
                m_end = true;
            } else if (m_program != 330 && b == 1) {
                m_view.ShowError(u"選択されたファイルは、\nRTK観測データではありません。");
                m_end = true;
            }
            // Field 3 equal to 1 adds 2 and a nonzero field 2 adds 1, so a line with 1 in both
            // gives method 3.
            m_point.method = static_cast<uint8_t>((t.Int(3) == 1 ? 2 : 0) + (b != 0 ? 1 : 0));
        } else if (tag == u"GB") {
            PutName(m_point.baseReceiverModel, t.Text(2));
            PutName(m_point.baseReceiverSerial, t.Text(3));
            PutName(m_point.baseAntennaSerial, t.Text(5));
            m_point.baseAntennaType = FindAntennaCode(t.Text(10));
        } else if (tag == u"GC1") {
            return base_station(t);
        } else if (tag == u"GC2") {
            m_base.c = t.Real(4);
            m_base.geoid = t.Real(5);
        } else if (tag == u"GC3") {
            m_base.kind = 0;
            m_base.a = RtkDegreeText(t.Narrow(2)).value_or(m_base.a);
            m_base.b = RtkDegreeText(t.Narrow(3)).value_or(m_base.b);
            if (m_created) {
                // The base record goes out here, so the number from GC1 and the values from GC2
                // must already be in it.
                if (m_w.SelectBase(&m_base) != 0)
                    return false;
                m_view.ShowExtra(NumberText(m_base.number));
            }
        } else if (tag == u"GD") {
            PutName(m_obs.roverModel, t.Text(2));
            PutName(m_obs.roverSerial, t.Text(3));
            PutName(m_point.roverAntennaSerial, t.Text(5));
            m_point.roverAntennaType = FindAntennaCode(t.Text(10));
            // Each GD line opens a new point, and the observations that follow carry its id. The
            // count runs on even before the work record exists.
            ++m_point.id;
            m_obs.id = m_point.id;
            if (m_created) {
                if (m_w.AddPoint(&m_point) != 0)
                    return false;
                m_pointAdded = true;
            }
        } else if (tag == u"GE") {
            m_obs.initElevation = static_cast<uint8_t>(t.Int(4));
            m_obs.initSats = static_cast<uint8_t>(t.Int(5));
        } else if (tag == u"GF") {
            m_obs.marker = t.Code(11);
        } else if (tag == u"GG0") {
            // GG1 clears both fields, so this line counts only after the GG1 line of its
            // observation.
            m_obs.checkStage = static_cast<uint8_t>(t.Int(3));
            m_obs.secondOfPair = static_cast<uint8_t>(t.Int(4));
        } else if (tag == u"GG1") {
            return observation_start(t);
        } else if (tag == u"GG2") {
            m_obs.geoid = t.Real(5);
        } else if (tag == u"GG4") {
            m_obs.latitude = RtkDegreeText(t.Narrow(5)).value_or(m_obs.latitude);
            m_obs.longitude = RtkDegreeText(t.Narrow(6)).value_or(m_obs.longitude);
            m_obs.height = t.Real(7);
        } else if (tag == u"GG5") {
            m_obs.solution = t.Text(2).rfind(u"FIX", 0) == 0 ? 1 : 0;
            m_obs.averaged3 = t.Real(3);
        } else if (tag == u"GG7") {
            m_obs.averaged1 = t.Real(2);
            // The field number for each slot: slot 0 takes field 3, slot 1 field 6, slot 5 field
            // 5.
            const size_t order[6] = {3, 6, 7, 4, 8, 5};
            for (size_t i = 0; i < 6; ++i) {
                const float f = static_cast<float>(t.Real(order[i]));
                // The bytes of the float go in unchanged, where an assignment could convert the
                // value to the slot's type.
                std::memcpy(&m_obs.statistics[i], &f, sizeof f);
            }
            m_obs.attribute = 0;
            // The record is added at this line, so the values from GG1 to GG5 have to be in place
            // by now. GG8 and GG9 fill in theirs later and rewrite it.
            if (m_created) {
                if (m_w.AddObservation(&m_obs) != 0)
                    return false;
                m_obsAdded = true;
            }
        } else if (tag == u"GG8") {
            m_obs.attribute = t.Int(2);
            return put_observation();
        } else if (tag == u"GG9") {
            m_obs.gpsSats = static_cast<uint8_t>(t.Int(2));
            m_obs.glonassSats = static_cast<uint8_t>(t.Int(3));
            return put_observation();
        }
        return true;
    }

    // Takes over the base point from each GC1 line but creates the work record at the first one
    // alone, under the point's shortened name. The header is handed over in that one call, so the
    // zone from GA must be read before it.
    bool base_station(const RtkTokens& t) {
        m_base.number = t.Int(6);
        m_point.baseNumber = m_base.number;
        const std::u16string name = t.Text(7);
        m_points.Put(m_base.number, name);
        m_point.baseAntennaHeight = t.Real(8);
        m_point.marker = t.Code(11);
        if (m_created)
            return true;
        const std::u16string partName = CutName(name, 12);
        int part = 0;
        if (m_w.CreateWith(m_program, &m_header, partName, &part) != 0)
            return false;
        ShowPart(part, partName);
        m_created = true;
        return true;
    }

    bool observation_start(const RtkTokens& t) {
        const int number = t.Int(2);
        if (number != m_lastNumber)
            ++m_obs.count;
        m_lastNumber = number;
        m_obs.point = t.Int(3);
        m_points.Put(m_obs.point, t.Text(4));
        m_obs.start = clock_time(t.Narrow(5));
        m_obs.end = clock_time(t.Narrow(6));
        // A 16-bit count in the record: the two bytes after it stay 0.
        const int epochs = t.Int(7);
        m_obs.epochs = static_cast<uint16_t>(epochs == 0 ? 1 : epochs);
        m_obs.satellites = static_cast<uint8_t>(t.Int(8));
        // GG9 brings these counts after the record has been added, so those of the previous
        // observation are dropped first.
        m_obs.gpsSats = m_obs.glonassSats = 0;
        m_obs.antennaHeight = t.Real(9);
        if (m_point.method == 2 || m_point.method == 3)
            m_obs.baselineStart = t.Int(15) == 2 ? 0 : 1;
        m_obs.checkStage = m_obs.secondOfPair = 0;
        // The first observation since GA settles the date. With GA 20240510 and a start of
        // 08:30:00 both records get 20240509, and a point already added at GD is rewritten.
        // m_obs.date is then set, so a second early start does not move the date again.
        if (m_obs.date == 0) {
            if (AdjustObservationDate(&m_point.date, m_obs.start) && m_pointAdded &&
                m_w.PutPoint(&m_point) != 0)
                return false;
            m_obs.date = m_point.date;
        }
        return true;
    }

    // Rewrites the current observation. Before one has been added there is nothing to rewrite, and
    // that counts as success.
    bool put_observation() { return !m_obsAdded || m_w.PutObservation(&m_obs) == 0; }

    KinWriter m_w;
    int m_program;
    RoverWorkHeader m_header = Zeroed<RoverWorkHeader>();
    BaseUseRec m_base = Zeroed<BaseUseRec>();
    ObsRunRec m_point = Zeroed<ObsRunRec>();
    RtkObsRec m_obs = Zeroed<RtkObsRec>();
    int m_lastNumber = 0;
    bool m_created = false;
    bool m_pointAdded = false;
    bool m_obsAdded = false;
    bool m_end = false;
};

} // namespace

std::unique_ptr<FileRecovery> MakeKinFileReader(FileView& view, int program) {
    return std::make_unique<KinFileReader>(view, program);
}

} // namespace olza::restorer
