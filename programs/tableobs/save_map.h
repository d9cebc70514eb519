#pragma once
// Writing the map into a work record: at exit, overwrite, save-as and automatic.

#include "platform/core/types.h"

class CWnd;

namespace olza::tableobs {

enum class SaveMode { AtExit, Overwrite, SaveAs, Automatic };

// -1 when the user cancelled the name dialog, else 0 (a failure has been reported by then).
// autoSaveWork is the work record of the automatic saves (0 until the first one). Automatic
// saves write into their own work record "自動保存" and never change the current work record or
// its name, so that an overwrite afterwards still goes to the user's work record.
int SaveMap(CWnd* owner, SaveMode mode, int* autoSaveWork);

} // namespace olza::tableobs
