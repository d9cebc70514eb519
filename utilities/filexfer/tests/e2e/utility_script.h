#pragma once
// The lines of an olza script that reach an item of the coordinate utility as a surveyor does:
// the instrument's first screens, the utility tab, its category 座標管理, then the item by place.

#include "utilities/filexfer/tests/e2e/scripted_utility.h"

#include <string>

namespace olza::filexfer {

// item: the utility's item number (座標送信 1, 座標受信 2, 座標移動 4, 座標複写 5).
inline std::string OpenUtilityItem(int item) {
    return scripted::UtilityTab() + "tap-row 1019 " + std::to_string(item + 1) + "\n";
}

} // namespace olza::filexfer
