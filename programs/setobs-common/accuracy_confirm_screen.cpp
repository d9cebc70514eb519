#include "programs/setobs-common/accuracy_confirm_screen.h"

#include "programs/setobs-common/setobs_resource.h"

#include "outside/beeper/beeper.h"
#include "platform/user/position.h"
#include "platform/user/window.h"

namespace olza::setobs {

AccuracyConfirmScreen::AccuracyConfirmScreen() : TDialog(IDD_SPUR_ACCURACY_CONFIRM) {}

BOOL AccuracyConfirmScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_RESTORE);
    SoundBeep(45, 0);
    return TRUE;
}

BOOL AccuracyConfirmScreen::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (id == IDC_AQ_DO || id == IDC_AQ_SKIP || id == IDC_AQ_BACK) {
        EndDialog(id);
        return TRUE;
    }
    return TDialog::OnCommand(wParam, lParam);
}

} // namespace olza::setobs
