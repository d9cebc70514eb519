// Writing and reading phone book files.

#include "libs/gnssprefs/tel_book_file.h"

#include "libs/gnssprefs/kernel_handle.h"
#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"
#include "platform/files/file_system.h"

namespace olza::gnssprefs {
namespace {

// The phone book store's reader ends a line after this many code units even without a line feed.
constexpr size_t kMaxLineUnits = 201;
constexpr DWORD kReadChunk = 4096;

void append_le(std::string& bytes, std::u16string_view text) {
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
}

// Errors of the file's name or folder rather than of writing its bytes.
bool cannot_create(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_NAME:
    case ERROR_SHARING_VIOLATION:
        return true;
    default:
        return false;
    }
}

// The first half of a surrogate pair: a file that stops after it was cut inside a character.
bool first_half(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

TelEntry parse_line(std::u16string_view line) {
    size_t comma = line.find(u',');
    if (comma == std::u16string_view::npos)
        return {u"", std::u16string(line)};
    return {std::u16string(line.substr(0, comma)), std::u16string(line.substr(comma + 1))};
}

} // namespace

std::u16string tel_book_path(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    path += u'\\';
    path += name;
    return path;
}

TelWriteStatus write_tel_book(std::u16string_view path, const std::vector<TelEntry>& entries) {
    std::string bytes;
    append_le(bytes, kTelBookHeader);
    append_le(bytes, u"\n");
    for (const TelEntry& entry : entries) {
        append_le(bytes, entry.name);
        append_le(bytes, u",");
        append_le(bytes, entry.number);
        append_le(bytes, u"\n");
    }
    // Replaced whole: a power cut leaves the old file or the new, never one cut short that would
    // import as a shorter book.
    if (write_device_file_atomically(path, bytes))
        return TelWriteStatus::ok;
    return cannot_create(GetLastError()) ? TelWriteStatus::create_failed : TelWriteStatus::write_failed;
}

TelReadResult read_tel_book(std::u16string_view path) {
    std::u16string file(path);
    KernelHandle handle(CreateFile(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid())
        return {TelReadStatus::open_failed, {}};

    std::vector<std::u16string> lines;
    std::u16string line;
    bool odd = false;
    BYTE low = 0;
    bool ended = true; // the last code unit ended its line
    auto take = [&](char16_t unit) {
        ended = unit == u'\n';
        if (ended) {
            lines.push_back(std::move(line));
            line.clear();
            return;
        }
        line += unit;
        if (line.size() == kMaxLineUnits) {
            lines.push_back(std::move(line));
            line.clear();
        }
    };
    BYTE buffer[kReadChunk];
    for (;;) {
        DWORD got = 0;
        // A read that fails part-way would import a shortened list as if it were whole.
        if (!ReadFile(handle.get(), buffer, kReadChunk, &got, nullptr))
            return {TelReadStatus::read_failed, {}};
        if (got == 0)
            break;
        for (DWORD i = 0; i < got; ++i) {
            if (!odd) {
                low = buffer[i];
                odd = true;
                continue;
            }
            take(static_cast<char16_t>(low | (buffer[i] << 8)));
            odd = false;
        }
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    handle.close();

    if (lines.empty())
        return {TelReadStatus::empty, {}};
    if (!lines.front().starts_with(kTelBookHeader))
        return {TelReadStatus::not_a_tel_book, {}};
    // A file that stops inside a character cannot be read to its end.
    if (odd || (!ended && first_half(lines.back().back())))
        return {TelReadStatus::cut_short, {}};
    // A last line without its line feed counts as it is (a file edited on a PC often ends so),
    // but it may also have been cut inside its number.
    TelReadResult result{TelReadStatus::ok, {}, !ended && lines.size() > 1};
    result.entries.reserve(lines.size() - 1);
    for (size_t i = 1; i < lines.size(); ++i)
        result.entries.push_back(parse_line(lines[i]));
    return result;
}

} // namespace olza::gnssprefs
