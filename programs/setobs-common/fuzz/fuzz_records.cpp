// libFuzzer harness for the records these programs read back from a work record: the input is a
// program byte and then 104-byte records as the store hands them out. The first ones fill the
// station table as the loader would (station point, first-set-pair backsight and foresight);
// every record is then reduced and checked as an observation, classified, stepped as a point
// name and put through the field rules, and the route is checked. Nothing may crash, and the
// results must keep their bounds.

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/field_rules.h"
#include "programs/setobs-common/reductions.h"
#include "programs/setobs-common/route_check.h"
#include "programs/setobs-common/route_conditions.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

using namespace olza::setobs;

// The dialog library's box, which the harness never shows (the context's boxes go to a handler).
extern "C" __attribute__((visibility("default"))) int TMessageBox(HWND, const WCHAR*, const WCHAR*, UINT) {
    return 1;
}

namespace {

constexpr size_t kRecord = 104;
constexpr size_t kMaxRecords = 120;

void Exercise(const ObservationRecord& raw) {
    ObservationRecord r = raw;
    double h = 0, v = 0, x = 0, y = 0, z = 0, a = 0, b = 0, c = 0;
    ReduceObservation(r, &h, &v);
    PointCoordinates(0, 0, 10, 0, r, &x, &y);
    if (!Ctx().control()) {
        PointCoordinates(r, &x, &y, &z);
        CheckPointDistance(r, &a);
        DistanceOrderOk(r);
    }
    BacksightDistanceCheck(r, &a, &b, &c);
    IsFaceLeftIn(r.setIndex, r.va);
    HorizontalFromSlopeIn(r.pointType, r.targetHeight, r.sd2, r.va, r.sd1);
    WrapNear(r.ha, &c);
    SelectAccuracyClass(r.signClass);
    ConditionsFor(RouteConditionsRecord{}, r.setIndex, r.pointType);
    ApplyFieldRules(&r, Ctx().control());
    if (r.distanceFlag != 0 && r.sd1 <= 0 && r.sd2 <= 0)
        __builtin_trap();
    char16_t remark[14] = {};
    std::memcpy(remark, raw.remark, sizeof remark);
    remark[13] = 0;
    std::u16string name(remark), prefix, number;
    SplitTrailingNumber(name, &prefix, &number);
    int pointNo = raw.pointNo;
    const int step = static_cast<int8_t>(raw.materialClass);
    if (StepPointName(step, &pointNo, &name) == 0 && (pointNo < 1 || pointNo > 99999))
        __builtin_trap();
    if (name.size() > 16)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    static const bool ready = [] {
        SetBoxHandler([](const char16_t*, const char16_t*, unsigned) { return 1; });
        return true;
    }();
    (void)ready;
    Context& c = Ctx();
    c = Context{};
    c.programNo = 350 + data[0] % 3;
    c.settings.verticalZeroMode = data[0] / 3 % 3;
    size_t count = 0;
    for (size_t at = 1; at + kRecord <= size && count < kMaxRecords; at += kRecord, ++count) {
        ObservationRecord r;
        std::memcpy(static_cast<void*>(&r), data + at, kRecord);
        if (count == 0) {
            std::memcpy(static_cast<void*>(&c.definition), data + at, kRecord);
            c.hasDefinition = r.kind == olza::records::kCtrlDefinition;
        } else if (c.stationCount < kMaxStations) {
            StationSlot& s = c.stations[static_cast<size_t>(c.stationCount++)];
            s.kind = olza::records::kCtrlStation;
            s.stationPoint = r.pointNo;
            s.backsightPoint = r.sequence;
            s.foresightPoint = r.prismConstant;
        }
        c.memos.scale = r.targetHeight;
        c.memos.elevation = r.sd2;
        c.backsightReading = r.ha;
        c.hasFaceLeftBacksight = (r.kind & 1) != 0;
        c.faceLeftBacksight = r;
        Exercise(r);
    }
    if (c.control())
        CheckRoute(c);
    return 0;
}
