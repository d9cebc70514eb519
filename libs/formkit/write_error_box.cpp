/*
 * Shows the box from the same two strings it hands out, so a screen with its own box words it
 * alike.
 */
#include "libs/formkit/write_error_box.h"

#include "libs/formkit/message_box.h"
#include "platform/core/constants.h"

namespace olza::formkit {

const char16_t* WriteErrorText() {
    return u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。";
}

const char16_t* WriteErrorCaption() {
    return u"書き込みエラー";
}

int WriteErrorBox(HWND owner) {
    return TMessageBox(owner, WriteErrorText(), WriteErrorCaption(), MB_ICONHAND);
}

} // namespace olza::formkit
