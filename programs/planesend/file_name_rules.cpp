/*
 * Chooses an output file's extension by data kind and format, and fits a typed name to it.
 */
#include "programs/planesend/file_name_rules.h"

namespace olza::planesend {

std::u16string RequiredExtension(int kind, int format) {
    if (kind == 1)
        return u".34";
    return format == 0 ? u".35" : u"";
}

std::u16string ApplyExtension(const std::u16string& name, int kind, int format) {
    const std::u16string ext = RequiredExtension(kind, format);
    if (name.empty() || ext.empty() || name.find(ext) != std::u16string::npos)
        return name;
    // For kind 1, "job.v2.txt" becomes "job.34"; with no dot, find gives npos and substr keeps the
    // whole name.
    return name.substr(0, name.find(u'.')) + ext;
}

} // namespace olza::planesend
