/*
 * Turns the route blocks of a comma-separated text file into one ordered list of default stations.
 * The file class reads chunks into a buffer and cuts lines from it; the reader takes these lines
 * in file order, because its block number and half-built point carry over from one to the next.
 * Finished points gather in a main and an intermediate list, which are merged by name once the
 * last line has been handled.
 */
#include "programs/profobs/route_file.h"

#include "programs/profobs/context.h"

#include "outside/charmap/charmap.h"
#include "platform/core/constants.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"

#include <cstdlib>
#include <string_view>
#include <unordered_map>

namespace olza::profobs {

using records::ProfDefStation;

namespace {

constexpr size_t kChunk = 4096;
constexpr size_t kNameMax = 12;

std::u16string Trimmed(std::u16string_view t) {
    // The carriage return counts as blank, so lines ending in CR LF leave no stray character in
    // their last field. The full-width space is trimmed as well.
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\u3000'; };
    size_t a = 0, b = t.size();
    while (a < b && blank(t[a]))
        ++a;
    while (b > a && blank(t[b - 1]))
        --b;
    return std::u16string(t.substr(a, b - a));
}

std::vector<std::u16string> Fields(const std::u16string& line) {
    std::vector<std::u16string> out;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(u',', start);
        // Without a further comma the count is far too large, and substr cuts it to the rest of
        // the line. An empty line still gives one empty field, so callers may read field 0
        // unchecked.
        out.push_back(Trimmed(std::u16string_view(line).substr(start, comma - start)));
        if (comma == std::u16string::npos)
            return out;
        start = comma + 1;
    }
}

std::string Ascii(const std::u16string& t) {
    std::string s;
    for (char16_t c : t)
        s.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return s;
}

// As the C library reads them: a text that is no number reads 0.
double Number(const std::u16string& t) {
    const double v = std::strtod(Ascii(t).c_str(), nullptr);
    // The comparison of v with itself is false for NaN, and the bounds turn infinities and
    // absurdly large values into 0.
    return v == v && v > -1e15 && v < 1e15 ? v : 0.0;
}

int Integer(const std::u16string& t) {
    return static_cast<int>(std::strtol(Ascii(t).c_str(), nullptr, 10));
}

} // namespace

