#include "programs/tableobs/map_to_disk.h"

#include "libs/formkit/message_box.h"
#include "platform/core/constants.h"
#include "platform/files/object_store.h"

namespace olza::tableobs {

bool MapToDisk(HWND owner) {
    // The store commits each change to its log without waiting for the disk; the run's end is
    // where it must be there.
    if (CeFlushDBVol(nullptr))
        return true;
    TMessageBox(owner, u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。",
                u"書き込みエラー", MB_OK | MB_ICONHAND);
    return false;
}

} // namespace olza::tableobs
