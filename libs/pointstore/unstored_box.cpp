/*
 * Turns the result code of a point's store into what the surveyor sees. A declined overwrite gets
 * its own notice with the point number, any other code the write error texts, and a run of stores
 * learns here whether to go on to its next point.
 */
#include "libs/pointstore/unstored_box.h"

#include "libs/formkit/message_box.h"
#include "libs/formkit/write_error_box.h"
#include "libs/pointstore/pointstore.h"
#include "platform/core/format.h"

namespace olza::pointstore {

UnstoredBox point_not_stored_box(int number, int result) {
    if (result != JZA_REFUSED_OVERWRITE)
        return {formkit::WriteErrorText(), formkit::WriteErrorCaption(), MB_ICONHAND};
    return {format(u"点番号 %d は登録しませんでした。\n登録済みの座標はそのままです。", number), u"確認",
            MB_ICONEXCLAMATION};
}

int tell_point_not_stored(HWND owner, int number, int result) {
    const UnstoredBox box = point_not_stored_box(number, result);
    return TMessageBox(owner, box.text.c_str(), box.caption, box.flags);
}

bool store_run_goes_on(HWND owner, int result) {
    if (result >= 0 || result == JZA_REFUSED_OVERWRITE)
        return true;
    if (result != -1)
        formkit::WriteErrorBox(owner);
    return false;
}

} // namespace olza::pointstore
