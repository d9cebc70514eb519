// Writing and reading phone book files.

#include "libs/gnssprefs/tel_book_file.h"

#include "libs/gnssprefs/kernel_handle.h"
#include "platform/files/file_api.h"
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
    std::u16string file(path);
    KernelHandle handle(
        CreateFile(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid())
        return TelWriteStatus::create_failed;
    std::string bytes;
    append_le(bytes, kTelBookHeader);
    append_le(bytes, u"\n");
    for (const TelEntry& entry : entries) {
        append_le(bytes, entry.name);
        append_le(bytes, u",");
        append_le(bytes, entry.number);
        append_le(bytes, u"\n");
    }
    DWORD written = 0;
    if (!WriteFile(handle.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        // A half-written phone book would import as a shorter one without notice.
        handle.close();
        DeleteFile(file.c_str());
        return TelWriteStatus::write_failed;
    }
    handle.close();
    return TelWriteStatus::ok;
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
    auto take = [&](char16_t unit) {
        if (unit == u'\n') {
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
    // A trailing odd byte is no code unit and is dropped.
    if (!line.empty())
        lines.push_back(std::move(line));
    handle.close();

    if (lines.empty())
        return {TelReadStatus::empty, {}};
    if (!lines.front().starts_with(kTelBookHeader))
        return {TelReadStatus::not_a_tel_book, {}};
    TelReadResult result{TelReadStatus::ok, {}};
    result.entries.reserve(lines.size() - 1);
    for (size_t i = 1; i < lines.size(); ++i)
        result.entries.push_back(parse_line(lines[i]));
    return result;
}

} // namespace olza::gnssprefs
