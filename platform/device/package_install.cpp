#include "platform/device/package_install.h"

#include "platform/core/codepage.h"
#include "platform/core/errors.h"
#include "platform/core/handles.h"
#include "platform/core/utf.h"
#include "platform/device/cabinet.h"
#include "platform/files/aside_files.h"
#include "platform/files/device_root.h"
#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"
#include "platform/files/file_system.h"
#include "platform/kernel/debug.h"

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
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

// The install's mark, beside the registry in the device root: which files it replaces and how far
// it got. "staging": new contents are being written aside, the files are all old; "switching":
// all are aside and flushed, and are being moved over the files.
struct Mark {
    bool switching = false;
    std::vector<std::u16string> files;
};

constexpr std::string_view kMarkHeader = "olza-install 1";

std::filesystem::path mark_path() {
    return device_root() / ".olza-install";
}

std::string aside_tag(size_t index) {
    return "install-" + std::to_string(index);
}

bool write_mark(const Mark& mark) {
    std::string text = std::string(kMarkHeader) + "\n" + (mark.switching ? "switching" : "staging") + "\n";
    for (const auto& file : mark.files)
        text += to_utf8(file) + "\n";
    return write_file_atomically(mark_path(), text);
}

// nullopt for a mark this code did not write (damaged from outside).
std::optional<Mark> read_mark() {
    std::ifstream in(mark_path(), std::ios::binary);
    std::string header, state, line;
    if (!std::getline(in, header) || header != kMarkHeader || !std::getline(in, state) ||
        (state != "staging" && state != "switching"))
        return std::nullopt;
    Mark mark{state == "switching", {}};
    while (std::getline(in, line))
        mark.files.push_back(from_utf8(line));
    return mark;
}

bool remove_mark() {
    return file_ops::unlink_at(AT_FDCWD, mark_path().c_str()) && file_ops::fsync_folder(device_root());
}

// Takes an install the mark describes to its end: forward once all is aside, else back. Every
// file that can be moved is; one whose folder is gone, and with it what was aside, never can be:
// it is reported and left out, so that the mark does not refuse every install after it.
bool settle(const Mark& mark, std::vector<std::u16string>* left_out) {
    bool unsettled = false;
    for (size_t i = 0; i < mark.files.size(); ++i) {
        if (!mark.switching) {
            remove_aside(mark.files[i], aside_tag(i));
        } else if (!move_aside_over(mark.files[i], aside_tag(i))) {
            if (GetLastError() != ERROR_PATH_NOT_FOUND) {
                unsettled = true; // the mark stays for the next start
                continue;
            }
            OutputDebugString(
                (u"wceload: " + mark.files[i] + u": not installed: its folder is gone\n").c_str());
            left_out->push_back(mark.files[i]);
        }
    }
    return !unsettled && remove_mark();
}

} // namespace

bool finish_package_install(std::vector<std::u16string>* left_out) {
    std::error_code ec;
    if (!std::filesystem::exists(mark_path(), ec))
        return true;
    std::vector<std::u16string> own;
    auto mark = read_mark();
    return mark ? settle(*mark, left_out ? left_out : &own) : remove_mark();
}

bool install_package(std::u16string_view command_line) {
    auto path = quoted_path(command_line);
    auto cab = path ? read_device_file(*path) : std::nullopt;
    std::string why = "cannot be read";
    auto members = cab ? read_cabinet(*cab, &why) : std::nullopt;
    if (!members) {
        if (path)
            OutputDebugString(
                (u"wceload: " + *path + u": the package is refused: " + from_utf8(why) + u"\n").c_str());
        return false;
    }
    // By name, the first of a name as before; a package may hold 65535 members.
    std::unordered_map<std::string_view, const CabinetMember*> by_name;
    for (const auto& m : *members)
        by_name.emplace(m.name, &m);
    auto member = [&](const std::string& name) -> const CabinetMember* {
        auto it = by_name.find(name);
        return it == by_name.end() ? nullptr : it->second;
    };
    const CabinetMember* description = member("olza.setup");
    if (!description)
        return false;
    Setup setup = parse_setup(description->bytes);
    // Everything named must be there before anything is written.
    for (const auto& [name, folder] : setup.files)
        if (!member(name))
            return false;
    // An install cut short before this one is settled first: its mark is the only one.
    if (!finish_package_install())
        return false;
    Mark mark;
    for (const auto& [name, folder] : setup.files)
        mark.files.push_back(folder + u"\\" + cp932_to_utf16(name));
    if (!write_mark(mark))
        return false;
    std::vector<std::u16string> left_out;
    for (const auto& folder : setup.folders) {
        // Most exist already. Each is flushed in its parent before anything is moved into it,
        // even one that was there (an install that failed earlier may have made it): a cut after
        // the switch must not find the new files without their folder.
        const bool there = CreateDirectory(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
        if (there && !keep_made_folder(folder)) {
            settle(mark, &left_out);
            return false;
        }
    }
    for (size_t i = 0; i < setup.files.size(); ++i) {
        const auto& bytes = member(setup.files[i].first)->bytes;
        if (!write_device_file_aside(
                mark.files[i], aside_tag(i),
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
            settle(mark, &left_out);
            return false;
        }
    }
    mark.switching = true;
    if (!write_mark(mark)) {
        // Nothing was moved yet: back to the old files, whichever mark the disk kept.
        mark.switching = false;
        settle(mark, &left_out);
        return false;
    }
    return settle(mark, &left_out) && left_out.empty();
}

} // namespace olza
