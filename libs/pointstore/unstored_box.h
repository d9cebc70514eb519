#pragma once
// What a screen says when a point it meant to store did not go into the coordinate list: the
// surveyor declined to overwrite stored coordinates (the point stays as it was), or the write
// failed (the full disk or read-only site's write error box).

#include "platform/core/types.h"

#include <string>

namespace olza::pointstore {

struct UnstoredBox {
    std::u16string text;
    const char16_t* caption;
    UINT flags;
};
// result: what the store returned for the point (nonzero). JZA_REFUSED_OVERWRITE gives
// "点番号 N は登録しませんでした。\n登録済みの座標はそのままです。" titled "確認", anything else the
// write error box.
UnstoredBox point_not_stored_box(int number, int result);
// Shows that box owned by `owner`; the button pressed.
int tell_point_not_stored(HWND owner, int number, int result);

// For a run that stores point after point (a recalculation, a registration): whether it goes on
// after a point's store returned `result` (a record, 0, or a failure code). A declined overwrite
// keeps that point and goes on; the list's own refusal (-1, it said why) stops the run; a failed
// write stops it with the write error box.
bool store_run_goes_on(HWND owner, int result);

} // namespace olza::pointstore
