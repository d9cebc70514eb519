#include "libs/prefstore/ini_file.h"

#include "libs/prefstore/device_file.h"
#include "libs/prefstore/jkn_text.h"
#include "outside/charmap/charmap.h"
#include "platform/core/errors.h"

#include <atomic>
#include <new>
#include <optional>
#include <vector>

namespace olza::jkn {

namespace {

// Both conversions are opened around each use of the file, as the converter expects.
class CharmapSession {
public:
    CharmapSession() {
        CharmapCharToTChar_Open();
        CharmapTCharToChar_Open();
    }
    CharmapSession(const CharmapSession&) = delete;
    CharmapSession& operator=(const CharmapSession&) = delete;
    ~CharmapSession() {
        CharmapCharToTChar_Close();
        CharmapTCharToChar_Close();
    }
};

struct RawLine {
    std::string_view bytes; // with its line end
    bool ended;             // false for a last line without a line feed
};

std::vector<RawLine> split_lines(std::string_view data) {
    std::vector<RawLine> lines;
    size_t start = 0;
    while (start < data.size()) {
        size_t lf = data.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back({data.substr(start), false});
            break;
        }
        lines.push_back({data.substr(start, lf + 1 - start), true});
        start = lf + 1;
    }
    return lines;
}

// Only whole lines of the format's length are entries or headers.
bool is_readable(const RawLine& line, const IniLines& rules) {
    return line.ended && line.bytes.size() <= rules.max_bytes;
}

std::u16string to_text(std::string_view bytes) {
    std::string source(bytes);
    std::vector<WCHAR> buffer(source.size() + 1);
    if (CharmapCharToTChar(source.c_str(), buffer.data(), static_cast<int>(buffer.size())) < 0)
        return {};
    buffer.back() = u'\0';
    return std::u16string(buffer.data());
}

std::string to_bytes(std::u16string_view text) {
    std::u16string source(text);
    // A code page 932 character takes at most two bytes per UTF-16 unit.
    std::vector<char> buffer(source.size() * 2 + 1);
    if (CharmapTCharToChar(source.c_str(), buffer.data(), static_cast<int>(buffer.size())) < 0)
        return {};
    buffer.back() = '\0';
    return std::string(buffer.data());
}

// The name of a "[name]" header: the characters between "[" and the last three of the line
// ("]" and CR LF); a header ended by a bare line feed loses the last letter of its name.
std::u16string_view section_name(std::u16string_view line) {
    return line.size() <= 4 ? std::u16string_view() : line.substr(1, line.size() - 4);
}

std::u16string_view key_of(std::u16string_view line) {
    return line.substr(0, line.find(u'='));
}

bool holds_line_end(std::u16string_view text) {
    return text.find_first_of(u"\r\n") != std::u16string_view::npos;
}

int get_text(std::u16string_view section, std::u16string_view key, std::u16string_view default_text,
             std::u16string& out, std::u16string_view path, const IniLines& rules) {
    out.assign(default_text);
    std::optional<std::string> data = read_device_file(path);
    if (!data)
        return 0;
    CharmapSession charmap;
    bool inside = false;
    for (const RawLine& raw : split_lines(*data)) {
        if (!is_readable(raw, rules))
            continue;
        std::u16string line = to_text(raw.bytes);
        if (!line.empty() && line[0] == u'[') {
            if (inside)
                return 0;
            inside = section_name(line) == section;
            continue;
        }
        if (!inside)
            continue;
        size_t equals = line.find(u'=');
        if (equals == std::u16string::npos || line.substr(0, equals) != key)
            continue;
        std::u16string_view rest = std::u16string_view(line).substr(equals + 1);
        out.assign(rest.size() < 2 ? std::u16string_view() : rest.substr(0, rest.size() - 2));
        return 1;
    }
    return 0;
}

IniPut put_text(std::u16string_view section, std::u16string_view key, std::u16string_view text,
                std::u16string_view path, const IniLines& rules) {
    // A line end inside would break the file's structure.
    if (holds_line_end(section) || holds_line_end(key) || holds_line_end(text))
        return IniPut::failed;
    DWORD error = 0;
    std::optional<std::string> data = read_device_file(path, &error);
    if (!data) {
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            return IniPut::failed;
        data.emplace();
    }
    CharmapSession charmap;
    std::u16string entry_text(key);
    entry_text += u"=";
    entry_text += text;
    entry_text += u"\r\n";
    std::string entry = to_bytes(entry_text);
    std::string header = to_bytes(u"[" + std::u16string(section) + u"]\r\n");
    // An entry too long to be read back is not written at all.
    if (entry.size() > rules.max_bytes || header.size() > rules.max_bytes)
        return IniPut::failed;

    // A last line without its line end is still the line it says (an entry to replace, a
    // header): end it first, so that a rewrite never leaves it beside a second copy of its key.
    if (!data->empty() && data->back() != '\n' && data->size() - data->rfind('\n') <= rules.max_bytes - 1)
        *data += data->back() == '\r' ? "\n" : "\r\n";

    std::string out;
    out.reserve(data->size() + entry.size() + header.size() + 2);
    bool inside = false;
    bool done = false;
    IniPut where = IniPut::appended;
    bool last_unended = false;
    for (const RawLine& raw : split_lines(*data)) {
        last_unended = !raw.ended;
        if (done || !is_readable(raw, rules)) {
            out += raw.bytes;
            continue;
        }
        std::u16string line = to_text(raw.bytes);
        if (!line.empty() && line[0] == u'[') {
            if (inside) {
                out += entry;
                done = true;
                where = IniPut::before_next_section;
            } else {
                inside = section_name(line) == section;
            }
            out += raw.bytes;
        } else if (inside && (line.empty() ? rules.empty_line_ends_section : line[0] == u'\n')) {
            out += entry;
            out += raw.bytes;
            done = true;
            where = IniPut::before_blank;
        } else if (inside && key_of(line) == key) {
            out += entry;
            done = true;
            where = IniPut::replaced;
        } else {
            out += raw.bytes;
        }
    }
    if (!done) {
        // A cut-off last line is kept, and ended so that the appended lines stay lines of their own.
        if (last_unended)
            out += "\r\n";
        if (!inside)
            out += header;
        out += entry;
    }
    if (!write_device_file(path, out))
        return IniPut::failed;
    return where;
}

} // namespace

