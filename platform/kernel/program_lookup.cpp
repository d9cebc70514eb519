/*
 * Turns a requested program or library name into a host file. The name is split into a directory
 * and a base, the directory becomes an ordered list of host folders, and the folders are scanned
 * in that order for an entry whose whole file name is equal without regard to case. The extension
 * is dropped in the split, so one that the host file does have must be part of the name passed to
 * the lookup. The added folders are shared state behind a mutex: add_module_folder appends to them
 * and the lookups work on a copy.
 */
#include "platform/kernel/program_lookup.h"

#include "platform/core/errors.h"
#include "platform/core/no_destroy.h"
#include "platform/files/device_root.h"
#include "platform/kernel/module_search.h"
#include "platform/kernel/utf.h"

#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace fs = std::filesystem;

namespace olza::kernel_detail {
namespace {

// Compares component by component, so "/prog2" is not inside "/prog" although the text begins the
// same; a folder is inside itself. Links and ".." are not resolved here, so both paths should be
// canonical already.
bool inside(const fs::path& p, const fs::path& base) {
    auto pi = p.begin();
    for (auto bi = base.begin(); bi != base.end(); ++bi, ++pi) {
        if (bi->empty())
            continue;
        if (pi == p.end() || *pi != *bi)
            return false;
    }
    return true;
}

struct AddedFolders {
    std::mutex lock;
    std::vector<fs::path> folders;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
AddedFolders& added_folders() {
    static NoDestroy<AddedFolders> a;
    return a.get();
}

// Returns a copy so that the slow directory scans run without the lock; a folder added meanwhile
// counts from the next lookup.
std::vector<fs::path> added() {
    auto& a = added_folders();
    std::lock_guard g(a.lock);
    return a.folders;
}

// base/within with each component matched without regard to case, as the device's file system
// does; nullopt when one is missing.
std::optional<fs::path> subfolder_nocase(const fs::path& base, const fs::path& within) {
    fs::path folder = base;
    for (const fs::path& part : within) {
        // A relative path of "." means the base itself, which is then returned without a look at
        // the disk.
        if (part == ".")
            continue;
        const std::u16string wanted = from_utf8(part.string());
        std::optional<fs::path> found;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            // Kept apart from ec, so that one entry whose type cannot be read does not end the
            // scan.
            std::error_code type_ec;
            if (it->is_directory(type_ec) &&
                equal_nocase(from_utf8(it->path().filename().string()), wanted)) {
                found = it->path();
                // A match in another case does not end the scan, because the exact name may still
                // follow and takes precedence.
                if (it->path().filename() == part)
                    break;
            }
        }
        if (!found)
            return std::nullopt;
        folder = *found;
    }
    return folder;
}

} // namespace

std::vector<fs::path> search_folders_for(std::u16string_view directory) {
    fs::path folder = search_folder_for(directory);
    std::vector<fs::path> out{folder};
    std::error_code ec;
    // The place below the program folder: with "/opt/prog" and "/opt/prog/lang" this is "lang",
    // which is then looked for in each added folder. An empty result means there is no such
    // relation, and the added folders are left out.
    fs::path within =
        fs::weakly_canonical(folder, ec).lexically_relative(fs::weakly_canonical(program_folder_host(), ec));
    if (ec || within.empty())
        return out;
    for (const fs::path& extra : added())
        if (auto sub = subfolder_nocase(extra, within))
            out.push_back(*sub);
    return out;
}

std::optional<std::u16string> device_folder_of_added(const fs::path& host_folder) {
    for (const fs::path& extra : added()) {
        if (!inside(host_folder, extra))
            continue;
        // With a program folder of "\Windows" and "/x" added, "/x/lang" gives "\Windows\lang" and
        // "/x" itself gives "\Windows". If added folders are nested, the one added first decides.
        std::u16string device = program_folder_device_path();
        for (const fs::path& part : host_folder.lexically_relative(extra))
            if (part != ".")
                device += u"\\" + from_utf8(part.string());
        return device;
    }
    return std::nullopt;
}

std::optional<ProgramName> parse_program_name(std::u16string_view name) {
    size_t cut = name.find_last_of(u"\\/");
    ProgramName out;
    std::u16string_view file = name;
    if (cut != std::u16string_view::npos) {
        out.directory = std::u16string(name.substr(0, cut));
        file = name.substr(cut + 1);
    }
    // Only the last dot of the file part counts: "\a.b\c.d.dll" gives directory "\a.b" and base
    // "c.d". A name that ends in a separator, or is only ".dll", leaves nothing and is refused, as
    // is one with a NUL, where a C path would end early.
    size_t dot = file.find_last_of(u'.');
    if (dot != std::u16string_view::npos)
        file = file.substr(0, dot);
    if (file.empty() || file.find(u'\0') != std::u16string_view::npos)
        return std::nullopt;
    out.base = std::u16string(file);
    return out;
}

fs::path search_folder_for(std::u16string_view directory) {
    fs::path program = program_folder_host();
    if (directory.empty())
        return program;
    // A directory that cannot be mapped is no error here, so the caller's last error is put back.
    DWORD saved = GetLastError();
    auto mapped = map_device_path(directory);
    SetLastError(saved);
    if (!mapped)
        return program;
    std::error_code ec;
    // Resolved before the comparison, so that ".." or a link cannot make an outside folder look
    // like one inside.
    fs::path folder = fs::weakly_canonical(*mapped, ec);
    fs::path base = fs::weakly_canonical(program, ec);
    if (ec || !inside(folder, base))
        return program;
    return folder;
}

std::optional<fs::path> find_nocase(const fs::path& folder, std::u16string_view file_name, bool executable) {
    std::error_code ec;
    std::vector<fs::path> matches;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        std::u16string name = from_utf8(p.filename().string());
        if (!equal_nocase(name, file_name))
            continue;
        std::error_code type_ec;
        if (!it->is_regular_file(type_ec))
            continue;
        // Tested before the name is accepted, so a file without execute permission does not hide
        // an executable one in another case.
        if (executable && ::access(p.c_str(), X_OK) != 0)
            continue;
        if (name == file_name)
            return p;
        matches.push_back(p);
    }
    if (matches.empty())
        return std::nullopt;
    // Directory order is unspecified; sorting gives the same choice on each run.
    std::sort(matches.begin(), matches.end());
    return matches.front();
}

std::optional<fs::path> find_on_search_path(std::u16string_view directory, std::u16string_view file_name,
                                            bool executable) {
    // Folder order outranks spelling: a match in another case in an earlier folder beats an exact
    // one in a later folder.
    for (const fs::path& folder : search_folders_for(directory))
        if (auto found = find_nocase(folder, file_name, executable))
            return found;
    return std::nullopt;
}

} // namespace olza::kernel_detail

void olza::add_module_folder(const fs::path& host_dir) {
    std::error_code ec;
    // Stored canonical, so that the same folder reached by another path is added once and the
    // comparisons in inside() work.
    fs::path folder = fs::weakly_canonical(fs::absolute(host_dir, ec), ec);
    if (ec || folder.empty())
        return;
    auto& a = kernel_detail::added_folders();
    std::lock_guard g(a.lock);
    if (std::find(a.folders.begin(), a.folders.end(), folder) == a.folders.end())
        a.folders.push_back(folder);
}
