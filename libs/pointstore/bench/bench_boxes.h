#pragma once
// The texts of the message boxes raised since the list was last cleared (boxes_stand_in.cpp).

#include <string>
#include <vector>

namespace pointstore_bench {

std::vector<std::u16string>& shown_boxes();

} // namespace pointstore_bench
