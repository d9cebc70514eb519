#pragma once
// The turn of the instrument to face right after face left, fully automatic (the program
// sights, locks and measures) or semi-automatic (the surveyor sights): asked on the question
// screen (141) while `HangawaMsgFlg` is 1, else as `HangawaAutoMode` says.

#include "libs/formkit/tdialog.h"

namespace olza::fixobs {

struct FixFaceTurn {
    bool full = false;
    bool semi = false;
};

// The question screen: 6 fully automatic, 7 semi-automatic, 2 cancelled.
class FaceQuestionDialog : public TDialog {
public:
    explicit FaceQuestionDialog(CWnd* parent);
    BOOL OnInitDialog() override;
    void OnCancel() override;

protected:
    void OnAnswer(UINT id);
    DECLARE_MESSAGE_MAP()
};

// Asks (or not) and turns the instrument over; the flags say how face right is observed.
void FixTurnToFaceRight(CWnd* screen, FixFaceTurn* turn);

} // namespace olza::fixobs
