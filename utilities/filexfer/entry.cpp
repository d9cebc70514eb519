// UtlMain: the items of the utility tab's "座標管理", each run modally on the host's GUI thread.

#include "utilities/filexfer/edit_screens.h"
#include "utilities/filexfer/input_screen.h"
#include "utilities/filexfer/list_screens.h"
#include "utilities/filexfer/transfer_screens.h"
#include "utilities/filexfer/xfer_settings.h"

#include "libs/formkit/message_box.h"
#include "libs/pointstore/pointstore.h"
#include "platform/core/constants.h"
#include "platform/mfc/module_state.h"
#include "platform/user/controls/button.h"

namespace {

// The rounding of shown coordinates is read once, as the library is loaded.
struct LoadTime {
    LoadTime() { olza::filexfer::LoadCoordRounding(); }
} s_loadTime;

enum Item { kInput = 0, kSend = 1, kReceive = 2, kDelete = 3, kMove = 4, kCopy = 5, kList = 6, kReset = 7 };

void ResetCoordinateArea(HWND host) {
    if (TMessageBox(host, u"登録されている座標、点名を\nすべて消去します。\nよろしいですか？",
                    u"座標領域初期化", MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK)
        return;
    // A list the disk would not take is not reported as emptied.
    if (JZaReset() != 0) {
        TMessageBox(host, u"座標領域の初期化に失敗しました。", u"初期化エラー", MB_ICONSTOP);
        return;
    }
    TMessageBox(host, u"初期化を終了しました。", u"初期化終了", MB_ICONINFORMATION);
}

template <typename Screen>
void RunModal() {
    Screen screen;
    screen.DoModal();
}

} // namespace

extern "C" __attribute__((visibility("default"))) int UtlMain(HWND host, int item) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    switch (item) {
    case kInput:
        RunModal<olza::filexfer::ZhyInputDialog>();
        break;
    case kSend:
        RunModal<olza::filexfer::ZhySendDialog>();
        break;
    case kReceive:
        RunModal<olza::filexfer::ZhyReceiveDialog>();
        break;
    case kList:
        RunModal<olza::filexfer::ZhyListDialog>();
        break;
    case kReset:
        ResetCoordinateArea(host);
        break;
    case kDelete:
        RunModal<olza::filexfer::ZhyDeleteDialog>();
        break;
    case kMove:
        RunModal<olza::filexfer::ZhyMoveDialog>();
        break;
    case kCopy:
        RunModal<olza::filexfer::ZhyCopyDialog>();
        break;
    default:
        break;
    }
    return 0;
}
