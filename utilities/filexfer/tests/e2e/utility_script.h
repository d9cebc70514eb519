#pragma once
// The lines of an olza script that reach an item of the coordinate utility as a surveyor does:
// the instrument's first screens, the utility tab, its category 座標管理, then the item by place.

#include <string>

namespace olza::filexfer {

// item: the utility's item number (座標送信 1, 座標受信 2, 座標移動 4, 座標複写 5).
inline std::string OpenUtilityItem(int item) {
    return "wait-for コンペンセータ：範囲内 60000\n"
           "tap-id 1\n"
           "wait-for 距離補正設定 60000\n"
           "key ESC\n"
           "wait-for-id 1003 30000\n"
           "tap-tab 59648 3\n"
           "wait-for-id 1018 30000\n"
           "tap-row 1018 2\n"
           "tap-row 1019 " +
           std::to_string(item + 1) + "\n";
}

} // namespace olza::filexfer
