/*
 * Turns a comma-separated point file into fixed-size rows. Blocks of 4096 bytes are handed out
 * byte by byte, gathered into lines, decoded to UTF-16 and parsed, and lines that are not point
 * lines drop out on the way. ReadResultFile drives this chain, with the character conversion
 * opened before the first line and closed after the last. The end of the file and a failed read
 * both stop the lines, so the failure flag has to be asked for separately.
 */
#include "programs/refstation/result_file.h"

#include "outside/charmap/charmap.h"
#include "platform/core/constants.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace olza::refstation {

namespace {

// A character outside ASCII, or a NUL, becomes '?', which ends the number there: "12" followed by
// a full-width digit reads 12, and a text that starts with such a digit reads 0.
std::string Ascii(std::u16string_view t) {
    std::string s;
    for (char16_t c : t)
        s.push_back(c < 0x80 && c != 0 ? static_cast<char>(c) : '?');
    return s;
}

// As the C library reads numbers: no number reads 0; so does one that is not finite.
double Number(std::u16string_view t) {
    const double v = std::strtod(Ascii(t).c_str(), nullptr);
    return std::isfinite(v) ? v : 0.0;
}

// Out-of-range values are clamped, not wrapped: 3000000000 gives 2147483647.
int32_t Integer(std::u16string_view t) {
    const long long v = std::strtoll(Ascii(t).c_str(), nullptr, 10);
    return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

} // namespace

ResultLineReader::~ResultLineReader() {
    if (m_file != nullptr)
        CloseHandle(m_file);
}

// To be called once per reader, which keeps the handle until its destructor closes it. After a
// failed open, reading ends at once without Failed() being set.
bool ResultLineReader::Open(const std::u16string& path) {
    HANDLE h = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    m_file = h;
    return true;
}

// Gives 0 to 255, or -1 when there is no more; the unsigned cast keeps a byte 0xFF from looking
// like -1. m_eof stays set, so no read follows the end or a failure.
int ResultLineReader::Byte() {
    if (m_at == m_size) {
        DWORD got = 0;
        if (m_eof || m_file == nullptr)
            return -1;
        if (ReadFile(m_file, m_buffer, sizeof m_buffer, &got, nullptr) == FALSE) {
            m_eof = m_failed = true;
            return -1;
        }
        if (got == 0) {
            m_eof = true;
            return -1;
        }
        m_at = 0;
        m_size = got;
    }
    return static_cast<unsigned char>(m_buffer[m_at++]);
}

bool ResultLineReader::NextBytes(std::string* bytes) {
    bytes->clear();
    bool tooLong = false;
    for (;;) {
        const int c = Byte();
        if (c < 0) {
            // The last line without a line feed counts; what is left of a long one does not, nor
            // a line a failed read cut.
            if (bytes->empty() || tooLong || m_failed)
                return false;
            return true;
        }
        if (!tooLong)
            bytes->push_back(static_cast<char>(c));
        // Splitting by bytes is sound in Shift-JIS, since 0x0A does not occur as the second byte
        // of a character.
        if (c == '\n') {
            if (!tooLong)
                return true;
            tooLong = false; // skipped to its end: the next line starts here
            bytes->clear();
            continue;
        }
        // A line of exactly 512 bytes with its line feed has already been returned above. If 512
        // bytes hold no line feed, the line is too long, even when the file ends right there.
        if (bytes->size() >= kResultLineMax) {
            tooLong = true;
            bytes->clear();
        }
    }
}

bool ResultLineReader::NextLine(std::u16string* line) {
    std::string bytes;
    if (!NextBytes(&bytes))
        return false;
    *line = ResultLineText(bytes);
    return true;
}

std::u16string ResultLineText(const std::string& bytes) {
    // Shift-JIS text has no more UTF-16 units than bytes, so one extra unit leaves room for the
    // terminator.
    WCHAR wide[kResultLineMax + 1] = {};
    CharmapCharToTChar(bytes.c_str(), wide, static_cast<int>(kResultLineMax + 1));
    return wide;
}

// Each of the ten fields must end in a comma, so whatever follows the tenth, the line end
// included, is ignored. "A01,12,P1,35.1,139.2,0,0,0,45.3,0," gives number 12, name P1 and height
// 45.3; without its final comma the line is refused.
bool ParseResultLine(const std::u16string& line, ResultRow* row) {
    *row = ResultRow{};
    std::u16string_view rest = line;
    std::u16string_view fields[10];
    for (auto& field : fields) {
        const size_t comma = rest.find(u',');
        if (comma == std::u16string_view::npos)
            return false;
        field = rest.substr(0, comma);
        rest.remove_prefix(comma + 1);
    }
    if (fields[0] != u"A01")
        return false;
    row->number = Integer(fields[1]);
    // Sixteen characters at most in a zeroed array of 18 leave the name terminated, as the list
    // needs when it reads it as a string.
    const std::u16string_view name = fields[2].substr(0, 16);
    name.copy(row->name, name.size());
    row->latitude = Number(fields[3]);
    row->longitude = Number(fields[4]);
    row->field5 = Number(fields[5]);
    row->field6 = Number(fields[6]);
    row->field7 = Integer(fields[7]);
    row->height = Number(fields[8]);
    row->field9 = Number(fields[9]);
    return true;
}

bool ReadResultFile(const std::u16string& path, std::vector<ResultRow>* rows, bool* opened) {
    rows->clear();
    CharmapCharToTChar_Open();
    bool open = false, failed = false;
    {
        // The inner block closes the file before the conversion is closed; the failure flag must
        // be taken before the reader goes.
        ResultLineReader reader;
        open = reader.Open(path);
        std::u16string line;
        ResultRow row;
        while (open && reader.NextLine(&line))
            if (ParseResultLine(line, &row))
                rows->push_back(row);
        failed = reader.Failed();
    }
    CharmapCharToTChar_Close();
    if (opened)
        *opened = open;
    if (failed)
        rows->clear();
    return open && !failed;
}

} // namespace olza::refstation
