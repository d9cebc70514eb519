/*
 * Lists a folder from a snapshot. FindFirstFile splits the path into folder and pattern, filters
 * the host's entries, lays the mounts over them, sorts the result and stores it in a FindObject
 * behind a handle. FindNextFile only advances that object's cursor, so changes made to the folder
 * afterwards do not show in a listing already begun. FindClose gives up the handle.
 */
#include "platform/files/find.h"

#include "platform/core/handles.h"
#include "platform/files/file_info.h"
#include "platform/files/path_internal.h"
#include "platform/files/text_util.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace olza;
using namespace olza::files_detail;

namespace {

struct Entry {
    std::u16string name;
    FileInfo info;
};

class FindObject final : public KernelObject {
public:
    explicit FindObject(std::vector<Entry> entries) : m_entries(std::move(entries)) {}

    // The next entry, or false when the listing is exhausted.
    bool next(WIN32_FIND_DATA* data) {
        // Threads sharing one handle each take a different entry, as the cursor moves under the
        // lock.
        std::lock_guard g(m_lock);
        if (m_next >= m_entries.size())
            return false;
        const Entry& e = m_entries[m_next++];
        *data = WIN32_FIND_DATA{};
        data->dwFileAttributes = e.info.attributes;
        data->ftCreationTime = e.info.creation;
        data->ftLastAccessTime = e.info.access;
        data->ftLastWriteTime = e.info.write;
        // A size of 5 GiB, 0x140000000, gives high 1 and low 0x40000000.
        data->nFileSizeHigh = static_cast<DWORD>(e.info.size >> 32);
        data->nFileSizeLow = static_cast<DWORD>(e.info.size & 0xFFFFFFFFu);
        std::copy(e.name.begin(), e.name.end(), data->cFileName);
        data->cFileName[e.name.size()] = 0;
        return true;
    }

private:
    std::mutex m_lock;
    std::vector<Entry> m_entries;
    size_t m_next{0};
};

// Matches greedily, remembering only the latest '*'. With "a*bc" on "abbc", the star first takes
// nothing, 'c' then fails against the second 'b', so the star takes one 'b' and "bc" matches the
// rest.
bool glob(std::u16string_view p, std::u16string_view n) {
    size_t pi = 0, ni = 0, star = std::u16string_view::npos, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == u'?' || (p[pi] != u'*' && fold_char(p[pi]) == fold_char(n[ni])))) {
            ++pi, ++ni;
        } else if (pi < p.size() && p[pi] == u'*') {
            star = pi++, mark = ni;
        } else if (star != std::u16string_view::npos) {
            pi = star + 1, ni = ++mark;
        } else {
            return false;
        }
    }
    // Stars left over at the end of the name match nothing, so "a*" accepts "a".
    while (pi < p.size() && p[pi] == u'*')
        ++pi;
    return pi == p.size();
}

// "*.*" matches names without a dot too, as on the device.
bool matches(std::u16string_view pattern, std::u16string_view name) {
    if (glob(pattern, name))
        return true;
    // "readme.*" fails on "README" for want of a dot, then matches once ".*" is cut off.
    return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*" &&
           name.find(u'.') == std::u16string_view::npos && glob(pattern.substr(0, pattern.size() - 2), name);
}

// The length limit leaves room for the terminating NUL that FindObject::next writes into
// cFileName.
bool device_name_ok(std::u16string_view name) {
    if (name.empty() || name.size() >= MAX_PATH)
        return false;
    for (char16_t c : name) {
        if (c < 0x20 || std::u16string_view(u"<>:\"|?*\\").find(c) != std::u16string_view::npos)
            return false;
    }
    return true;
}

// Unlike device_name_ok, this lets the wildcards '*' and '?' through.
bool pattern_ok(std::u16string_view pattern) {
    for (char16_t c : pattern) {
        if (c < 0x20 || std::u16string_view(u"<>:\"|").find(c) != std::u16string_view::npos)
            return false;
    }
    return true;
}

