#include "programs/restorer/drivers.h"

#include "programs/restorer/emer_list_screen.h"
#include "programs/restorer/file_dialog.h"
#include "programs/restorer/file_list_rows.h"
#include "programs/restorer/file_list_screen.h"
#include "programs/restorer/recovery_dialog.h"
#include "programs/restorer/recovery_kinds.h"

#include "libs/formkit/message_box.h"
#include "libs/formkit/recovery_period.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"

#include <utility>

namespace olza::restorer {

namespace {

// The end box's text: finished with work records made, with none because every one was there
// already, or with nothing found at all; or stopped.
const char16_t* outcome_text(int result, const RecoveryScreen& screen, int source) {
    if (result != IDOK)
        return u"データ復旧を中止しました。";
    if (screen.Made() > 0)
        return u"データ復旧を終了しました。";
    if (screen.Already() > 0)
        return u"復旧するデータは\n既に作成されています。";
    return source == 0 ? formkit::kNothingInPeriod : u"ファイルに復旧する\nデータがありませんでした。";
}

// ... and, after a finished run, the points of the file the coordinate list did not take
// because the surveyor kept their stored coordinates.
std::u16string end_text(int result, const RecoveryScreen& screen, int source) {
    std::u16string text = outcome_text(result, screen, source);
    if (const int kept = screen.PointsKept(); result == IDOK && kept > 0)
        text += format(u"\n%d 点は登録しませんでした。\n登録済みの座標はそのままです。", kept);
    return text;
}

template <typename Screen, typename... Args>
void run_screen(int source, Args&&... args) {
    Screen screen(std::forward<Args>(args)...);
    const int result = static_cast<int>(screen.DoModal());
    TMessageBox(nullptr, end_text(result, screen, source).c_str(), u"確認", MB_OK | MB_ICONINFORMATION);
}

} // namespace

void RunRecovery() {
    const RecoverySelection& s = Selection();
    if (s.source == 0)
        run_screen<EmerRecoveryDialog>(s.source, s.kind);
    else if (HasFileReader(s.kind))
        run_screen<FileRecoveryDialog>(s.source, s.kind, s.filePath);
    // The kinds without a file source have no reader: that row opens nothing.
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
