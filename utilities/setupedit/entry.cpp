// UtlMain: the items of the utility tab's "環境設定" (0 to 6) and "GPS設定" (100 to 105), each run
// modally on the host's GUI thread. The library keeps nothing between calls.

#include "utilities/setupedit/condition_screens.h"
#include "utilities/setupedit/general_screens.h"
#include "utilities/setupedit/geodetic_screen.h"
#include "utilities/setupedit/gnss_screens.h"
#include "utilities/setupedit/vrs_screens.h"

#include "libs/formkit/message_box.h"
#include "libs/gnssprefs/gnssprefs.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/mfc/module_state.h"
#include "platform/user/controls/button.h"

namespace {

// The host passes these numbers to UtlMain, so an item must keep its value even if the order here
// changes.
enum Item {
    kGeodetic = 0,
    kMode = 1,
    kCalc = 2,
    kInput = 3,
    kStatus = 4,
    kToroku = 5,
    kFactoryReset = 6,
    kPhoneBook = 100,
    kReceiverSignal = 101,
    kReceiverPort = 102,
    kVrs = 103,
    kRtk = 104,
    kDgps = 105,
};

void FactoryReset(HWND host) {
    constexpr const char16_t* kTitle = u"条件を購入状態に戻す";
    // Cancel is the default button, so a bare Enter resets nothing; any answer but OK leaves the
    // conditions alone.
    if (TMessageBox(host, u"条件を購入状態に戻します。\nよろしいですか？", kTitle,
                    MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK)
        return;
    JKJknReset();
    TMessageBox(host, u"条件を購入状態に戻しました", kTitle, MB_ICONINFORMATION);
}

// The screen lives on the stack for one modal run. DoModal's result is dropped: the condition
// screens, for instance, save in their own OnOK, so nothing is left to do here.
template <typename Screen>
void RunModal() {
    Screen screen;
    screen.DoModal();
}

} // namespace

extern "C" __attribute__((visibility("default"))) int UtlMain(HWND host, int item) {
    // Makes MFC look up resources in this library and not in the host until the function returns.
    // It has to stand before the first dialog is created, or the template would be searched for in
    // the wrong module.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    using namespace olza::setupedit;
    switch (item) {
    case kGeodetic:
        RunModal<GeodeticScreen>();
        break;
    case kMode:
        RunModal<ModeScreen>();
        break;
    case kCalc:
        RunModal<CalcCondScreen>();
        break;
    case kInput:
        RunModal<InputCondScreen>();
        break;
    case kStatus:
        RunModal<ObsStatusScreen>();
        break;
    case kToroku:
        RunModal<TorokuScreen>();
        break;
    case kFactoryReset:
        FactoryReset(host);
        break;
    case kPhoneBook:
        GpsTelSet();
        break;
    case kReceiverSignal:
        RunModal<ReceiverSignalScreen>();
        break;
    case kReceiverPort:
        GpsPortSet();
        break;
    case kVrs:
        RunModal<VrsCommScreen>();
        break;
    case kRtk:
        RunModal<RtkCommScreen>();
        break;
    case kDgps:
        RunModal<DgpsCommScreen>();
        break;
    default:
        break;
    }
    // The result is 0 for unknown items too, so the host cannot tell from it whether a screen ran.
    return 0;
}
