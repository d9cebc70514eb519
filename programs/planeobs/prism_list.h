#pragma once
// The instrument library's prism list ("prism.prm"): Shift-JIS lines "name,constant,...", read
// for the per-type prism constants screen.

#include <string>
#include <string_view>
#include <vector>

namespace olza::planeobs {

inline constexpr size_t kPrismItemsMax = 10;

struct PrismItem {
    std::u16string name; // at most 20 characters
    int constant = 0;    // mm, -999..999
};

// The items of the file's bytes: a line gives one when it holds two commas; reading stops after
// ten items or at the first empty line.
std::vector<PrismItem> ParsePrismList(std::string_view bytes);
// The list of the device's "\Disk\olzadata\prism.prm"; empty when it is missing or unreadable.
std::vector<PrismItem> ReadPrismList();
// "name (-30mm)", as the drop-down lists show an item.
std::u16string PrismItemText(const PrismItem& item);

} // namespace olza::planeobs
