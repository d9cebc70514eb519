#pragma once
// Where the survey data files of the current site live: data root, "\", site number in two
// digits, then the store folder ("\INP", "\TRV", "\MAN") and the file name.

#include <string>
#include <string_view>

namespace olza::pointstore {

inline constexpr std::u16string_view kWorkFolder = u"\\INP";
inline constexpr std::u16string_view kFieldBookFolder = u"\\TRV";
inline constexpr std::u16string_view kPointFolder = u"\\MAN";

// Data root and site as the settings store reports them now.
const std::u16string& data_root();
int current_site();

// "%s%s%02d%s" with the given prefix in front (empty for the local copy).
std::u16string store_folder(std::u16string_view folder, std::u16string_view prefix = {});
// "%s%s%02d%s%s": a file of a store folder of the current site.
std::u16string store_file(std::u16string_view folder, std::u16string_view file);
// "%s%s%02d%s\%03d.IDX" and "...DAT" of a work record of the current site.
std::u16string part_index_file(int part);
std::u16string part_data_file(int part);
struct PartFiles {
    std::u16string index;
    std::u16string data;
};
// Both at once, with one look at the settings.
PartFiles part_files(int part);

// Creates every missing level of the data root, the site folder and the store folder; each
// creation may fail harmlessly (the writes that follow report what matters).
void make_store_folders(std::u16string_view folder);

} // namespace olza::pointstore
