#include "utilities/filexfer/import_lines.h"

#include "utilities/filexfer/xfer_settings.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace olza::filexfer {
namespace {

constexpr size_t kNameLength = 16;

std::u16string Trim(std::u16string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return std::u16string(text.substr(begin, end - begin));
}

// Blanks, then the leading decimal digits; 0 without any. Capped above the largest point number
// so that a long run of digits cannot overflow (the store refuses the number).
int LeadingNumber(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    long long v = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        v = std::min(v * 10 + (text[i] - u'0'), 1'000'000'000LL);
    return static_cast<int>(v);
}

// The decimal value of the field: plain decimal notation with blanks around it (and the line's
// carriage return after it); nothing for an empty field, text, "inf", "nan" or a value outside
// the coordinates a point may carry.
std::optional<double> FieldValue(std::u16string_view text) {
    std::string ascii;
    size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    for (; i < text.size() && ascii.size() < 64; ++i) {
        const char16_t c = text[i];
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            break;
        ascii.push_back(static_cast<char>(c));
    }
    for (; i < text.size(); ++i)
        if (text[i] != u' ' && text[i] != u'\r')
            return std::nullopt;
    const char* begin = ascii.c_str();
    if (*begin == '+')
        ++begin;
    double v = 0;
    const char* end = ascii.c_str() + ascii.size();
    const auto r = std::from_chars(begin, end, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v) || v < kLowestCoordinate ||
        v > kHighestCoordinate)
        return std::nullopt;
    return v;
}

// A field holds a value when anything but blanks and the line's carriage return is left.
bool HoldsValue(std::u16string_view field) {
    for (char16_t c : field)
        if (c != u' ' && c != u'\r')
            return true;
    return false;
}

} // namespace

std::u16string SplitField(std::u16string& rest) {
    std::u16string field;
    if (!rest.empty() && rest[0] == u'"') {
        const size_t close = rest.find(u'"', 1);
        if (close == std::u16string::npos) {
            field = rest.substr(1);
            rest.clear();
            return field;
        }
        field = rest.substr(1, close - 1);
        const size_t comma = rest.find(u',', close + 1);
        rest.erase(0, comma == std::u16string::npos ? rest.size() : comma + 1);
        return field;
    }
    const size_t comma = rest.find(u',');
    field = Trim(std::u16string_view(rest).substr(0, comma));
    rest.erase(0, comma == std::u16string::npos ? rest.size() : comma + 1);
    return field;
}

std::optional<ImportedPoint> ParseImportLine(int format, std::u16string_view line, bool* unreadable) {
    if (unreadable)
        *unreadable = false;
    std::u16string rest(line);
    const std::u16string kind = SplitField(rest);
    ImportedPoint p;
    if (format == kApa) {
        if (kind != u"G")
            return std::nullopt;
    } else if (kind != (format == kSima ? u"A01" : u"Z")) {
        return std::nullopt;
    } else {
        p.number = LeadingNumber(SplitField(rest));
    }
    p.name = SplitField(rest).substr(0, kNameLength);
    // A point line whose coordinates cannot be read is not stored at (0,0) or at part of a value.
    const auto x = FieldValue(SplitField(rest));
    const auto y = FieldValue(SplitField(rest));
    const std::u16string z = SplitField(rest);
    if (HoldsValue(z))
        p.z = FieldValue(z);
    if (!x || !y || (HoldsValue(z) && !p.z)) {
        if (unreadable)
            *unreadable = true;
        return std::nullopt;
    }
    p.x = *x;
    p.y = *y;
    return p;
}

void LineSplitter::Take() {
    std::memcpy(m_line, m_buffer, m_used);
    m_line[m_used] = '\0';
    m_out = m_used;
    m_outCut = m_cut;
    m_used = 0;
    m_pending = false;
    m_cut = false;
}

bool LineSplitter::Feed(uint8_t byte) {
    if (byte == '\n') {
        Take();
        return true;
    }
    m_pending = true;
    if (m_used < kBuffer - 1)
        m_buffer[m_used++] = static_cast<char>(byte);
    else
        m_cut = true;
    return false;
}

bool LineSplitter::Finish() {
    if (!m_pending)
        return false;
    Take();
    return true;
}

} // namespace olza::filexfer
