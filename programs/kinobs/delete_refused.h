#pragma once
// The box of a deletion the store refused, for the screens that delete stored observations.

#include "programs/gnss-common/message_box.h"

namespace olza::kinobs {

inline constexpr const char16_t* kDeleteFailed =
    u"データを削除できませんでした。\n本機のメモリ残量を確認してください";
inline constexpr const char16_t* kDeleteTitle = u"削除エラー";

inline void ShowDeleteRefused(HWND owner) {
    gnsscommon::ShowBox(owner, kDeleteFailed, kDeleteTitle, MB_ICONHAND);
}

} // namespace olza::kinobs
