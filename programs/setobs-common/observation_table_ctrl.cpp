// The observation table of the control-point program (350): the fixed set sequence, the
// defaults of the next reading, storage with the 1r point numbers, renumbering, re-observation
// of a set pair and the remaining counts.

#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/observation_table_internal.h"

#include "programs/setobs-common/field_rules.h"
#include "programs/setobs-common/work_record.h"

#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "platform/user/beep.h"

#include <algorithm>
#include <cmath>

namespace olza::setobs {

using namespace table_detail;
using records::kSetObsRecordSize;

namespace {

// Decides which reading the 350 station needs next and keeps entries, records, station slot and
// settings in agreement when one is stored. PrepareObservation loads the entry asked for or,
// through FirstMissingStep, proposes the first gap in kSequence; StoreObservation writes the
// reading and then updates the table and the shared Context. For a repeat, MarkReobservation sets
// a pair's readings aside and queues them, NextReobservation hands out the queue, StoreObservation
// ticks items off and FinishReobservation ends the run. The first set's point numbers rule the
// later sets, so RenumberObservations carries a change through to them.
struct Step {
    int kind;
    int setIndex;
};
// Kind 3 is a backsight and 4 a foresight; set indices 0 to 3 are 1r, 1L, 2L and 2r. Each index
// starts on the target the one before ended on. The first four steps are a complete set by
// themselves, which lets Steps cut the list at 4.
constexpr Step kSequence[8] = {{3, 0}, {4, 0}, {4, 1}, {3, 1}, {3, 2}, {4, 2}, {4, 3}, {3, 3}};

bool IsBacksight(int kind) {
    return kind == records::kCtrlBacksight || kind == records::kCtrlOldBacksight ||
           kind == records::kCtrlBacksightAlt;
}
bool IsLive(int kind) { // a current reading, not set aside
    return kind == records::kCtrlBacksight || kind == records::kCtrlForesight ||
           kind == records::kCtrlBacksightAlt || kind == records::kCtrlForesightAlt;
}
int Steps() {
    return Ctx().conditions.sets >= 2 ? 8 : 4;
}
const ObservationEntry& At(int k) {
    return Table().entries[static_cast<size_t>(k)];
}

void TooManyReadings() {
    ShowBox(u"この器械点の観測データは20件までです。\n再測できません。", u"制限オーバー", MB_ICONHAND);
}

} // namespace

// Table order does not matter, only whether a kind and set index occur. Alternate kinds stand for
// the plain ones, but set-aside kinds match no step: once all readings of the first pair are set
// aside, the 1r backsight (index 0, kind 3) is reported missing again.
int FirstMissingStep(int* setIndex, int* kind) {
    const ObservationTable& t = Table();
    for (int s = 0; s < Steps(); ++s) {
        bool present = false;
        for (int k = 0; k < t.count && !present; ++k) {
            const int ek = At(k).kind == records::kCtrlBacksightAlt   ? records::kCtrlBacksight
                           : At(k).kind == records::kCtrlForesightAlt ? records::kCtrlForesight
                                                                      : At(k).kind;
            present = ek == kSequence[s].kind && At(k).setIndex == kSequence[s].setIndex;
        }
        if (!present) {
            *setIndex = kSequence[s].setIndex;
            *kind = kSequence[s].kind;
            return 0;
        }
    }
    return 1;
}

// k only selects between a stored reading and a proposal; the proposal is for the first gap in the
// sequence, wherever k points.
int PrepareObservation(int k, ObservationRecord* out) {
    Context& c = Ctx();
    ObservationTable& t = Table();
    if (ReadObservationRecordAt(k, out) == 1) {
        // Clearing the low bit gives the pair's first index: 0 and 1 give 0, 2 and 3 give 2.
        c.currentSetPair = out->setIndex & ~1;
        if (out->setIndex == 0) {
            c.settings.targetHeight = out->targetHeight;
            if (out->kind == records::kCtrlForesight) {
                c.signClass = out->signClass;
                c.materialClass = out->materialClass;
                c.remark = RemarkOf(*out);
            }
        }
        return 0;
    }
    int setIndex = 0, kind = 0;
    if (FirstMissingStep(&setIndex, &kind) != 0)
        return 2;
    ObservationRecord r;
    r.kind = kind;
    r.setIndex = static_cast<uint8_t>(setIndex);
    c.currentSetPair = setIndex & ~1;
    const RouteDefinitionRecord& d = c.definition;
    const int station = c.currentStation;
    const StationSlot* prev = station > 0 ? &c.stations[static_cast<size_t>(station - 1)] : nullptr;
    if (setIndex > 0) {
        r.pointNo = kind == records::kCtrlBacksight ? t.firstBacksight : t.firstForesight;
    } else if (kind == records::kCtrlBacksight) {
        if (prev == nullptr) {
            r.pointNo = d.reverse == 0 ? d.backsightPoint : 0;
            r.targetHeight = c.settings.targetHeight;
        } else if (d.reverse == 0) {
            // On a forward route the backsight is the point the previous station stood on, with
            // that station's instrument height as target height.
            r.pointNo = prev->stationPoint;
            r.targetHeight = prev->instrumentHeight;
        } else {
            r.pointNo = c.settings.nextSijun;
            r.targetHeight = c.settings.targetHeight;
        }
    } else {
        if (d.reverse == 0) {
            const int next = c.currentStationPoint + 1;
            // A nonzero nextSijun goes first. Otherwise station 104 proposes 105, while 99999 has
            // no valid successor and gives 0.
            r.pointNo = c.settings.nextSijun != 0 ? c.settings.nextSijun : next > 99999 ? 0 : next;
        } else if (prev == nullptr) {
            r.pointNo = d.attachPoint >= 1 ? d.attachPoint : d.arrivalPoint;
        } else {
            r.pointNo = prev->stationPoint;
        }
        r.targetHeight = c.settings.targetHeight;
        // Never the backsight's own number: a forward reading recorded as proposed would be
        // stored under the backsight.
        const int backsight = t.firstBacksight != 0 ? t.firstBacksight
                                                    : c.stations[static_cast<size_t>(station)].backsightPoint;
        if (r.pointNo == backsight)
            r.pointNo = 0;
    }
    r.prismConstant = PrismConstantInUse();
    r.signClass = c.signClass;
    r.materialClass = c.materialClass;
    r.distanceFlag = kind == records::kCtrlBacksight ? 0 : 1;
    r.source = 9;
    *out = r;
    return 1;
}

int StoreObservation(int slot, int k, ObservationRecord r) {
    Context& c = Ctx();
    if (!c.control())
        return StoreSpurObservation(slot, k, r);
    ObservationTable& t = Table();
    if (k < 0 || k > t.count || k >= kCtrlEntries) {
        TooManyReadings();
        return -1;
    }
    ObservationEntry& e = t.entries[static_cast<size_t>(k)];
    if (k == t.count && e.kind != kCtrlEntryEmpty)
        return -1;
    // A record over kind 8 or 9 is written as the reading it stands for.
    if (r.kind == records::kCtrlBacksightAlt)
        r.kind = records::kCtrlBacksight;
    else if (r.kind == records::kCtrlForesightAlt)
        r.kind = records::kCtrlForesight;
    const bool backsight = IsBacksight(r.kind);
    ApplyFieldRules(&r, true);
    if (backsight)
        r.signClass = r.materialClass = 0;

    // The points of the later sets follow the first set's.
    int firstBacksight = t.firstBacksight, firstForesight = t.firstForesight;
    // The numbers are worked out in locals and reach the table only after the write has succeeded.
    // With 105 as the first foresight, a 1L foresight is stored as 105 whatever number r carried.
    if (backsight) {
        if (r.setIndex == 0)
            firstBacksight = r.pointNo;
        else
            r.pointNo = firstBacksight;
    } else if (r.setIndex == 0) {
        firstForesight = r.pointNo;
    } else {
        r.pointNo = firstForesight;
    }

    // Kind and point are saved here because TakeValues overwrites them below. An entry never
    // filled holds point 0, so a new first-set reading with a number also passes through
    // RenumberObservations.
    const int oldKind = e.kind;
    const int oldPoint = e.point;
    const bool fresh = oldKind == kCtrlEntryEmpty;
    // Set indices 0 and 1 go to the first node, 2 and 3 to the second, as the pair nodes are laid
    // out. The entry's values and the settings are updated only below, so a failure can simply
    // return.
    if (!WriteEntry(k, r, records::kCtrlForesight, r.setIndex <= 1 ? 0 : 1)) {
        ShowWriteError();
        return -1;
    }
    if (r.setIndex == 0)
        c.settings.targetHeight = r.targetHeight;
    t.firstBacksight = firstBacksight;
    t.firstForesight = firstForesight;
    StationSlot& s = c.stations[static_cast<size_t>(slot)];
    if (backsight && r.setIndex == 0)
        s.backsightPoint = r.pointNo;
    if ((fresh || oldKind == kCtrlEntryInserted) && c.reobservation) {
        for (int i = 0; i < t.itemCount; ++i) {
            ReobservationItem& item = t.items[static_cast<size_t>(i)];
            if (!item.done && item.point == r.pointNo && item.setIndex == r.setIndex) {
                item.done = true;
                break;
            }
        }
    }
    // The proposal moves only for a new first-set reading on the side where the route advances:
    // the foresight on a forward route, the backsight on a reversed one.
    if (fresh && !c.reobservation && r.setIndex == 0 &&
        (c.definition.reverse == 0 ? !backsight : backsight)) {
        // With NoMov 5, point 120 leads to 125, or to 115 when NoCount is nonzero. A NoMov of 0
        // counts as 1, and a result outside 1 to 99999 leaves the earlier proposal standing.
        const int step = std::max(1, GetIntJkn(u"NoMov"));
        const int next = GetIntJkn(u"NoCount") != 0 ? r.pointNo - step : r.pointNo + step;
        if (next >= 1 && next <= 99999)
            c.settings.nextSijun = next;
    }
    // WriteEntry does not touch the entry's kind, so an inserted entry can still be recognised
    // here; its record was written as a foresight.
    const int storedKind = e.kind == kCtrlEntryInserted ? records::kCtrlForesight : r.kind;
    TakeValues(e, r);
    e.kind = storedKind;
    if (r.setIndex == 0) {
        if (k <= 1) {
            (backsight ? s.backsightPoint : s.foresightPoint) = r.pointNo;
            (backsight ? s.backsightHeight : s.foresightHeight) = r.targetHeight;
        }
        // A first-set reading under another number than the entry held (a reading changed, or
        // the first pair observed again under a new number) renames the whole family, the other
        // sets' readings and the set-aside ones with it.
        if (oldPoint != r.pointNo)
            RenumberObservations(backsight, r.pointNo);
        if (!backsight) {
            c.signClass = r.signClass;
            c.materialClass = r.materialClass;
            c.remark = RemarkOf(r);
        }
        if (backsight)
            c.backsightReading = e.ha;
    }
    if (storedKind == records::kCtrlBacksight || storedKind == records::kCtrlForesight)
        SafetyCopy(&r);
    return t.count;
}

bool MarkReobservation(int firstSetIndex) {
    Context& c = Ctx();
    ObservationTable& t = Table();
    const int a = firstSetIndex;
    int n = 0;
    // Counting comes first so that a refusal leaves the records untouched: 8 entries with 4 to
    // repeat need 12 and fit, 18 with 4 need 22 and do not.
    for (int k = 0; k < t.count; ++k)
        if ((At(k).kind == records::kCtrlBacksight || At(k).kind == records::kCtrlForesight) &&
            (At(k).setIndex == a || At(k).setIndex == a + 1))
            ++n;
    // Each set-aside reading is observed again as a new entry: they must all fit.
    if (t.count + n > kCtrlEntries || n > kMaxReobservations) {
        TooManyReadings();
        return false;
    }
    t.itemCount = 0;
    for (int k = 0; k < t.count; ++k) {
        ObservationEntry& e = t.entries[static_cast<size_t>(k)];
        if ((e.kind != records::kCtrlBacksight && e.kind != records::kCtrlForesight) ||
            (e.setIndex != a && e.setIndex != a + 1))
            continue;
        ObservationRecord r;
        if (ReadObservationRecordAt(k, &r) != 1)
            continue;
        const int old = e.kind;
        // The record stays in the store with its values and changes only its kind; the entry
        // follows once the write has gone through.
        r.kind = old == records::kCtrlBacksight ? records::kCtrlOldBacksight : records::kCtrlOldForesight;
        if (!WriteInPlace(e, r)) {
            ShowWriteError();
            return false;
        }
        // The queue keeps the plain kind, since the repeat is to be an ordinary reading while this
        // entry becomes a set-aside one.
        t.items[static_cast<size_t>(t.itemCount++)] = {old, e.point, e.setIndex, e.distanceFlag, false};
        e.kind = r.kind;
    }
    // FinishReobservation picks the pair flag from this value. The reobservation flag makes
    // StoreObservation tick off items and leave the next point number alone.
    c.currentSetPair = a;
    c.reobservation = true;
    return true;
}

int NextReobservation(int* setIndex, int* point, int* distanceFlag, int* kind) {
    const ObservationTable& t = Table();
    // An item is handed out again on each call until StoreObservation marks it done. With none
    // left, setIndex and kind keep what the caller had in them.
    for (int i = 0; i < t.itemCount; ++i) {
        const ReobservationItem& item = t.items[static_cast<size_t>(i)];
        if (!item.done) {
            *setIndex = item.setIndex;
            *point = item.point;
            *distanceFlag = item.distanceFlag;
            *kind = item.kind;
            return 1;
        }
    }
    *distanceFlag = 1;
    *point = 0;
    return 0;
}

void FinishReobservation() {
    Context& c = Ctx();
    c.reobservation = false;
    if (c.currentSetPair == 0)
        Table().pair1Reobserved = true;
    else if (c.currentSetPair == 2)
        Table().pair2Reobserved = true;
}

void RenumberObservations(bool backsight, int point) {
    Context& c = Ctx();
    ObservationTable& t = Table();
    for (int k = 0; k < t.count; ++k) {
        ObservationEntry& e = t.entries[static_cast<size_t>(k)];
        // Set-aside readings are renamed too; inserted and empty entries have no record to
        // rewrite.
        if (!IsStoredKind(e.kind) || IsBacksight(e.kind) != backsight)
            continue;
        ObservationRecord r;
        if (ReadObservationRecordAt(k, &r) != 1)
            continue;
        r.pointNo = point;
        if (!WriteInPlace(e, r)) {
            ShowWriteError();
            continue; // the entry keeps the number its record still has
        }
        e.point = point;
    }
    (backsight ? t.firstBacksight : t.firstForesight) = point;
    StationSlot& s = c.stations[static_cast<size_t>(c.currentStation)];
    (backsight ? s.backsightPoint : s.foresightPoint) = point;
}

CtrlRemaining RemainingCtrl() {
    const Context& c = Ctx();
    const ObservationTable& t = Table();
    const int indices = c.conditions.sets >= 2 ? 4 : 2;
    int left[4] = {0, 0, 0, 0};
    for (int i = 0; i < indices; ++i)
        left[i] = 2;
    // Two readings are due for each set index. With two sets, both 1r readings and one 1L reading
    // stored leave 8 - 3 = 5 in total and 1 for 1L.
    int total = 2 * indices;
    for (int k = 0; k < t.count; ++k) {
        const ObservationEntry& e = At(k);
        if ((e.kind == records::kCtrlBacksight || e.kind == records::kCtrlForesight) &&
            e.setIndex < indices) {
            --left[e.setIndex];
            --total;
        }
    }
    // While the second pair is being worked on, gaps in 1L are not counted, so the 5 of that
    // example becomes 4. Missing 1r readings stay in the total.
    if (c.currentSetPair == 2) {
        total -= left[1];
        left[1] = 0;
    }
    return {total, left[1], left[2], left[3]};
}

// Only 1r readings are looked at, so a table without any gives 1.
int AllFirstSetDistancesMeasured() {
    const ObservationTable& t = Table();
    for (int k = 0; k < t.count; ++k)
        if (IsLive(At(k).kind) && At(k).setIndex == 0 && At(k).distanceFlag == 0)
            return 0;
    return 1;
}

double FirstSetDistance(int point) {
    const ObservationTable& t = Table();
    for (int k = 0; k < t.count; ++k) {
        const ObservationEntry& e = At(k);
        ObservationRecord r;
        // The entry holds no distance, so the record is read from the store, and the tests before
        // it limit that to a matching entry. A return of 0 means that no measured distance was
        // found.
        if (IsLive(e.kind) && e.setIndex == 0 && e.point == point && e.distanceFlag != 0 &&
            ReadObservationRecordAt(k, &r) == 1)
            return r.sd1;
    }
    return 0;
}

int CtrlBacksightOf(int setIndex) {
    // Set-aside readings are passed over, so after a repeat the old backsight is not taken for the
    // current one.
    return LastEntry([setIndex](const ObservationEntry& e) {
        return (e.kind == records::kCtrlBacksight || e.kind == records::kCtrlBacksightAlt) &&
               e.setIndex == setIndex;
    });
}

int CtrlNextReadingOf(int point, int setIndex) {
    // After 2r the search goes round to 1r. With a single set, asking from 1L finds no index 2 and
    // falls back to 1r as well.
    return NextReadingIndex(point, setIndex, 3, IsLive);
}

int CtrlForesightOf(int point, int setIndex) {
    return LastEntry([point, setIndex](const ObservationEntry& e) {
        return (e.kind == records::kCtrlForesight || e.kind == records::kCtrlForesightAlt) &&
               e.point == point && e.setIndex == setIndex;
    });
}

} // namespace olza::setobs
