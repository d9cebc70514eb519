#include "programs/stake-common/stake_coord_store.h"

#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_screens_resource.h"
#include "programs/stake-common/stake_settings.h"
#include "programs/stake-common/stake_state.h"

#include "libs/formkit/message_box.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/unstored_box.h"
#include "libs/prefstore/prefstore.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/user/window.h"

#include <algorithm>

namespace olza::stake {

double StakeRoundCoordNow(double v) {
    Calc_marrtnA(GetIntJkn(u"ZhyCmp"), static_cast<int16_t>(GetIntJkn(u"ZhyKeta")), GetIntJkn(u"ZhyHoho"),
                 &v);
    return v;
}

std::u16string StakeCoordText(double v) {
    const int decimals = std::max(0, GetIntJkn(u"ZhyKeta"));
    return format(u"%*.*f", 8 + 1 + decimals, decimals, v);
}

void StakePresetNextPoint(TEditPno& no) {
    int number = 0;
    char16_t name[17] = {};
    StakeLoadNextPoint(&number, name);
    // The numbers ran out: the next number stays at the last one, which already holds the point
    // registered before. The surveyor types a number instead of being offered that point again.
    const int record = number >= kStakeLastPointNo ? JZaSearchNo(number) : -1;
    if (record >= 0 && JZaHasXY(record) == 0) {
        no.SetPnonm(999999999, name);
        return;
    }
    no.SetPnonm(number, name);
}

bool StakeConfirmOverwrite(HWND owner) {
    return TMessageBox(owner, u"登録点には既に座標が存在します。\n上書きしてもよろしいですか？", u"確認",
                       MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void StakeShowZ(HWND screen, bool show, int field, int label) {
    for (int id : {field, label})
        ::ShowWindow(::GetDlgItem(screen, id), show ? SW_SHOW : SW_HIDE);
}

int StakeStorePair(TEditPno& no) {
    if (no.PutPnonm() != 0 || no.GetZADDR() == -1) {
        no.SetFocusPnonm();
        return -1;
    }
    StakeForgetPoints();
    return no.GetZADDR();
}

int StakePutCoordinates(HWND owner, int record, double x, double y, const double* z, TEditPno& no) {
    // With the overwrite check on, the store asks before it replaces stored coordinates.
    const int xy = JZaPutXY(record, x, y);
    const bool written = xy == 0 && (z == nullptr || JZaPutZ(record, *z) == 0);
    StakeForgetPoints();
    if (xy == JZA_REFUSED_OVERWRITE) {
        // The surveyor declined: the stored point stays, and the screen says it took nothing.
        pointstore::tell_point_not_stored(owner, no.GetPno(), xy);
        no.SetFocusPnonm();
        return JZA_REFUSED_OVERWRITE;
    }
    if (!written) {
        StakeShowWriteError(owner);
        return -1;
    }
    return 0;
}

void StakeStepNextFrom(TEditPno& no, TEditPnm& name) {
    int number = no.GetPno();
    char16_t next[17] = {};
    const CString registered = name.GetPnm();
    std::copy_n(registered.GetString(), std::min<int>(registered.GetLength(), 16), next);
    StakeStepNextPoint(&number, next);
}

} // namespace olza::stake
