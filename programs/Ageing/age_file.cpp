#include "programs/Ageing/age_file.h"

#include "shell/tstab/ts_text.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace olza::ageing {
namespace {

// The next line: its text up to a CR or the LF, at most kMaxLineLength bytes. Empty when the
// input is used up; a last line without LF counts only when it holds something.
std::optional<std::string> next_line(std::string_view& bytes) {
    if (bytes.empty())
        return std::nullopt;
    const size_t lf = bytes.find('\n');
    std::string_view line = bytes.substr(0, lf);
    bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
    if (lf == std::string_view::npos && line.empty())
        return std::nullopt;
    line = line.substr(0, line.find('\r'));
    return std::string(line.substr(0, kMaxLineLength));
}

// The text up to the first comma, taken off the line with the comma; without one, the rest.
std::string next_field(std::string& line) {
    const int comma = tstab::FindText(",", line);
    if (comma < 0) {
        std::string field = std::move(line);
        line.clear();
        return field;
    }
    std::string field = line.substr(0, static_cast<size_t>(comma));
    tstab::EraseText(&line, 0, comma + 1);
    return field;
}

// atoi's reading, saturated where atoi would overflow.
int read_int(const std::string& field) {
    errno = 0;
    const long v = std::strtol(field.c_str(), nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

double read_double(const std::string& field) {
    const double v = std::strtod(field.c_str(), nullptr);
    return std::isfinite(v) ? v : 0.0;
}

} // namespace

std::string FormatAgeFile(int perPoint, int sets, const PointList& points) {
    char line[700]; // room for two angles of any size read from a file
    std::snprintf(line, sizeof line, "%4d,%4d,\r\n", perPoint, sets);
    std::string out = line;
    for (int i = 0; i < points.count(); ++i) {
        const AgeingPoint& p = points.at(i);
        std::snprintf(line, sizeof line, "%d,%8.4f,%8.4f,\r\n", p.mode, p.ha, p.va);
        out += line;
    }
    return out;
}

std::optional<AgeContents> ParseAgeFile(std::string_view bytes) {
    std::optional<std::string> first = next_line(bytes);
    if (!first)
        return std::nullopt;
    AgeContents c;
    c.perPoint = read_int(next_field(*first));
    c.sets = read_int(next_field(*first));
    while (c.points.size() < static_cast<size_t>(kMaxEntries)) {
        std::optional<std::string> line = next_line(bytes);
        if (!line)
            break;
        AgeingPoint p;
        p.mode = read_int(next_field(*line));
        p.ha = read_double(next_field(*line));
        p.va = read_double(next_field(*line));
        c.points.push_back(p);
    }
    return c;
}

} // namespace olza::ageing
