/*
 * Chooses the snapshot folder and opens it through the system shell. SnapshotFolder first tries
 * the folder named in the settings file, then the current site's folder under two image roots, and
 * falls back to the device root. Apart from that last one, a folder is returned only if it exists.
 */
#include "shell/snapshot_folder.h"

#include "shell/device_io.h"

#include "libs/prefstore/prefstore.h"
#include "outside/charmap/charmap.h"

#include "platform/kernel/process.h"
#include "platform/user/user.h"

#include <string>

namespace olza::shell {
namespace {

// Each line is read up to and including its line feed, at most this many bytes.
constexpr size_t kLineBytes = 260;

// The buffer has room for a full line of 260 bytes and a closing zero. A failed conversion gives
// an empty line, which matches neither a section nor a key.
std::u16string wide_line(const std::string& raw) {
    WCHAR wide[kLineBytes + 1] = {};
    if (CharmapCharToTChar(raw.c_str(), wide, static_cast<int>(kLineBytes + 1)) < 0)
        return {};
    return wide;
}

} // namespace

std::u16string ReadSnapshotSetting(std::string_view bytes, std::u16string_view section,
                                   std::u16string_view key, std::u16string_view fallback) {
    bool in_section = false;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = at;
        while (end < bytes.size() && end - at < kLineBytes && bytes[end] != '\n')
            ++end;
        // Takes the line feed along if it still fits; a longer line goes on as a further piece in
        // the next round.
        if (end < bytes.size() && bytes[end] == '\n' && end - at < kLineBytes)
            ++end;
        std::u16string line = wide_line(std::string(bytes.substr(at, end - at)));
        at = end;
        if (!in_section) {
            // "[" name "]" CR LF: a shorter line cannot hold a name and matches nothing.
            if (!line.empty() && line[0] == u'[' && line.size() >= 4 &&
                std::u16string_view(line).substr(1, line.size() - 4) == section)
                in_section = true;
            continue;
        }
        // The next section header ends the search, so a key of the same name further down is not
        // used.
        if (!line.empty() && line[0] == u'[')
            return std::u16string(fallback);
        size_t equals = line.find(u'=');
        if (equals == std::u16string::npos || std::u16string_view(line).substr(0, equals) != key)
            continue;
        std::u16string value = line.substr(equals + 1);
        // Cuts off the CR LF that the line still carries: "abc" CR LF has five characters and
        // leaves "abc".
        value.resize(value.size() >= 2 ? value.size() - 2 : 0);
        return value;
    }
    return std::u16string(fallback);
}

std::u16string SnapshotFolder() {
    std::u16string dir;
    if (auto bytes = read_device_file(kSnapshotSettings)) {
        CharmapCharToTChar_Open();
        dir = ReadSnapshotSetting(*bytes, u"File", u"Dir", u"");
        CharmapCharToTChar_Close();
    }
    if (!dir.empty() && device_directory_exists(dir))
        return dir;
    WCHAR site[MAX_PATH] = {};
    GetGenbaName(site);
    for (const char16_t* base : {u"\\Hard Disk\\olzadata\\images", u"\\Disk\\olzadata\\images"}) {
        std::u16string candidate = std::u16string(base) + u"\\" + site;
        if (device_directory_exists(candidate))
            return candidate;
    }
    return u"\\";
}

void OpenSnapshotFolder() {
    // Kept in a local because info.lpFile points into it until ShellExecuteEx returns.
    std::u16string folder = SnapshotFolder();
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.lpVerb = u"open";
    info.lpFile = folder.c_str();
    info.lpParameters = u"";
    info.lpDirectory = u"";
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteEx(&info);
}

} // namespace olza::shell
