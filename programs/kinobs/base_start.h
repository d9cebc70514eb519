#pragma once
// What the base-point page (135) and the wizard's base step (154) do alike once a base is
// chosen: the distance from here to the base, and the start of the observation run on it (the
// base taken into the work record, the last run taken over or a new one stored, the base's
// observations loaded).

#include "common/records/rtk_records.h"
#include "platform/core/types.h"

#include <functional>
#include <string>

namespace olza::kinobs {

// The straight-line distance between the receiver's current position and the base, through
// Earth-centred coordinates; false when the receiver has no position yet.
bool DistanceToBase(const records::BaseStationRec& base, double* metres);
// The question to ask before working farther from the base than the program allows, else null.
const char16_t* FarFromBaseQuestion(bool vrs, double metres);

// Every field the take-over of the last run compares (the run id aside).
bool SameRun(const records::ObsRunRec& a, const records::ObsRunRec& b);

// Why a base station could not be taken into the work record, and why no observation run could be
// stored for it (500 runs, or a refused write).
inline constexpr const char16_t* kBaseNotTaken =
    u"指示された基準局データを取り込むことができませんでした。\n新しい作業記録で作業を行ってください。";
const char16_t* RunNotStored();

enum class RunStart { Started, Stay, End };
using AskFunction = std::function<int(const std::u16string& text, const std::u16string& title, UINT flags)>;

// Takes the base of list entry `entry` into the work record and opens its run (method: 0 RTK, 1
// VRS, 3 VRS quasi-simultaneous): the last run when it is the same and the surveyor takes it
// over, else a new one. Started: the base's observations loaded and the base chosen; Stay: the
// base could not be taken (said); End: no run could be stored (said why).
RunStart StartRun(int entry, const records::BaseStationRec& base, int method, const AskFunction& ask);

} // namespace olza::kinobs
