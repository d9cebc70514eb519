// The observation table of the projection-point programs (351, 352): a backsight and any number
// of points on two faces, inserted and deleted one by one, with their directions from the
// face-left backsight.

#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/observation_table_internal.h"

#include "programs/setobs-common/field_rules.h"
#include "programs/setobs-common/work_record.h"

#include "libs/formkit/point_lookup.h"
#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"

#include <algorithm>
#include <cmath>

namespace olza::setobs {

using namespace table_detail;

namespace {

// No range check here: callers pass a k below the table's count or have tested it against
// kSpurEntries.
const ObservationEntry& SpurAt(int k) {
    return Table().entries[static_cast<size_t>(k)];
}
bool IsReading(int kind) {
    return kind == records::kSpurBacksight || kind == records::kSpurPoint;
}

// The face-left backsight is kept twice, as a point number in the table and as a whole record with
// its angle in radians in the context, so both are set together here.
void TakeFaceLeftBacksight(const ObservationRecord& r) {
    Context& c = Ctx();
    ObservationTable& t = Table();
    t.backsightPoint = r.pointNo;
    t.hasBacksight = true;
    c.hasFaceLeftBacksight = true;
    c.faceLeftBacksight = r;
    c.backsightReading = Radians(r.ha);
}

} // namespace

// Returns 1 with the stored record of entry k, or 0 with a new record prefilled from the context.
// In both cases `kind` and `out` agree on return.
int PrepareSpurObservation(int k, ObservationRecord* out, int* kind) {
    Context& c = Ctx();
    if (ReadObservationRecordAt(k, out) == 1) {
        *kind = out->kind;
        // Only a face-left record refreshes the defaults for the next entry. The other records are
        // stored with height and classes set to 0, so taking them over would wipe what the user
        // last entered.
        if (out->setIndex == 0) {
            c.settings.targetHeight = out->targetHeight;
            if (out->kind == records::kSpurPoint) {
                c.signClass = out->signClass;
                c.materialClass = out->materialClass;
                c.remark = RemarkOf(*out);
            }
            if (out->kind == records::kSpurBacksight)
                BacksightCoordinates(out->pointNo);
        }
        return 1;
    }
    // An entry opened by InsertObservation overrides the kind the caller asked for. It then takes
    // the branches below that are not for a backsight: point number 0, the points' distance flag,
    // and face left.
    const bool inserted = k >= 0 && k < kSpurEntries && SpurAt(k).kind == kSpurEntryInserted;
    if (inserted)
        *kind = kSpurEntryInserted;
    ObservationRecord r;
    r.kind = *kind;
    r.setIndex = 0;
    // The instrument is asked for its face only for a point and only when the status is not 0;
    // otherwise the new record starts as face left.
    if (*kind == records::kSpurPoint && TSLINKGetStatus(0) != 0)
        r.setIndex = TSLINKGetAngleFace() != 0 ? 1 : 0;
    r.pointNo = *kind == records::kSpurBacksight ? c.settings.nextKousi : 0;
    r.targetHeight = c.settings.targetHeight;
    r.prismConstant = PrismConstantInUse();
    r.pointType = 0;
    r.signClass = c.signClass;
    r.materialClass = c.materialClass;
    r.source = 9;
    r.distanceFlag =
        *kind == records::kSpurBacksight ? (c.settings.sflgKousi ? 1 : 0) : (c.pointDistance ? 1 : 0);
    *out = r;
    return 0;
}

// Works on its own copy of the record and returns the entry count, or -1 when k is out of range or
// the store refuses. k may equal the count, which appends, as long as it stays below kSpurEntries.
int table_detail::StoreSpurObservation(int slot, int k, ObservationRecord r) {
    Context& c = Ctx();
    ObservationTable& t = Table();
    if (k < 0 || k > t.count || k >= kSpurEntries)
        return -1;
    ObservationEntry& e = t.entries[static_cast<size_t>(k)];
    // Appending needs the slot after the last entry to carry the empty marker, which
    // DeleteObservation puts back on the slot it frees.
    if (k == t.count && e.kind != kSpurEntryEmpty)
        return -1;
    if (r.setIndex == 0) {
        if (r.kind == records::kSpurBacksight)
            r.signClass = r.materialClass = 0;
    } else {
        r.targetHeight = 0;
        r.signClass = r.materialClass = 0;
        r.prismConstant = 0;
    }
    if (r.setIndex > 1)
        r.distanceFlag = 0;
    ApplyFieldRules(&r, false);
    // On face right the point number decides the kind, and this must be settled before WriteEntry
    // writes by kind. With backsight point 5, a face-right backsight record for point 7 becomes a
    // point, and a face-right point record for 5 becomes a backsight.
    if (r.setIndex == 1) {
        if (r.kind == records::kSpurBacksight && r.pointNo != t.backsightPoint)
            r.kind = records::kSpurPoint;
        else if (r.kind == records::kSpurPoint && t.hasBacksight && r.pointNo == t.backsightPoint)
            r.kind = records::kSpurBacksight;
    }
    // A refused write returns before the defaults, the station's backsight and the entry's values
    // below are changed.
    if (!WriteEntry(k, r, records::kSpurPoint, 0)) {
        ShowWriteError();
        return -1;
    }
    // The distance choice is remembered separately for backsights and points, and
    // PrepareSpurObservation offers it for the next new record.
    if (r.setIndex == 0) {
        c.settings.targetHeight = r.targetHeight;
        if (r.kind == records::kSpurBacksight)
            c.settings.sflgKousi = r.distanceFlag != 0;
        else
            c.pointDistance = r.distanceFlag != 0;
    }
    if (r.setIndex == 0 && r.kind == records::kSpurBacksight) {
        c.settings.nextKousi = r.pointNo;
        c.stations[static_cast<size_t>(slot)].backsightPoint = r.pointNo;
    }
    // The entry must hold its new kind, face and angle before ComputeDirections runs, since that
    // reads the table and not the record.
    TakeValues(e, r);
    if (r.setIndex == 0 && r.kind == records::kSpurBacksight) {
        TakeFaceLeftBacksight(r);
        BacksightCoordinates(r.pointNo);
        ComputeDirections();
    } else {
        ComputeDirections();
    }
    if (k == 1)
        c.settings.nextKikai = r.pointNo;
    if (r.setIndex == 0 && r.kind == records::kSpurPoint) {
        c.signClass = r.signClass;
        c.materialClass = r.materialClass;
        c.remark = RemarkOf(r);
    }
    SafetyCopy(&r);
    return t.count;
}

// Opens a placeholder in the table only; its record is written later by StoreSpurObservation. With
// 3 entries and k = 1, entries 1 and 2 move to 2 and 3 and the result is 4. A full table or a k
// out of range gives the unchanged count.
int InsertObservation(int k) {
    ObservationTable& t = Table();
    if (t.count >= kSpurEntries || k < 0 || k > t.count)
        return t.count;
    // Source and target overlap, so the move runs from the end; going forwards would overwrite
    // entries not yet moved.
    std::move_backward(t.entries.begin() + k, t.entries.begin() + t.count, t.entries.begin() + t.count + 1);
    t.entries[static_cast<size_t>(k)] = ObservationEntry{};
    t.entries[static_cast<size_t>(k)].kind = kSpurEntryInserted;
    return ++t.count;
}

// A k outside the table counts as done and gives true; false means that the store refused and the
// table is unchanged.
bool DeleteObservation(int k) {
    ObservationTable& t = Table();
    if (k < 0 || k >= t.count)
        return true;
    const ObservationEntry& e = SpurAt(k);
    // A placeholder has no stored record, so only the table changes. For other entries the store
    // goes first, so that a failure leaves both as they were.
    if (e.kind != kSpurEntryInserted && JDbData0del(e.node.part, e.node.node, e.node.slot, e.position) != 0) {
        ShowWriteError();
        return false;
    }
    std::move(t.entries.begin() + k + 1, t.entries.begin() + t.count, t.entries.begin() + k);
    // After the shift the old last slot still holds stale data. With 4 entries and k = 1, entries
    // 2 and 3 move to 1 and 2, and slot 3 is emptied.
    ObservationEntry& last = t.entries[static_cast<size_t>(t.count - 1)];
    last = ObservationEntry{};
    last.kind = kSpurEntryEmpty;
    --t.count;
    return true;
}

// Both faces are measured against the last face-left backsight: with that at 1.0 rad, a reading of
// 2.5 rad gets 1.5, and the backsight itself gets 0. Entries that are no readings, or have an
// index above 1, get 0.
void ComputeDirections() {
    ObservationTable& t = Table();
    // Without a face-left backsight there is no reference: every direction is 0.
    const int b = SpurBacksightOf(0);
    for (int k = 0; k < t.count; ++k) {
        ObservationEntry& e = t.entries[static_cast<size_t>(k)];
        if (b < 0 || e.setIndex > 1 || !IsReading(e.kind)) {
            e.direction = 0;
            continue;
        }
        double d = e.ha - SpurAt(b).ha;
        Calc_radnorm(&d);
        // An angle that is no number (a damaged record) gives no direction either.
        e.direction = std::isfinite(d) ? d : 0;
    }
}

// The point's own coordinates are used only when both lookups return 0. Otherwise the backsight is
// set 10 along x from the station: a station at (100, 50) gives (110, 50).
void BacksightCoordinates(int point) {
    Context& c = Ctx();
    double x = 0, y = 0, sx = 0, sy = 0;
    if (formkit::PointXY(point, &x, &y) == 0 && formkit::HasPointXY(c.currentStationPoint) == 0) {
        c.backsightX = x;
        c.backsightY = y;
        return;
    }
    formkit::PointXY(c.currentStationPoint, &sx, &sy);
    c.backsightX = sx + 10.0;
    c.backsightY = sy;
}

// A full set is the backsight and the n face-left points on two faces, 2n + 2 readings. With 3
// points and the backsight read on face left only, 8 - 4 leaves 4 in total, all 4 on face right.
SpurRemaining RemainingSpur() {
    const ObservationTable& t = Table();
    int n = 0;
    for (int k = 0; k < t.count; ++k)
        if (SpurAt(k).kind == records::kSpurPoint && SpurAt(k).setIndex == 0)
            ++n;
    int left[2] = {n + 1, n + 1};
    int total = 2 * n + 2;
    for (int k = 0; k < t.count; ++k)
        if (IsReading(SpurAt(k).kind) && SpurAt(k).setIndex <= 1) {
            --left[SpurAt(k).setIndex];
            --total;
        }
    return {total, left[1]};
}

// The first entry is passed over whatever its kind, so a table of fewer than two entries gives 0.
int CountFaceLeftPoints() {
    const ObservationTable& t = Table();
    if (t.count < 2)
        return 0;
    int n = 0;
    for (int k = 1; k < t.count; ++k)
        if (SpurAt(k).kind == records::kSpurPoint && SpurAt(k).setIndex == 0)
            ++n;
    return n;
}

// Also gives 1 when there is no face-left reading at all, as in an empty table.
int AllFaceLeftDistancesMeasured() {
    const ObservationTable& t = Table();
    for (int k = 0; k < t.count; ++k)
        if (IsReading(SpurAt(k).kind) && SpurAt(k).setIndex == 0 && SpurAt(k).distanceFlag == 0)
            return 0;
    return 1;
}

// The entry only tells that a distance exists; the value comes from the stored record. An
// unreadable record lets the search go on, and 0 stands for no distance.
double FaceLeftDistance(int point) {
    const ObservationTable& t = Table();
    for (int k = 0; k < t.count; ++k) {
        ObservationRecord r;
        if (IsReading(SpurAt(k).kind) && SpurAt(k).setIndex == 0 && SpurAt(k).point == point &&
            SpurAt(k).distanceFlag != 0 && ReadObservationRecordAt(k, &r) == 1)
            return r.sd1;
    }
    return 0;
}

// When several match, the last one wins, and it is the one ComputeDirections measures from.
int SpurBacksightOf(int face) {
    return LastEntry([face](const ObservationEntry& e) {
        return e.kind == records::kSpurBacksight && e.setIndex == face;
    });
}

// With 1 as the last index the faces alternate: face 0 looks for a face-right reading, face 1
// wraps to face left. If the wanted one is missing, the point's last face-left reading is given.
int SpurNextReadingOf(int point, int face) {
    return NextReadingIndex(point, face, 1, IsReading);
}

int SpurPointOf(int point, int face) {
    return LastEntry([point, face](const ObservationEntry& e) {
        return e.kind == records::kSpurPoint && e.point == point && e.setIndex == face;
    });
}

// Both reading kinds count, because StoreSpurObservation may turn a face-right point into a
// backsight or the reverse.
bool SpurHasFaceRight(int point) {
    const ObservationTable& t = Table();
    for (int k = 0; k < t.count; ++k)
        if (IsReading(SpurAt(k).kind) && SpurAt(k).setIndex == 1 && SpurAt(k).point == point)
            return true;
    return false;
}

} // namespace olza::setobs
