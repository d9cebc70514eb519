#include "platform/kernel/program_lookup.h"

#include "platform/core/errors.h"
#include "platform/files/device_root.h"
#include "platform/kernel/utf.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;

namespace olza::kernel_detail {
namespace {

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

} // namespace

std::optional<ProgramName> parse_program_name(std::u16string_view name) {
    size_t cut = name.find_last_of(u"\\/");
    ProgramName out;
    std::u16string_view file = name;
    if (cut != std::u16string_view::npos) {
        out.directory = std::u16string(name.substr(0, cut));
        file = name.substr(cut + 1);
    }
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
    DWORD saved = GetLastError();
    auto mapped = map_device_path(directory);
    SetLastError(saved);
    if (!mapped)
        return program;
    std::error_code ec;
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
        if (executable && ::access(p.c_str(), X_OK) != 0)
            continue;
        if (name == file_name)
            return p;
        matches.push_back(p);
    }
    if (matches.empty())
        return std::nullopt;
    std::sort(matches.begin(), matches.end());
    return matches.front();
}

} // namespace olza::kernel_detail
