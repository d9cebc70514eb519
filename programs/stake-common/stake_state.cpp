/*
 * Owns the single state object behind the stakeout screens and answers what depends on which
 * program is running. Where the runner supplies its own stake point or abort action, that one is
 * used; otherwise the current record and the common abort question apply.
 */
#include "programs/stake-common/stake_state.h"

#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_work.h"

#include "libs/formkit/message_box.h"
#include "libs/prefstore/prefstore.h"
#include "platform/user/beep.h"

namespace olza::stake {

StakeState& StakeStateOf() {
    // Created on the first call and kept until the library goes, so references to it stay valid
    // between calls.
    static StakeState state;
    return state;
}

void StakeLoadDisplay() {
    StakeDisplay& d = StakeStateOf().display;
    d.zhyCmp = GetIntJkn(u"ZhyCmp");
    d.zhyKeta = GetIntJkn(u"ZhyKeta");
    d.zhyHoho = GetIntJkn(u"ZhyHoho");
    d.higKeta = GetIntJkn(u"HigKeta");
    d.higHoho = GetIntJkn(u"HigHoho");
    d.disKeta = GetIntJkn(u"DisKeta");
    d.disHoho = GetIntJkn(u"DisHoho");
    d.sinKeta = GetIntJkn(u"SinKeta");
    d.sinHoho = GetIntJkn(u"SinHoho");
    d.inpHoho = GetIntJkn(u"InpHoho");
}

int StakeCurrentPointNo() {
    const StakeState& s = StakeStateOf();
    if (s.runner.stakePoint)
        return s.runner.stakePoint();
    StakeRecord r;
    return StakeGetRecord(StakeGetCurrent(), &r) == 0 ? r.pointNo : 0;
}

int StakeCurrentTarget(int* ha, int* za, double* hd, double* vd) {
    const StakeState& s = StakeStateOf();
    const int number = StakeCurrentPointNo();
    if (!s.runner.stakePoint)
        return StakeTargetValuesFs(number, ha, za, hd, vd);
    if (StakePlanTargetValues(s.setup.instrumentPoint, s.setup.backsightPoint, number, ha, hd) != 0)
        return -1;
    *za = -1;
    *vd = 1e-37;
    return 0;
}

void StakeAbortFrom(HWND owner) {
    if (StakeStateOf().runner.abort)
        StakeStateOf().runner.abort(owner);
    else
        StakeAskAbort(owner);
}

void StakeShowWriteError(HWND owner) {
    TMessageBox(owner, u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。",
                u"書き込みエラー", MB_ICONHAND);
}

void StakeAskAbort(HWND owner) {
    // The question comes first in the condition, so the switch to the stake selection is looked at
    // only after OK.
    if (TMessageBox(owner, u"測設作業を中止します。\nよろしいですか？", u"確認",
                    MB_OKCANCEL | MB_ICONQUESTION) == IDOK &&
        StakeStateOf().switchScreen)
        StakeStateOf().switchScreen(131);
}

} // namespace olza::stake
