#include "programs/stake-common/stake_coord_store.h"

#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_screens_resource.h"
#include "programs/stake-common/stake_settings.h"
#include "programs/stake-common/stake_state.h"

#include "libs/formkit/message_box.h"
#include "libs/pointstore/point_put.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/unstored_box.h"
#include "libs/prefstore/prefstore.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/user/window.h"

#include <algorithm>
#include <array>
#include <optional>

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

bool StakePairGiven(TEditPno& no) {
    int number = 0;
    CString name;
    if (no.ReadPnonm(&number, &name) == 0)
        return true;
    no.SetFocusPnonm();
    return false;
}

int StakePutPoint(HWND owner, TEditPno& no, double x, double y, const double* z) {
    int number = 0;
    CString name;
    if (no.ReadPnonm(&number, &name) != 0) {
        no.SetFocusPnonm();
        return -1;
    }
    // The name goes in after the values: with the overwrite check on, the store asks before it
    // replaces stored coordinates, and いいえ keeps the point as it was, name and all.
    pointstore::PointValues values{std::array{x, y}, std::nullopt};
    if (z != nullptr)
        values.z = *z;
    const int stored = pointstore::put_point(number, name.GetString(), values);
    StakeForgetPoints();
    if (stored >= 0)
        return 0;
    if (stored == JZA_REFUSED_OVERWRITE) {
        // The surveyor declined: the stored point stays, and the screen says it took nothing.
        pointstore::tell_point_not_stored(owner, number, stored);
        no.SetFocusPnonm();
        return JZA_REFUSED_OVERWRITE;
    }
    if (stored == pointstore::kPutWriteFailed)
        StakeShowWriteError(owner);
    else // the list refused the number and said why
        no.SetFocusPnonm();
    return -1;
}

void StakeStepNextFrom(TEditPno& no, TEditPnm& name) {
    int number = no.GetPno();
    char16_t next[17] = {};
    const CString registered = name.GetPnm();
    std::copy_n(registered.GetString(), std::min<int>(registered.GetLength(), 16), next);
    StakeStepNextPoint(&number, next);
}

} // namespace olza::stake
