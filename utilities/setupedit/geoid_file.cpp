/*
 * Finds the geoid file of a datum and draws from it the texts shown to the user. The path comes
 * from the fixed folder and the datum, the first line is read through that path, and the version
 * label is cut from the line. Failures come back as an empty string or nullopt, so a caller can go
 * on without error handling.
 */
#include "utilities/setupedit/geoid_file.h"

#include "platform/core/format.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/files/file_system.h"
#include "platform/kernel/time.h"

#include <algorithm>

namespace olza::setupedit {
namespace {

constexpr DWORD kLineBytes = 261;

} // namespace

std::u16string GeoidFileName(int datum) {
    return datum == 1 ? u"geoid.jpn" : u"geoid.wld";
}

std::u16string GeoidPath(int datum) {
    return std::u16string(kGeoidFolder) + u"\\" + GeoidFileName(datum);
}

std::u16string GeoidFirstLine(const std::u16string& path) {
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    unsigned char bytes[kLineBytes] = {};
    DWORD read = 0;
    // A failed read counts as zero bytes and so ends in an empty line, like a file that does not
    // open.
    if (!ReadFile(file, bytes, kLineBytes, &read, nullptr))
        read = 0;
    CloseHandle(file);
    return GeoidLineOf(std::span(bytes, read));
}

std::u16string GeoidLineOf(std::span<const unsigned char> bytes) {
    std::u16string line;
    for (size_t i = 0; i < bytes.size() && i < kLineBytes && bytes[i] != '\r' && bytes[i] != '\n'; ++i)
        line.push_back(static_cast<char16_t>(bytes[i]));
    return line;
}

std::u16string GeoidVersionLabel(std::u16string_view firstLine) {
    std::u16string lower(firstLine);
    // Only A to Z are lowered, which is enough to find "ver" in any case: "Geoid VER 2.1 " gives
    // "ver 2.1".
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    const size_t at = lower.find(u"ver");
    if (at == std::u16string::npos)
        return {};
    std::u16string label = lower.substr(at);
    while (!label.empty() && (label.back() == u' ' || label.back() == u'\t'))
        label.pop_back();
    return label;
}

std::optional<std::u16string> GeoidInstallTime(const std::u16string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    FILETIME local{};
    SYSTEMTIME t{};
    // The write time is in UTC, so it is turned into local time before it is split into fields.
    if (!GetFileAttributesEx(path.c_str(), GetFileExInfoStandard, &data) ||
        !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &t))
        return std::nullopt;
    return format(u"（インストール日時:%4d-%02d-%02d %02d:%02d:%02d）", t.wYear, t.wMonth, t.wDay, t.wHour,
                  t.wMinute, t.wSecond);
}

} // namespace olza::setupedit
