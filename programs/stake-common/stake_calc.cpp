/*
 * Computes plan points for the intersection calculator through cogokit and registers a computed
 * point. StakeCalcRegister ties the second half together: it finds the coordinate-list record,
 * checks the stake list's limit, writes X and Y through StakeCalcPutXY, then reuses or appends the
 * stake record and makes it current. Points are passed by value, and functions that can fail
 * return 0 or -1.
 */
#include "programs/stake-common/stake_calc.h"

#include "programs/stake-common/stake_coord_store.h"
#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_state.h"
#include "programs/stake-common/stake_work.h"

#include "libs/cogokit/cogokit.h"
#include "libs/formkit/message_box.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/unstored_box.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"

namespace olza::stake {

namespace {

NCogoPoint Cogo(StakePlanPoint p) {
    NCogoPoint c{};
    c.X = p.x;
    c.Y = p.y;
    c.flags = 1;
    return c;
}

} // namespace

// out is assigned only on success, so after -1 the caller's point is unchanged. StakeCalcShift
// keeps the same rule.
int StakeCalcCross(StakePlanPoint a, StakePlanPoint b, StakePlanPoint c, StakePlanPoint d,
                   StakePlanPoint* out) {
    NCogoLine first{}, second{};
    first.first = Cogo(a);
    first.second = Cogo(b);
    first.kind = 2;
    second.first = Cogo(c);
    second.second = Cogo(d);
    second.kind = 2;
    NCogoPoint p{};
    if (NCogoCalcCrossLine(&first, &second, &p) != 0)
        return -1;
    *out = {p.X, p.Y};
    return 0;
}

int StakeCalcShift(StakePlanPoint a, StakePlanPoint b, double along, double across, StakePlanPoint* out) {
    const NCogoPoint from = Cogo(a), to = Cogo(b);
    NCogoPoint p{};
    if (NCogoOffsetToCoord(&from, &to, along, across, &p) != 0)
        return -1;
    *out = {p.X, p.Y};
    return 0;
}

// Cannot fail, even when both points coincide: (0, 0) and (10, 4) give (5, 2).
StakePlanPoint StakeCalcMid(StakePlanPoint a, StakePlanPoint b) {
    return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
}

int StakeCalcFindRecord(HWND owner, int number) {
    const int record = JZaSearchNo(number);
    if (record < 0)
        TMessageBox(owner, u"座標が登録されていません。", u"エラー", MB_ICONHAND);
    return record;
}

int StakeCalcPutXY(HWND owner, int record, double x, double y) {
    // JZaHasXY answers 0 when the record already has coordinates, so the question comes up only
    // when something would be overwritten.
    if (JZaHasXY(record) == 0 && !StakeConfirmOverwrite(owner))
        return -1;
    if (const int written = JZaPutXY(record, x, y); written != 0) {
        // The store's own question declined, or the write failed: the point stays as it was.
        int number = 0;
        JZaGetNo(record, &number);
        pointstore::tell_point_not_stored(owner, number, written);
        return -1;
    }
    StakeForgetPoints();
    TSLINKPlaySound(1);
    return 0;
}

int StakeCalcRegister(HWND owner, int number, double x, double y) {
    const int record = StakeCalcFindRecord(owner, number);
    if (record < 0)
        return -1;
    int index = StakeFindByNumber(number);
    // Checked first: a refused stake must leave the coordinate list as it was.
    if (index < 0 && StakeListCount() >= records::kStakeMaxPoints) {
        TMessageBox(owner, u"最大測設点数登録されています。\nこれ以上登録できません。", u"制限エラー",
                    MB_ICONHAND);
        return -1;
    }
    if (StakeCalcPutXY(owner, record, x, y) != 0)
        return -1;
    // A number already in the stake list keeps its record. Otherwise index -1 appends a new one,
    // which is why a failed write is undone by dropping the last entry of the list.
    if (index < 0) {
        StakeRecord r;
        r.pointNo = number;
        index = StakeSetRecord(-1, &r);
        if (StakeWriteRecord(index) != 0) {
            StakeStateOf().list.pop_back();
            StakeShowWriteError(owner);
            return -1;
        }
    }
    StakeSetCurrent(index);
    return 0;
}

} // namespace olza::stake
