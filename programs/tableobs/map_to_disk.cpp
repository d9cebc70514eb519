#include "programs/tableobs/map_to_disk.h"

#include "libs/formkit/write_error_box.h"
#include "platform/files/object_store.h"

namespace olza::tableobs {

bool MapToDisk(HWND owner) {
    // The store commits each change to its log without waiting for the disk; the run's end is
    // where it must be there.
    if (CeFlushDBVol(nullptr))
        return true;
    formkit::WriteErrorBox(owner);
    return false;
}

} // namespace olza::tableobs