HANDLE find_fail(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

} // namespace

HANDLE FindFirstFile(LPCWSTR lpFileName, LPWIN32_FIND_DATA lpFindFileData) {
    if (!lpFileName || !lpFindFileData)
        return find_fail(ERROR_INVALID_PARAMETER);
    std::u16string_view path(lpFileName);
    size_t cut = path.find_last_of(u"\\/");
    // "\Temp\*.txt" gives "\Temp\" and "*.txt"; keeping the separator makes "\*" name the root,
    // not an empty folder. A bare pattern also searches the root.
    std::u16string_view folder = cut == std::u16string_view::npos ? u"\\" : path.substr(0, cut + 1);
    std::u16string_view pattern = cut == std::u16string_view::npos ? path : path.substr(cut + 1);
    if (pattern.empty())
        return find_fail(ERROR_FILE_NOT_FOUND);
    if (!pattern_ok(pattern))
        return find_fail(ERROR_INVALID_NAME);
    auto dir = map_path(folder, false);
    if (!dir)
        return INVALID_HANDLE_VALUE;
    struct stat st;
    if (::stat(dir->host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return find_fail(ERROR_PATH_NOT_FOUND);

    std::vector<Entry> entries;
    std::error_code ec;
    // With the error_code overloads, a folder that fails to open or read ends the loop instead of
    // throwing.
    for (fs::directory_iterator it(dir->host, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name8 = it->path().filename().string();
        if (is_hidden_name(std::string_view(name8)))
            continue;
        std::u16string name = utf8_to_utf16(name8);
        // A host name the device could not spell again is left out.
        if (utf16_to_utf8(name) != name8 || !device_name_ok(name) || !matches(pattern, name))
            continue;
        // A link is mapped by its full device path, such as "\Temp\a.txt", so it is listed only if
        // that path can be resolved.
        if (it->is_symlink(ec)) {
            std::vector<std::u16string> comps = dir->components;
            std::u16string device_path;
            for (const auto& c : comps)
                device_path += u'\\', device_path += c;
            device_path += u'\\', device_path += name;
            if (!map_path(device_path, false))
                continue; // leads outside the root
        }
        auto info = file_info(it->path());
        if (!info)
            continue;
        entries.push_back(Entry{std::move(name), *info});
    }
    // A mount hides a host entry of the same name in any case, so the name is not listed twice.
    for (auto& [name, host] : mounts_in(dir->components)) {
        std::erase_if(entries, [&mounted = name](const Entry& e) { return equal_nocase(e.name, mounted); });
        if (!matches(pattern, name))
            continue;
        if (auto info = file_info(host))
            entries.push_back(Entry{name, *info});
    }
    if (entries.empty())
        return find_fail(ERROR_FILE_NOT_FOUND);
    // A host folder may hold both "A.txt" and "a.txt"; comparing exact spelling on a tie keeps
    // their order independent of the host's.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        auto fa = folded(a.name), fb = folded(b.name);
        return fa != fb ? fa < fb : a.name < b.name;
    });
    auto find = std::make_shared<FindObject>(std::move(entries));
    // The first entry is consumed here, so FindNextFile starts at the second. The list is not
    // empty, so this call cannot fail.
    find->next(lpFindFileData);
    HANDLE h = handle_insert(find);
    if (!h)
        return find_fail(ERROR_NOT_ENOUGH_MEMORY);
    SetLastError(ERROR_SUCCESS);
    return h;
}

BOOL FindNextFile(HANDLE hFindFile, LPWIN32_FIND_DATA lpFindFileData) {
    auto find = handle_get_as<FindObject>(hFindFile);
    // When both arguments are bad, the handle's error is the one reported.
    if (!find || !lpFindFileData) {
        SetLastError(find ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!find->next(lpFindFileData)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
    // The type check keeps FindClose from closing a handle to another kind of object.
    if (!handle_get_as<FindObject>(hFindFile)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return handle_close(hFindFile) ? TRUE : FALSE;
}
