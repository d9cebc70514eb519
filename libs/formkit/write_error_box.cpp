#include "libs/formkit/write_error_box.h"

#include "libs/formkit/message_box.h"
#include "platform/core/constants.h"

namespace olza::formkit {

int WriteErrorBox(HWND owner) {
    return TMessageBox(owner, u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。",
                       u"書き込みエラー", MB_ICONHAND);
}

} // namespace olza::formkit
