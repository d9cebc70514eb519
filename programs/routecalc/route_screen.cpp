/*
 * Gives the program's screens their shared message boxes, the step to the coordinate entry screen
 * and safe readings of empty fields and an unset pitch.
 */
#include "programs/routecalc/route_screen.h"

#include "programs/routecalc/route_points.h"

#include "libs/formkit/tedit_number.h"
#include "libs/pointstore/pointstore.h"
#include "platform/core/constants.h"

namespace olza::routecalc {

void RouteScreen::InputError(const char16_t* text) {
    TMessageBox(text, u"入力エラー", MB_ICONHAND);
}

void RouteScreen::WriteError() {
    TMessageBox(u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。", u"書き込みエラー",
                MB_ICONHAND);
}

bool RouteScreen::AskCalc(const char16_t* text) {
    return TMessageBox(text, u"計算確認", MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void RouteScreen::CoordinateInput(TEditPno& number, TEditPnm& name) {
    const int no = number.GetPno();
    // An empty number field holds the mark 999999999, which must not reach the entry screen as a
    // point number.
    if (IsNoNumber(no))
        return;
    const CString shown = name.GetPnm();
    JZaInput(no, shown.GetString(), 0);
}

double RouteScreen::ValueOrZero(TEditDbl& field) {
    return field.IsNull() ? 0.0 : field.GetVal();
}

int PitchOf(const RouteState& route) {
    // A pitch of 0 or less becomes 1, so limits worked out from it do not collapse to zero; 20
    // stays 20.
    const int pitch = route.GetHeader().pitch;
    return pitch >= 1 ? pitch : 1;
}

} // namespace olza::routecalc
