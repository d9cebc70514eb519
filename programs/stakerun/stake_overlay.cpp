/*
 * Fills the instrument link's list of objects to be drawn over the camera picture.
 * StakeBuildOverlay adds the backsight and the points of the stake list for the selection, and
 * StakeTargetOverlay adds the backsight and the single current point for the stakeout. Both empty
 * the old list first and stop there without a camera. Angles are converted from arc seconds to
 * radians on the way.
 */
#include "programs/stakerun/stake_overlay.h"

#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_state.h"
#include "programs/stake-common/stake_work.h"

#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "libs/tslinkT/screens/video_point.h"
#include "platform/core/format.h"
#include "platform/user/cursor.h"
#include "programs/stakerun/stakerun_constants.h"

#include <cmath>

namespace olza::stakerun {

using namespace olza::stake;

namespace {

// 648000 arc seconds make 180 degrees, so 324000 gives half of pi.
double Radians(int arcsec) {
    return arcsec * kPi / 648000.0;
}

std::u16string Trimmed(std::u16string s) {
    while (!s.empty() && s.back() == u' ')
        s.pop_back();
    return s;
}

void Add(int kind, int index, double ha, double va, double dist, const std::u16string& label) {
    TsPntObject p{kind, index, ha, va, dist, CString(label.c_str())};
    TSLINKAddPntObject(&p);
}

// Puts the previous cursor back when the scope ends, whichever way it is left.
struct WaitCursor {
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    ~WaitCursor() { SetCursor(old); }
};

} // namespace

bool StakeHasCamera() {
    return (TSLINKGetStatus(3) & 8) != 0;
}

std::u16string StakeOverlayLabel(int kind, bool byName, int number) {
    const std::u16string text =
        byName ? Trimmed(StakePointNameText(number)) : format(u"%ld", static_cast<long>(number));
    // Kinds 0 to 2 get the bare text, 3 and 4 the backsight prefix, 5 and 6 the stake point
    // prefix. Kind 5 with number 12, not by name, gives 測設点:12; other kinds give an empty label.
    if (kind >= 0 && kind <= 2)
        return text;
    if (kind == 3 || kind == 4)
        return u"後視点:" + text;
    if (kind == 5 || kind == 6)
        return u"測設点:" + text;
    return u"";
}

void StakeBuildOverlay() {
    TSLINKClrPntObject();
    if (!StakeHasCamera())
        return;
    WaitCursor wait;
    const bool byName = GetIntJkn(u"InpHoho") != 0;
    const StakeState& s = StakeStateOf();
    Add(kOverlayBacksight, 0, 0, kPi / 2, 0,
        StakeOverlayLabel(kOverlayBacksight, byName, s.setup.backsightPoint));
    for (size_t i = 0; i < s.list.size(); ++i) {
        const StakeRecord& r = s.list[i];
        int ha = 0;
        double hd = 0, vd = 0;
        // A point without values is left out, but the others keep their list position as index, so
        // the indices may have gaps.
        if (StakeGroundValues(r.pointNo, &ha, &hd, &vd) != 0)
            continue;
        const int kind = r.done != 0 ? kOverlayStaked : kOverlayStake;
        Add(kind, static_cast<int>(i), Radians(ha), kPi / 2, hd, StakeOverlayLabel(kind, byName, r.pointNo));
    }
}

void StakeTargetOverlay() {
    TSLINKClrPntObject();
    if (!StakeHasCamera())
        return;
    const bool byName = GetIntJkn(u"InpHoho") != 0;
    const StakeState& s = StakeStateOf();
    Add(kOverlayBacksightStaking, 0, 0, kPi / 2, 0,
        StakeOverlayLabel(kOverlayBacksightStaking, byName, s.setup.backsightPoint));
    // A current index outside the list gives number 0 instead of reading past the end.
    const int number =
        s.current >= 0 && s.current < StakeListCount() ? s.list[static_cast<size_t>(s.current)].pointNo : 0;
    int ha = 0, za = -1;
    double hd = 0, vd = kNoDist;
    if (StakeTargetValuesFs(number, &ha, &za, &hd, &vd) != 0) {
        // A failed call may have written some of its results, so the defaults are restored; the
        // target is then added at angle 0 without a height.
        ha = 0;
        za = -1;
        hd = 0;
        vd = kNoDist;
    }
    const bool withHeight = vd != kNoDist;
    const int kind = withHeight ? kOverlayTargetWithHeight : kOverlayTarget;
    // With a height the distance is the slope distance: 30 across and 40 up give 50. Without one,
    // the vertical angle is a right angle and the distance 0.
    Add(kind, 0, Radians(ha), withHeight ? Radians(za) : kPi / 2,
        withHeight ? std::sqrt(hd * hd + vd * vd) : 0, StakeOverlayLabel(kind, byName, number));
    if (s.startedFrom == kStartedFromVideo)
        TSLINKDlgExecute(10);
}

} // namespace olza::stakerun
