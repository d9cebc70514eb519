/*
 * Holds the actions behind the set-up screens, each working on the window and fields passed in and
 * keeping no state of its own. An instrument event stops the distance and posts the caller's check
 * step, from which the screen can go on to compare the backsight distances.
 */
#include "programs/stake-common/stake_setup_actions.h"

#include "programs/stake-common/stake_points.h"

#include "libs/formkit/message_box.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"
#include "platform/user/queue.h"
#include "platform/user/styles.h"
#include "programs/stake-common/stake_constants.h"

#include <string>

namespace olza::stake {

namespace {

std::u16string Fmpr(double v) {
    WCHAR out[128] = {};
    Calc_fmpr(v, 4, 3, 1, out);
    return out;
}

} // namespace

void StakeBacksightCheck(HWND owner, int station, int backsight) {
    // The measured distance comes from the instrument link, while the other one is computed from
    // the stored coordinates of both points.
    const double measured = TSLINKGetDistData(5);
    double ax = 0, ay = 0, bx = 0, by = 0;
    if (station == kNone || backsight == kNone || StakePointXY(station, &ax, &ay) != 0 ||
        StakePointXY(backsight, &bx, &by) != 0)
        return;
    const double coord = StakePlaneDistance(ax, ay, bx, by);
    // The difference is coordinate minus measured: 50.000 against 49.998 shows 0.002, and a
    // negative value means the measured distance is the longer one.
    const std::u16string text = u"座標点間距離：" + Fmpr(coord) + u"m\n観測点間距離：" + Fmpr(measured) +
                                u"m\n点間距離差　：" + Fmpr(coord - measured) + u"m";
    TMessageBox(owner, text.c_str(), u"後視点間検査", MB_ICONINFORMATION);
}

void StakeAskZeroSet(HWND owner) {
    if (TMessageBox(owner, u"水平角を０度に設定します。\nよろしいですか？", u"確認",
                    MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        TSLINKInputHAngle(0);
}

void StakePointInput(HWND owner, TEditPno& number, TEditPnm& name, const char16_t* missing, int withZ) {
    if (number.GetPno() == kNone) {
        TMessageBox(owner, missing, u"確認", MB_ICONHAND);
        number.SetFocusPnonm();
        return;
    }
    JZaInput(number.GetPno(), name.GetPnm().GetString(), withZ);
    // The input can change the point's coordinates, so positions remembered from before must not
    // be used again.
    StakeForgetPoints();
}

void StakeSetupEvent(HWND screen, UINT checkStep, WPARAM code) {
    if (code == 20 || code == 21 || code == 22) {
        TSLINKStopDist();
        // Posted rather than sent, so the check step runs from the message queue after this event
        // has been handled.
        PostMessage(screen, checkStep, 0, 0);
    } else if (code == 40) {
        TSLINKStartDist();
    }
}

} // namespace olza::stake
