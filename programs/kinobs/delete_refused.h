#pragma once
// The box of a deletion the store refused, for the screens that delete stored observations.

#include "programs/gnss-common/message_box.h"

namespace olza::kinobs {

inline void ShowDeleteRefused(HWND owner) {
    gnsscommon::ShowBox(owner, u"データを削除できませんでした。\n本機のメモリ残量を確認してください",
                        u"削除エラー", MB_ICONHAND);
}

} // namespace olza::kinobs
