#include "programs/restorer/drivers.h"

#include "programs/restorer/recovery_dialog.h"
#include "programs/restorer/recovery_kinds.h"

#include "libs/formkit/message_box.h"
#include "platform/core/constants.h"

namespace olza::restorer {

void RunRecovery() {
    const RecoverySelection& s = Selection();
    // The recoveries from observation files are not built yet: that row opens nothing.
    if (s.source != 0)
        return;
    EmerRecoveryDialog screen(s.kind);
    const int result = static_cast<int>(screen.DoModal());
    TMessageBox(nullptr, result == IDOK ? u"データ復旧を終了しました。" : u"データ復旧を中止しました。",
                u"確認", MB_OK | MB_ICONINFORMATION);
}

void RunList() {
    // The list screens are not built yet: nothing opens.
}

} // namespace olza::restorer
