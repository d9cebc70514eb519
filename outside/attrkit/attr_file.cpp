#include "outside/attrkit/attr_file.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace olza::attrkit {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::optional<int> Number(std::string_view s, int lo, int hi) {
    s = Trim(s);
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi)
        return std::nullopt;
    return v;
}

bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

bool IsTrailByte(unsigned char c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

} // namespace

std::optional<AttrRecord> ParseLine(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() == ';')
        return std::nullopt;
    std::string_view field[6];
    for (int i = 0; i < 6; ++i) {
        size_t comma = i < 5 ? line.find(',') : line.size();
        if (comma == std::string_view::npos)
            return std::nullopt;
        field[i] = line.substr(0, comma);
        line.remove_prefix(std::min(line.size(), comma + 1));
    }
    auto number = Number(field[0], 0, 32767);
    auto klass = Number(field[1], 0, 255);
    auto mark = Number(field[2], 0, 255);
    auto layer = Number(field[4], 0, 255);
    auto colour = Number(field[5], 0, 255);
    if (!number || !klass || !mark || !layer || !colour)
        return std::nullopt;
    AttrRecord r{};
    r.number = static_cast<int16_t>(*number);
    r.classCode = static_cast<uint8_t>(*klass);
    r.mark = static_cast<uint8_t>(*mark);
    r.layer = static_cast<uint8_t>(*layer);
    r.colour = static_cast<uint8_t>(*colour);
    // The name keeps whole characters within 22 bytes, so the layer byte stays its own; a first
    // byte of a two-byte character without its second byte is half a character and is dropped. A
    // zero byte ends the name as the record's readers see it. A name cut before a blank or a CR
    // keeps neither at its end, which a saved file would lose.
    std::string_view name = Trim(field[3].substr(0, field[3].find('\0')));
    size_t used = 0, kept = 0;
    for (size_t i = 0; i < name.size();) {
        const bool lead = IsLeadByte(static_cast<unsigned char>(name[i]));
        if (lead && (i + 1 == name.size() || !IsTrailByte(static_cast<unsigned char>(name[i + 1])))) {
            ++i;
            continue;
        }
        const size_t n = lead ? 2 : 1;
        if (used + n > sizeof r.name - 1)
            break;
        // Blanks that a dropped half character left at the front go as the field's own did.
        if (used == 0 && (name[i] == ' ' || name[i] == '\t')) {
            ++i;
            continue;
        }
        std::memcpy(r.name + used, name.data() + i, n);
        used += n;
        if (n == 2 || (name[i] != ' ' && name[i] != '\t' && name[i] != '\r'))
            kept = used;
        i += n;
    }
    std::memset(r.name + kept, 0, sizeof r.name - kept);
    return r;
}

std::vector<AttrRecord> ParseFile(std::string_view bytes) {
    std::vector<AttrRecord> out;
    while (!bytes.empty()) {
        size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (auto r = ParseLine(line))
            out.push_back(*r);
    }
    return out;
}

std::string FormatFile(const std::vector<AttrRecord>& list) {
    std::string out;
    for (const AttrRecord& r : list) {
        char line[96];
        std::snprintf(line, sizeof line, "%d,%d,%d,%.22s,%d,%d\r\n", r.number, r.classCode, r.mark, r.name,
                      r.layer, r.colour);
        out += line;
    }
    return out;
}

std::vector<AttrRecord>& Loaded() {
    static std::vector<AttrRecord> list;
    return list;
}

} // namespace olza::attrkit