ProfRouteFile::~ProfRouteFile() {
    if (m_file != nullptr && m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
}

bool ProfRouteFile::Open(const std::u16string& path) {
    m_file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (m_file == INVALID_HANDLE_VALUE) {
        m_file = nullptr;
        return false;
    }
    const DWORD size = GetFileSize(m_file, nullptr);
    // The length serves only the progress figure, so a failed size query does not stop the
    // reading.
    m_length = size == INVALID_FILE_SIZE ? 0.0 : static_cast<double>(size);
    return true;
}

bool ProfRouteFile::Fill() {
    if (m_eof || m_file == nullptr)
        return false;
    // Bytes already handed out are dropped before more are appended, which keeps the buffer from
    // growing with the file. The position must return to 0 together with the erase.
    if (m_at > 0) {
        m_buffer.erase(0, m_at);
        m_at = 0;
    }
    char chunk[kChunk];
    DWORD got = 0;
    // A read error is handled like the end of the file: the lines read up to then still count.
    if (ReadFile(m_file, chunk, kChunk, &got, nullptr) == FALSE || got == 0) {
        m_eof = true;
        return false;
    }
    m_read += got;
    m_buffer.append(chunk, got);
    return true;
}

bool ProfRouteFile::NextLine(std::string* line) {
    bool skipping = false;
    for (;;) {
        const size_t feed = m_buffer.find('\n', m_at);
        if (feed != std::string::npos) {
            // While skipping, this line feed ends a line whose beginning was thrown away, so the
            // remainder must not pass as a line of its own.
            const bool tooLong = skipping || feed - m_at > kProfRouteLineMax;
            if (!tooLong)
                line->assign(m_buffer, m_at, feed - m_at);
            m_at = feed + 1;
            if (!tooLong)
                return true;
            skipping = false;
            continue;
        }
        // Reached only when no line feed is buffered. Exactly 4096 pending bytes are still kept,
        // because the next byte may be the line feed.
        if (m_buffer.size() - m_at > kProfRouteLineMax) {
            // Too long already: drop what there is and skip to the line feed.
            m_buffer.clear();
            m_at = 0;
            skipping = true;
        }
        if (!Fill()) {
            if (skipping || m_at >= m_buffer.size())
                return false;
            line->assign(m_buffer, m_at, std::string::npos); // the last line, without a line feed
            m_at = m_buffer.size();
            return true;
        }
    }
}

int ProfRouteFile::Percent() const {
    if (m_length < 0.1)
        return 100;
    // The lines taken so far, not the chunk read ahead of them.
    const double taken = m_read - static_cast<double>(m_buffer.size() - m_at);
    const double p = taken / m_length * 100.0;
    return p >= 100.0 ? 100 : static_cast<int>(p);
}

void ProfRouteReader::Add() {
    (m_block == 2 ? m_main : m_inter).push_back(m_point);
}

std::u16string ProfRouteReader::Line(std::string_view bytes) {
    const std::string text(bytes.substr(0, bytes.find('\0')));
    WCHAR wide[256] = {};
    CharmapCharToTChar(text.c_str(), wide, 256);
    const std::vector<std::u16string> f = Fields(wide);
    const std::u16string& code = f[0];
    if (code == u"F00") {
        // The fourth field selects the block: "F00,a,b,2" starts main points. With a number other
        // than 2 or 3, the lines up to the next F00 are ignored.
        m_block = f.size() > 3 ? Integer(f[3]) : 0;
        m_point = Point{};
        return u"";
    }
    if (m_block != 2 && m_block != 3)
        return u"";
    if (code == u"F99") {
        // A point whose B03 line never came is stored here with the distance it has so far, or
        // with no value.
        if (m_point.pending)
            Add();
        m_point = Point{};
        m_block = 0;
    } else if (code == u"F03") {
        // When no point is pending, the B01 branch leaves this distance alone, so an F03 line
        // ahead of the block's first B01 still applies to that point.
        m_point.added = f.size() > 1 ? Number(f[1]) : 0.0;
    } else if (code == u"B01") {
        std::u16string label;
        if (m_point.pending) {
            Add();
            // Without this reset the new point would inherit the distance of the one just stored.
            m_point.added = records::kProfNoValue;
            label = m_block == 2 ? u"主要点" : u"中間点";
        }
        m_point.name = f.size() > 2 ? f[2].substr(0, kNameMax) : u"";
        m_point.pending = true;
        return m_point.name.empty() ? label + u"情報" : label + u"[" + m_point.name + u"]";
    } else if (code == u"B03") {
        m_point.added = f.size() > 1 ? Number(f[1]) : 0.0;
        Add();
        m_point = Point{};
    }
    return u"";
}

std::vector<ProfDefStation> ProfRouteReader::Merged() const {
    std::vector<ProfDefStation> out;
    out.reserve(m_main.size() + m_inter.size());
    auto put = [&](const Point& p) {
        ProfDefStation d;
        ProfPutText(d.name, p.name);
        d.added = p.added;
        out.push_back(d);
    };
    // Each name's places among the intermediate points, in order, and the first of them not yet
    // passed: the search start only moves on, so every place is passed once and the merge costs
    // the points, not their square (a main point without a match would search all the rest).
    struct Places {
        std::vector<size_t> at;
        size_t first = 0;
    };
    // The keys are views into the names held by m_inter, which must therefore stay unchanged
    // during the merge.
    std::unordered_map<std::u16string_view, Places> places;
    for (size_t i = 0; i < m_inter.size(); ++i)
        places[m_inter[i].name].at.push_back(i);
    size_t next = 0; // the intermediate point after the last match
    // Main points P, Q with intermediate points x, P, y, Q, z give x, P, y, Q, z: a match brings
    // in the intermediate points before it and is itself output once. A main point without a match
    // at or after next is output where it stands.
    for (Point main : m_main) {
        if (auto found = places.find(main.name); found != places.end()) {
            Places& p = found->second;
            while (p.first < p.at.size() && p.at[p.first] < next)
                ++p.first;
            if (p.first < p.at.size()) {
                const size_t i = p.at[p.first];
                for (size_t j = next; j < i; ++j)
                    put(m_inter[j]);
                // The main point's own distance wins; the intermediate one only fills a gap.
                if (!records::ProfHasValue(main.added) && records::ProfHasValue(m_inter[i].added))
                    main.added = m_inter[i].added;
                next = i + 1;
            }
        }
        put(main);
    }
    for (size_t j = next; j < m_inter.size(); ++j)
        put(m_inter[j]);
    return out;
}

} // namespace olza::profobs
