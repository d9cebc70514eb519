#include "platform/device/package_install.h"

#include "platform/core/codepage.h"
#include "platform/core/handles.h"
#include "platform/device/cabinet.h"
#include "platform/files/file_api.h"
#include "platform/files/file_system.h"

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace olza {

namespace {

std::optional<std::u16string> quoted_path(std::u16string_view line) {
    size_t open = line.find(u'"');
    size_t close = open == std::u16string_view::npos ? open : line.find(u'"', open + 1);
    if (close == std::u16string_view::npos || close == open + 1)
        return std::nullopt;
    return std::u16string(line.substr(open + 1, close - open - 1));
}

std::optional<std::vector<uint8_t>> read_device_file(const std::u16string& path) {
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    DWORD got = 0;
    bool ok = true;
    while ((ok = ReadFile(file, chunk, sizeof chunk, &got, nullptr)) && got > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    CloseHandle(file);
    if (!ok)
        return std::nullopt;
    return bytes;
}

bool write_device_file(const std::u16string& path, const std::vector<uint8_t>& bytes) {
    HANDLE file =
        CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD put = 0;
    bool ok = bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    ok = ok && FlushFileBuffers(file);
    CloseHandle(file);
    return ok;
}

struct Setup {
    std::vector<std::u16string> folders;
    std::vector<std::pair<std::string, std::u16string>> files; // member, device folder
};

Setup parse_setup(const std::vector<uint8_t>& bytes) {
    Setup setup;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (line.front() == '[') {
            section = line;
        } else if (section == "[Folders]") {
            setup.folders.push_back(cp932_to_utf16(line));
        } else if (section == "[Files]") {
            size_t eq = line.find('=');
            if (eq != std::string::npos)
                setup.files.emplace_back(line.substr(0, eq), cp932_to_utf16(line.substr(eq + 1)));
        }
    }
    return setup;
}

} // namespace

bool install_package(std::u16string_view command_line) {
    auto path = quoted_path(command_line);
    auto cab = path ? read_device_file(*path) : std::nullopt;
    auto members = cab ? read_cabinet(*cab) : std::nullopt;
    if (!members)
        return false;
    auto member = [&](const std::string& name) -> const CabinetMember* {
        for (const auto& m : *members)
            if (m.name == name)
                return &m;
        return nullptr;
    };
    const CabinetMember* description = member("olza.setup");
    if (!description)
        return false;
    Setup setup = parse_setup(description->bytes);
    // Everything named must be there before anything is written.
    for (const auto& [name, folder] : setup.files)
        if (!member(name))
            return false;
    for (const auto& folder : setup.folders)
        CreateDirectory(folder.c_str(), nullptr); // most exist already
    for (const auto& [name, folder] : setup.files)
        if (!write_device_file(folder + u"\\" + cp932_to_utf16(name), member(name)->bytes))
            return false;
    return true;
}

} // namespace olza
