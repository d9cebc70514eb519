// The program's version as the robotic protocol reports it.

#include "shell/tstab/extlink/link_commands.h"
#include "shell/tstab/extlink/link_text.h"

#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/kernel/module.h"

#include <cstdio>

namespace olza::tstab::extlink {
namespace {

constexpr size_t kLineLimit = 260;
constexpr size_t kSkipped = 8;

std::string first_line(LPCWSTR path) {
    HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    char buffer[kLineLimit] = {};
    DWORD read = 0;
    const BOOL ok = ReadFile(file, buffer, sizeof buffer, &read, nullptr);
    CloseHandle(file);
    if (!ok)
        return {};
    // The buffer has no terminator when the read fills it, so the length comes from the read; a
    // line longer than 260 bytes is cut there.
    std::string line(buffer, read);
    return line.substr(0, line.find_first_of("\r\n"));
}

} // namespace

std::string VersionText(std::string_view firstLine) {
    int v[4] = {};
    if (firstLine.size() > kSkipped) {
        const std::string rest(firstLine.substr(kSkipped));
        if (std::sscanf(rest.c_str(), "%d.%d.%d.%d", &v[0], &v[1], &v[2], &v[3]) != 4)
            v[0] = v[1] = v[2] = v[3] = 0;
    }
    return Format("@_VER%02d%02d%02d%02d", v[0], v[1], v[2], v[3]);
}

// Reads the version from the file beside the program that has .ver in place of .exe. Another
// ending, .EXE included, or an unreadable file gives the all-zero version.
std::string VersionReply() {
    WCHAR path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::u16string name(path, n);
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string::npos || name.substr(dot) != u".exe")
        return VersionText({});
    name.replace(dot, std::u16string::npos, u".ver");
    return VersionText(first_line(name.c_str()));
}

} // namespace olza::tstab::extlink
