/*
 * Checks a stake point in turn for being the instrument point, for having a position, and for its
 * distance; the first two refuse outright, while the last lets the user decide.
 */
#include "programs/alignstake/align_start.h"

#include "programs/alignstake/align_program.h"

#include "programs/stake-common/stake_points.h"

#include "libs/formkit/message_box.h"
#include "platform/core/constants.h"
#include "platform/user/styles.h"

namespace olza::align {

using namespace olza::stake;

int AlignStartCheck(HWND owner, int p) {
    const AlignProgram& program = AlignProgramOf();
    if (p == program.instrument) {
        TMessageBox(owner, u"器械点と同一点です。", u"入力エラー", MB_ICONHAND);
        return -1;
    }
    double px = 0, py = 0;
    if (StakePointXY(p, &px, &py) != 0) {
        TMessageBox(owner, u"測設点座標が未登録です。", u"エラー", MB_ICONHAND);
        return -1;
    }
    double ix = 0, iy = 0, bx = 0, by = 0;
    StakePointXY(program.instrument, &ix, &iy);
    StakePointXY(program.backsight, &bx, &by);
    // The question comes up only for a longer distance: with the backsight at 50, a stake at 60
    // asks and one at exactly 50 does not.
    if (StakePlaneDistance(ix, iy, px, py) > StakePlaneDistance(ix, iy, bx, by) &&
        TMessageBox(owner, u"後視距離より長いデータです。\n測設を開始しますか？", u"警告",
                    MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return -1;
    return 0;
}

} // namespace olza::align