int IniGetText(std::u16string_view section, std::u16string_view key, std::u16string_view default_text,
               std::u16string& out, std::u16string_view path, const IniLines& lines) {
    try {
        return get_text(section, key, default_text, out, path, lines);
    } catch (const std::bad_alloc&) {
        out.assign(default_text);
        return 0;
    }
}

int IniGetNumber(std::u16string_view section, std::u16string_view key, int default_number,
                 std::u16string_view path) {
    std::u16string text;
    if (IniGetText(section, key, u"", text, path) == 0)
        return default_number;
    return parse_int(text);
}

namespace {
std::atomic<unsigned> s_failedPuts{0};
} // namespace

IniPut IniPutEntry(std::u16string_view section, std::u16string_view key, std::u16string_view text,
                   std::u16string_view path, const IniLines& lines) {
    IniPut where = IniPut::failed;
    try {
        where = put_text(section, key, text, path, lines);
    } catch (const std::bad_alloc&) {
    }
    if (where == IniPut::failed)
        ++s_failedPuts;
    return where;
}

unsigned IniFailedPuts() {
    return s_failedPuts.load();
}

int IniPutText(std::u16string_view section, std::u16string_view key, std::u16string_view text,
               std::u16string_view path, const IniLines& lines) {
    IniPut where = IniPutEntry(section, key, text, path, lines);
    return where == IniPut::replaced || where == IniPut::before_blank || where == IniPut::before_next_section
               ? 1
               : 0;
}

int IniPutNumber(std::u16string_view section, std::u16string_view key, int number, std::u16string_view path) {
    return IniPutText(section, key, decimal(number), path);
}

} // namespace olza::jkn
