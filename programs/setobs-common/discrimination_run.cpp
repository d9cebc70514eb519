/*
 * Matches the instrument's current angles against the observation table and reports which entry
 * the new reading belongs to. A single match is taken directly, while several are put to the user.
 */
#include "programs/setobs-common/discrimination_run.h"

#include "programs/setobs-common/reductions.h"
#include "programs/setobs-common/same_points_screen.h"

#include "libs/formkit/message_box.h"
#include "libs/tslink/tslink.h"
#include "outside/beeper/beeper.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"

namespace olza::setobs {

namespace {

double Dms(int seconds) {
    double v = seconds;
    Calc_secdms(&v);
    return v;
}

} // namespace

DiscriminationResult RunDiscrimination(const DiscriminationConditions& conditions, int workingFace,
                                       int* chosen,
                                       const std::function<void(const std::function<void()>&)>& quiet) {
    *chosen = -1;
    const double ha = Dms(TSLINKGetAngleData(1));
    const double va = Dms(TSLINKXchgV0Dir(TSLINKGetAngleData(3)));
    // Here *chosen is still -1, so the caller gets GoOn without a matched entry.
    if (workingFace == 0 && IsFaceLeftIn(conditions.verticalZeroMode, va) != 0)
        return DiscriminationResult::GoOn;
    const Discrimination d = Discriminate(Table(), conditions, ha, va);
    if (!d.found) {
        SoundBeep(52, 1);
        TMessageBox(nullptr, u"対回データ見つかりません", u"検索エラー", MB_ICONSTOP);
        return DiscriminationResult::NotFound;
    }
    if (!d.moreThanOne) {
        *chosen = d.chosen;
        return DiscriminationResult::GoOn;
    }
    // These starting values count as a cancel, so the outcome is Cancelled unless the list is
    // confirmed with a pick. The lambda refers to locals, so quiet has to run it before returning.
    int picked = -1;
    INT_PTR answer = IDCANCEL;
    quiet([&] {
        SamePointsScreen list(d.matches, static_cast<int>(d.matches.size()) - 1, &picked);
        answer = list.DoModal();
    });
    if (answer != IDOK || picked < 0)
        return DiscriminationResult::Cancelled;
    *chosen = picked;
    return DiscriminationResult::GoOn;
}

} // namespace olza::setobs
