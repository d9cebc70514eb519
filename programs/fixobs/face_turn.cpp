/*
 * Decides how face right is observed and turns the instrument over. FixTurnToFaceRight either asks
 * through FaceQuestionDialog or follows the stored mode, and reports the choice in the caller's
 * FixFaceTurn, which the event handling of the screen then reads. It only sets flags, so the
 * caller must pass them in cleared.
 */
#include "programs/fixobs/face_turn.h"

#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/settings.h"

#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/beep.h"
#include "platform/user/controls/button.h"

namespace olza::fixobs {

namespace {

// Equal in value to IDYES and IDNO, but these name the mode and not the button: in semi-automatic
// mode, "No" ends the dialog with 6.
constexpr int kFull = 6;
constexpr int kSemi = 7;

} // namespace

BEGIN_MESSAGE_MAP(FaceQuestionDialog, TDialog)
ON_COMMAND_RANGE(IDYES, IDNO, OnAnswer)
END_MESSAGE_MAP()

FaceQuestionDialog::FaceQuestionDialog(CWnd* parent) : TDialog(IDD_FIX_FACE_QUESTION, parent) {}

BOOL FaceQuestionDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    MessageBeep(MB_ICONQUESTION);
    if (FixHangawaAutoMode() == 0) {
        SetDlgItemText(
            IDC_FIX_PROMPT,
            u"反側観測を「全自動」で観測します。\n[はい]を選択で機器を反転します。\nよろしいですか？");
        SetDlgItemText(IDC_FIX_NOTE, u"※「半自動」で観測する場合は、\n　[いいえ]を選択します。");
    } else {
        SetDlgItemText(
            IDC_FIX_PROMPT,
            u"反側観測を「半自動」で観測します。\n[はい]を選択で機器を反転します。\nよろしいですか？");
        SetDlgItemText(IDC_FIX_NOTE, u"※「全自動」で観測する場合は、\n　[いいえ]を選択します。");
    }
    CheckDlgButton(IDC_FIX_DONT_ASK, BST_UNCHECKED);
    return TRUE;
}

void FaceQuestionDialog::OnAnswer(UINT id) {
    const int mode = FixHangawaAutoMode();
    // The mode is written back unchanged, so answering "No" picks the other mode for this turn
    // only.
    FixWriteHangawa(mode, IsDlgButtonChecked(IDC_FIX_DONT_ASK) == BST_CHECKED ? 0 : 1);
    // "Yes" accepts the proposed mode and "No" takes the other. Mode 0 with IDYES gives true and
    // kFull; mode 1 with IDYES gives false and kSemi.
    const bool asked = (mode == 0) == (id == IDYES);
    EndDialog(asked ? kFull : kSemi);
}

void FaceQuestionDialog::OnCancel() {
    // Matches neither mode, so both flags stay false and the instrument is not turned.
    EndDialog(IDCANCEL);
}

void FixTurnToFaceRight(CWnd* screen, FixFaceTurn* turn) {
    if (FixHangawaMsgFlg() == 1) {
        FaceQuestionDialog question(screen);
        const INT_PTR answer = question.DoModal();
        if (answer == kFull) {
            turn->full = true;
            if (TSLINKGetAngleFace() == 0)
                TSLINKReverseAngle();
        } else if (answer == kSemi) {
            turn->semi = true;
            TSLINKPrismHold(0);
            TSLINKReverseAngle();
        }
        return;
    }
    if (FixHangawaAutoMode() == 0) {
        turn->full = true;
        if (TSLINKGetAngleFace() == 0) {
            TSLINKSetFace2String(u" 全自動観測中！");
            TSLINKReverseAngle();
        }
        return;
    }
    turn->semi = true;
    TSLINKPrismHold(0);
    TSLINKSetFace2String(u" 半自動観測中！");
    TSLINKReverseAngle();
}

} // namespace olza::fixobs
