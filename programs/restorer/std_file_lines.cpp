/*
 * Reads standard observation files in three layers: StdFile gives lines from a buffered file,
 * StdFields cuts a line at its commas, and the free functions turn a field into a number or name
 * or tell a line's marker. Fields must be taken in file order, since each call moves the position
 * on. Bad numbers read as 0 and raise no error.
 */
#include "programs/restorer/std_file_lines.h"

#include "outside/charmap/charmap.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

namespace olza::restorer {

bool StdFile::Open(const std::u16string& path) {
    Close();
    m_file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    // Drops bytes still buffered from a file opened before.
    m_length = m_pos = 0;
    return IsOpen();
}

void StdFile::Close() {
    if (IsOpen())
        CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
}

int StdFile::next_byte() {
    if (m_pos == m_length) {
        if (!IsOpen())
            return -1;
        DWORD got = 0;
        if (!ReadFile(m_file, m_buffer, sizeof m_buffer, &got, nullptr) || got == 0)
            return -1;
        m_length = got;
        m_pos = 0;
    }
    // Unsigned, so that a 0xFF byte is not mistaken for the -1 that marks the end or a failed
    // read.
    return static_cast<unsigned char>(m_buffer[m_pos++]);
}

// A last line without a line feed is still returned, and an empty line gives true with empty text.
// Bytes between a carriage return and the line feed are dropped.
bool StdFile::ReadLine(std::string* line) {
    line->clear();
    int c = next_byte();
    if (c < 0)
        return false;
    bool textEnded = false;
    for (; c >= 0 && c != '\n'; c = next_byte()) {
        if (c == '\r')
            textEnded = true;
        // The rest of an overlong line is read and dropped, so the next line starts in step.
        if (!textEnded && line->size() < m_lineBytes)
            line->push_back(static_cast<char>(c));
    }
    return true;
}

std::string StdFields::Take() {
    if (m_exhausted)
        return {};
    const size_t comma = m_line.find(',', m_pos);
    const size_t end = comma == std::string::npos ? m_line.size() : comma;
    std::string field = m_line.substr(m_pos, std::min(end - m_pos, kStdFieldBytes));
    m_exhausted = comma == std::string::npos;
    // Moves past the whole field even when it was cut to 31 bytes, so the next one starts in step.
    // After "a," one empty field is still to come.
    m_pos = m_exhausted ? m_line.size() : comma + 1;
    return field;
}

void StdFields::Skip(int count) {
    for (int i = 0; i < count; ++i)
        Take();
}

int StdFields::Int() {
    return LeadingInt(Take());
}

double StdFields::Real() {
    return LeadingReal(Take());
}

std::u16string StdFields::Name() {
    return StdName(Take());
}

namespace {

size_t skip_blanks(std::string_view t, size_t i) {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t'))
        ++i;
    return i;
}

bool digit(std::string_view t, size_t i) {
    return i < t.size() && t[i] >= '0' && t[i] <= '9';
}

} // namespace

int LeadingInt(std::string_view t) {
    size_t i = skip_blanks(t, 0);
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    long long v = 0;
    // Capped at INT_MAX + 1 on each digit, so a long run of digits cannot overflow, while
    // "-2147483648" still comes out exact. " -12abc" gives -12.
    for (; digit(t, i); ++i)
        v = std::min<long long>(v * 10 + (t[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    v = negative ? -v : v;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

double LeadingReal(std::string_view t) {
    // Only a plain decimal number: no "inf", "nan" or hexadecimal forms.
    const size_t start = skip_blanks(t, 0);
    size_t i = start;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    size_t digits = 0;
    for (; digit(t, i); ++i)
        ++digits;
    if (i < t.size() && t[i] == '.')
        for (++i; digit(t, i); ++i)
            ++digits;
    if (digits == 0)
        return 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            ++j;
        // An exponent counts only when it has digits: "1.5e" is read as 1.5.
        if (digit(t, j)) {
            while (digit(t, j))
                ++j;
            i = j;
        }
    }
    const std::string number(t.substr(start, i - start));
    return std::strtod(number.c_str(), nullptr);
}

std::u16string StdName(const std::string& sjis) {
    WCHAR out[kStdNameChars + 1] = {};
    CharmapCharToTChar(sjis.c_str(), out, kStdNameChars + 1);
    std::u16string name(out);
    // Removes plain spaces only; a full-width space stays.
    while (!name.empty() && name.back() == u' ')
        name.pop_back();
    return name;
}

StandardMarkerKind MarkerOf(std::string_view line) {
    struct Row {
        std::string_view prefix;
        StandardMarkerKind kind;
    };
    static constexpr Row rows[] = {
        {"/HEAD,ROUTECALC", StandardMarkerKind::headRoute},
        {"/HEAD,TUIKAI", StandardMarkerKind::headStation},
        {"/ROUTECALC", StandardMarkerKind::route},
        {"/KIKAI", StandardMarkerKind::station},
        {"/SHIJYUN", StandardMarkerKind::sight},
        {"/END", StandardMarkerKind::stationEnd},
        {"/EOP", StandardMarkerKind::workEnd},
        {"/EOF", StandardMarkerKind::fileEnd},
    };
    // Compares the start of the line, so "/KIKAI,1" is a station. The first match wins: a new
    // prefix that begins with a shorter one must stand above it.
    for (const Row& r : rows)
        if (line.substr(0, r.prefix.size()) == r.prefix)
            return r.kind;
    return StandardMarkerKind::none;
}

} // namespace olza::restorer
