/*
 * Collects serial bytes into lines and reads points from APA and SIMA lines. LineBuffer stops at
 * each line feed, and its owner has to call Clear before Drain will read on; the view from line()
 * refers to the buffer itself, so it must be used before that. CheckApaLine tests type, ending and
 * checksum before it reads a point, while SIMA lines carry no check here. Both formats share
 * Fields and PointAt and differ in where the name starts.
 */
#include "utilities/filexfer/line_frames.h"

#include "utilities/filexfer/block_frames.h"
#include "utilities/filexfer/import_lines.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace olza::filexfer {
namespace {

constexpr size_t kNameBytes = 16;
// Five commas give six fields, enough for the highest index read: SIMA takes its Z from field 5,
// APA from field 4.
constexpr int kPointCommas = 5;

bool IsLeadByte(uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Cut to at most 16 bytes without leaving the first byte of a two-byte character behind.
std::string CutName(std::string_view name) {
    size_t end = 0;
    while (end < name.size()) {
        const size_t width = IsLeadByte(static_cast<uint8_t>(name[end])) ? 2 : 1;
        // After 15 single bytes a two-byte character would end at 17, so the name stops at 15. A
        // first byte with nothing after it is dropped too.
        if (end + width > kNameBytes || end + width > name.size())
            break;
        end += width;
    }
    return std::string(name.substr(0, end));
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// The fields between commas, the line's CR LF left off; the text after the last comma is a
// field too.
std::vector<std::string_view> Fields(std::string_view line) {
    if (line.ends_with("\r\n"))
        line.remove_suffix(2);
    std::vector<std::string_view> out;
    for (;;) {
        // A comma byte is never half of a character, as second bytes in Shift-JIS start at 0x40.
        const size_t comma = line.find(',');
        out.push_back(line.substr(0, comma));
        if (comma == std::string_view::npos)
            return out;
        line.remove_prefix(comma + 1);
    }
}

// A whole field of plain decimal text (blanks around it allowed), within the coordinates a point
// may carry (as a file import takes them), rounded.
std::optional<double> Decimal(std::string_view field) {
    field = Trim(field);
    // from_chars does not accept a leading plus.
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    if (field.empty())
        return std::nullopt;
    // Keeps out "inf" and "nan", which from_chars would read as numbers.
    for (char c : field)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+'))
            return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(field.data(), field.data() + field.size(), v, std::chars_format::general);
    // The end pointer catches leftovers: "1.2.3" stops after "1.2" and is refused.
    if (r.ec != std::errc() || r.ptr != field.data() + field.size() || !CoordinateInRange(v))
        return std::nullopt;
    return RoundTo4(v);
}

// Name, X, Y and Z from the fields at `at`.
std::optional<LinePoint> PointAt(const std::vector<std::string_view>& f, size_t at) {
    LinePoint p;
    // The name keeps its blanks, unlike the numeric fields.
    p.name = CutName(f[at]);
    const auto x = Decimal(f[at + 1]);
    const auto y = Decimal(f[at + 2]);
    if (!x || !y)
        return std::nullopt;
    p.x = *x;
    p.y = *y;
    // A blank Z means a point without height; a Z that is filled but unreadable refuses the whole
    // line.
    if (!Trim(f[at + 3]).empty()) {
        p.z = Decimal(f[at + 3]);
        if (!p.z)
            return std::nullopt;
    }
    return p;
}

bool KnownType(uint8_t type) {
    return type == 0x06 || type == 0x15 || (type >= 'A' && type <= 'G') || type == 'Z';
}

} // namespace

std::array<uint8_t, 6> ApaReply(uint8_t byte) {
    const uint8_t head[2] = {byte, ','};
    return {byte, ',', FrameChecksum(head, 2), ',', '\r', '\n'};
}

bool LineBuffer::Drain(SerialPort& port) {
    uint8_t byte = 0;
    // Testing m_complete first leaves the bytes of the next line waiting at the port.
    while (!m_complete && port.Receive(&byte)) {
        if (m_count < kSize)
            m_bytes[m_count++] = byte;
        else
            m_cut = true;
        // Tested on the byte read, not the byte kept, so a cut line still ends at its line feed.
        // 80 bytes with the line feed fit; 81 count as cut.
        m_complete = byte == '\n';
    }
    return m_complete;
}

void LineBuffer::Clear() {
    m_count = 0;
    m_complete = false;
    m_cut = false;
}

bool ApaLineComplete(std::string_view line) {
    return line.size() >= 2 && line.ends_with("\r\n");
}

int CheckApaLine(std::string_view line, bool cut, int* type, LinePoint* point) {
    // The type is judged first, so an unknown one gives 11 even if the line is damaged as well.
    if (line.empty() || !KnownType(static_cast<uint8_t>(line[0])))
        return 11;
    // The type, the checksum, a comma, CR and LF at least.
    if (cut || !ApaLineComplete(line) || line.size() < 5)
        return 12;
    // The checksum sits before the final comma, CR and LF and covers everything ahead of it; in a
    // 5-byte line that is the type alone.
    const size_t at = line.size() - 4;
    if (static_cast<uint8_t>(line[at]) != FrameChecksum(reinterpret_cast<const uint8_t*>(line.data()), at))
        return 12;
    *type = static_cast<uint8_t>(line[0]);
    if (*type != 'G')
        return 0;
    // *type is already set here, even when an unreadable point makes the result 11.
    const auto p = ParseApaPoint(line);
    if (!p)
        return 11;
    if (point != nullptr)
        *point = *p;
    return 0;
}

std::optional<LinePoint> ParseApaPoint(std::string_view line) {
    const auto f = Fields(line);
    if (f.size() < kPointCommas + 1)
        return std::nullopt;
    return PointAt(f, 1);
}

// Field 0 is not looked at, so the caller has to know that this is a point line.
std::optional<LinePoint> ParseSimaPoint(std::string_view line) {
    const auto f = Fields(line);
    if (f.size() < kPointCommas + 1)
        return std::nullopt;
    std::string_view digits = Trim(f[1]);
    int number = 0;
    // A number too large for int fails here, and "12a" fails on the end pointer; no other upper
    // limit is applied.
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || digits.front() == '-' || r.ec != std::errc() ||
        r.ptr != digits.data() + digits.size())
        return std::nullopt;
    auto p = PointAt(f, 2);
    if (p)
        p->number = number;
    return p;
}

} // namespace olza::filexfer
