#include "programs/restorer/drivers.h"

#include "programs/restorer/emer_list_screen.h"
#include "programs/restorer/file_dialog.h"
#include "programs/restorer/file_list_rows.h"
#include "programs/restorer/file_list_screen.h"
#include "programs/restorer/recovery_dialog.h"
#include "programs/restorer/recovery_kinds.h"

#include "libs/formkit/message_box.h"
#include "platform/core/constants.h"

namespace olza::restorer {

void RunRecovery() {
    const RecoverySelection& s = Selection();
    int result = IDCANCEL;
    if (s.source == 0) {
        EmerRecoveryDialog screen(s.kind);
        result = static_cast<int>(screen.DoModal());
    } else if (HasFileReader(s.kind)) {
        FileRecoveryDialog screen(s.kind, s.filePath);
        result = static_cast<int>(screen.DoModal());
    } else {
        // The kinds without a file source have no reader: that row opens nothing.
        return;
    }
    TMessageBox(nullptr, result == IDOK ? u"データ復旧を終了しました。" : u"データ復旧を中止しました。",
                u"確認", MB_OK | MB_ICONINFORMATION);
}

void RunList() {
    const RecoverySelection& s = Selection();
    if (s.source != 0) {
        // The kinds without a file source have no list: that row opens nothing.
        if (HasFileList(s.kind))
            FileListScreen(s.kind, s.filePath).DoModal();
        return;
    }
    MakeSafetyListScreen(s.kind)->DoModal();
}

} // namespace olza::restorer
