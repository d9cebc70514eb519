#include "libs/pointstore/site_paths.h"

#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"
#include "platform/files/file_system.h"

namespace olza::pointstore {

// The settings store always reports the internal disk's data root (it puts any other stored
// area back), so the root is asked for once; the site number is asked for on every call.
const std::u16string& data_root() {
    static const std::u16string root = [] {
        WCHAR text[MAX_PATH] = {};
        Get_olzaData(text);
        return std::u16string(text);
    }();
    return root;
}

int current_site() {
    return GetGenbaNo();
}

std::u16string store_folder(std::u16string_view folder, std::u16string_view prefix) {
    std::u16string p(prefix), f(folder);
    return olza::format(u"%s%s%s%02d%s", p.c_str(), data_root().c_str(), u"\\", current_site(), f.c_str());
}

std::u16string store_file(std::u16string_view folder, std::u16string_view file) {
    std::u16string f(folder), n(file);
    return olza::format(u"%s%s%02d%s%s", data_root().c_str(), u"\\", current_site(), f.c_str(), n.c_str());
}

std::u16string part_index_file(int part) {
    std::u16string f(kWorkFolder);
    return olza::format(u"%s%s%02d%s\\%03d.IDX", data_root().c_str(), u"\\", current_site(), f.c_str(), part);
}

std::u16string part_data_file(int part) {
    std::u16string f(kWorkFolder);
    return olza::format(u"%s%s%02d%s\\%03d.DAT", data_root().c_str(), u"\\", current_site(), f.c_str(), part);
}

PartFiles part_files(int part) {
    // The last work record's paths, formatted again only for another site or record: a walk
    // asks at every step.
    static int last_site = -1;
    static int last_part = -1;
    static PartFiles last;
    const int site = current_site();
    if (site != last_site || part != last_part) {
        const std::u16string f(kWorkFolder);
        last = {olza::format(u"%s%s%02d%s\\%03d.IDX", data_root().c_str(), u"\\", site, f.c_str(), part),
                olza::format(u"%s%s%02d%s\\%03d.DAT", data_root().c_str(), u"\\", site, f.c_str(), part)};
        last_site = site;
        last_part = part;
    }
    return last;
}

void make_store_folders(std::u16string_view folder) {
    const std::u16string& root = data_root();
    for (size_t at = root.find(u'\\', 1); at != std::u16string::npos; at = root.find(u'\\', at + 1))
        CreateDirectory(root.substr(0, at).c_str(), nullptr);
    CreateDirectory(root.c_str(), nullptr);
    std::u16string site = olza::format(u"%s%s%02d", root.c_str(), u"\\", current_site());
    CreateDirectory(site.c_str(), nullptr);
    CreateDirectory((site + std::u16string(folder)).c_str(), nullptr);
}

} // namespace olza::pointstore
