/*
 * Carries the work common to the start screens, while derived classes supply the field checks, the
 * save and the element screen. OnNextCmd passes through those three in turn and stops at the first
 * that fails. A failed check has already shown its message, so OnNextCmd adds none.
 */
#include "programs/routecalc/start_screen.h"

#include "programs/routecalc/routecalc_resource.h"

#include "platform/mfc/message_map_macros.h"

namespace olza::routecalc {

BEGIN_MESSAGE_MAP(StartScreen, RouteScreen)
ON_BN_CLICKED(IDC_CMD1, OnEndCmd)
ON_BN_CLICKED(IDC_CMD5, OnBackCmd)
ON_BN_CLICKED(IDC_CMD6, OnNextCmd)
ON_BN_CLICKED(IDC_BP_BUTTON, OnBpButton)
ON_EN_KILLFOCUS(IDC_BP_NO, OnBpLeft)
ON_EN_KILLFOCUS(IDC_BP_NAME, OnBpLeft)
END_MESSAGE_MAP()

BOOL StartScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkEdit(m_startAdd, IDC_START_ADD, 0.0, m_route.MinAddDist(), m_route.MaxAddDist(), 4, 6);
    LinkEdits(m_bpNo, IDC_BP_NO, m_bpName, IDC_BP_NAME);
    return TRUE;
}

bool StartScreen::CheckStartAdd() {
    if (!m_startAdd.IsNull())
        return true;
    InputError(u"開始追加距離を\n入力してください。");
    m_startAdd.SetFocus();
    return false;
}

bool StartScreen::CheckBp() {
    if (!m_bpNo.IsNull())
        return true;
    InputError(u"BP点を指示してください。");
    m_bpNo.SetFocusPnonm();
    return false;
}

bool StartScreen::CheckBpXy() {
    if (m_bpNo.HasXY())
        return true;
    // The number is present and just lacks coordinates, so the focus is not moved to the field.
    InputError(u"BP点座標が未登録です。");
    return false;
}

bool StartScreen::CheckFirstStake(TEditInt& field) {
    if (!field.IsNull())
        return true;
    InputError(u"役杭登録開始Noを\n入力してください。");
    field.SetFocus();
    return false;
}

void StartScreen::OnEndCmd() {
    EndDialog(kEnd);
}

void StartScreen::OnBackCmd() {
    EndDialog(kBack);
}

void StartScreen::OnNextCmd() {
    if (!CheckFields())
        return;
    if (SaveStart() != 0) {
        WriteError();
        return;
    }
    // Going back from the elements keeps this page open; any other result closes it with kEnd, so
    // ending there ends here too.
    if (RunElements() != kBack)
        EndDialog(kEnd);
}

void StartScreen::OnBpButton() {
    CoordinateInput(m_bpNo, m_bpName);
}

void StartScreen::OnBpLeft() {
    m_bpNo.PutPnonm();
}

} // namespace olza::routecalc
