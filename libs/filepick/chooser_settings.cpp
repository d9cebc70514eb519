/*
 * Keeps the chooser's view and column widths as decimal text in the shared settings.
 * load_integer() and store_integer() convert between text and number, and the functions outside
 * the namespace choose the setting's name and check the column.
 */
#include "libs/filepick/chooser_settings.h"

#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

namespace olza::filepick {
namespace {

// The settings every program shares.
constexpr int kSharedSettings = 99999;
constexpr const WCHAR* kModeName = u"JFileList_Mode";
constexpr const WCHAR* kWidthNames[] = {u"JFileList_TTL1W", u"JFileList_TTL2W", u"JFileList_TTL3W"};

// The leading decimal integer of a setting, as the programs that share it read it.
std::optional<int> load_integer(const WCHAR* name) {
    WCHAR text[260] = {};
    if (GetAppJkn(kSharedSettings, name, text) != 0)
        return std::nullopt;
    std::string digits;
    // strtol needs char text, so the copy ends at the first character outside ASCII. "120px" gives
    // 120, and a text without a leading number gives 0, not nullopt.
    for (const WCHAR* c = text; *c != 0 && *c < 0x80; ++c)
        digits.push_back(static_cast<char>(*c));
    // long can be wider than int, so the value is held to the range of int before the cast.
    const long value = std::strtol(digits.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

void store_integer(const WCHAR* name, int value) {
    WCHAR text[16] = {};
    swprintf(text, 16, u"%d", value);
    SetAppJkn(kSharedSettings, name, text);
}

} // namespace

ViewMode load_view_mode() {
    // Any stored value other than 1 gives the name list.
    return load_integer(kModeName).value_or(0) == 1 ? ViewMode::detail_list : ViewMode::name_list;
}

void store_view_mode(ViewMode mode) {
    store_integer(kModeName, static_cast<int>(mode));
}

std::optional<int> load_column_width(int column) {
    // Keeps the index inside the three names of kWidthNames.
    if (column < 0 || column > 2)
        return std::nullopt;
    return load_integer(kWidthNames[column]);
}

void store_column_width(int column, int width) {
    if (column >= 0 && column <= 2)
        store_integer(kWidthNames[column], width);
}

} // namespace olza::filepick
