// libFuzzer harness for the observation tables over a station read back from a work record: the
// input is a program byte, a byte saying after how many writes the store fails, a byte of
// conditions, then 104-byte records. The first records are the station's stored readings (in one
// or two child nodes), loaded as the observation screen loads them; the rest drive preparing,
// storing, re-observing, renumbering, inserting and deleting readings. Nothing may crash, the
// table must stay within its size and agree with the store, and the lookups keep their bounds.

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/fuzz/store_stub.h"
#include "programs/setobs-common/observation_table.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numbers>

using namespace olza::setobs;

// The dialog library's box, which the harness never shows (the context's boxes go to a handler).
extern "C" __attribute__((visibility("default"))) int TMessageBox(HWND, const WCHAR*, const WCHAR*, UINT) {
    return 1;
}

namespace {

constexpr size_t kRecord = 104;

void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

void CheckIndex(int k) {
    Check(k >= -1 && k < Table().count);
}

// Every entry holding a stored kind reads back from the store.
void CheckTable() {
    const ObservationTable& t = Table();
    Check(t.count >= 0 && t.count <= t.capacity());
    for (int k = 0; k < t.count; ++k) {
        ObservationRecord r;
        if (IsStoredKind(t.entries[static_cast<size_t>(k)].kind))
            Check(ReadObservationRecordAt(k, &r) == 1);
    }
}

void Control(const ObservationRecord& in, int step) {
    const int count = Table().count;
    const int k =
        count == 0 ? 0
                   : static_cast<int>(static_cast<unsigned>(in.sequence) % static_cast<unsigned>(count + 1));
    ObservationRecord r;
    const int prepared = PrepareObservation(k, &r);
    Check(prepared >= 0 && prepared <= 2);
    if (prepared != 2) {
        r.pointNo = in.pointNo;
        r.ha = in.ha;
        r.va = in.va;
        r.sd1 = in.sd1;
        r.sd2 = in.sd2;
        r.distanceFlag = in.distanceFlag;
        const int stored = StoreObservation(0, k, r);
        Check(stored == -1 || stored == Table().count);
    }
    int set = -1, kind = -1;
    if (FirstMissingStep(&set, &kind) == 0)
        Check(set >= 0 && set <= 3 && (kind == 3 || kind == 4));
    if (step % 5 == 4)
        MarkReobservation(in.setIndex & 2);
    if (step % 7 == 6)
        FinishReobservation();
    if (step % 11 == 10)
        RenumberObservations((in.kind & 1) != 0, in.pointNo);
    int rs = 0, rp = 0, rf = 0, rk = 0;
    if (NextReobservation(&rs, &rp, &rf, &rk) == 1)
        Check(rs >= 0 && rs <= 3 && (rk == 3 || rk == 4));
    const CtrlRemaining left = RemainingCtrl();
    Check(left.total <= 8 && left.set1L <= 2 && left.set2L <= 2 && left.set2r <= 2);
    CheckIndex(CtrlBacksightOf(in.setIndex % 4));
    CheckIndex(CtrlNextReadingOf(in.pointNo, in.setIndex % 4));
    CheckIndex(CtrlForesightOf(in.pointNo, in.setIndex % 4));
    AllFirstSetDistancesMeasured();
    FirstSetDistance(in.pointNo);
}

void Projection(const ObservationRecord& in, int step) {
    const int count = Table().count;
    const int k =
        count == 0 ? 0
                   : static_cast<int>(static_cast<unsigned>(in.sequence) % static_cast<unsigned>(count + 1));
    if (step % 6 == 5) {
        InsertObservation(k);
    } else if (step % 9 == 8) {
        DeleteObservation(k < Table().count ? k : 0);
    } else {
        ObservationRecord r;
        int kind = 1 + (in.kind & 1);
        Check(PrepareSpurObservation(k, &r, &kind) <= 1);
        r.setIndex = in.setIndex;
        r.pointNo = in.pointNo;
        r.ha = in.ha;
        r.va = in.va;
        r.sd1 = in.sd1;
        r.distanceFlag = in.distanceFlag;
        const int stored = StoreObservation(0, k, r);
        Check(stored == -1 || stored == Table().count);
    }
    RemainingSpur();
    Check(CountFaceLeftPoints() <= Table().count);
    for (int i = 0; i < Table().count; ++i) {
        const double d = Table().entries[static_cast<size_t>(i)].direction;
        Check(d >= 0 && d < 2 * std::numbers::pi);
    }
    CheckIndex(SpurBacksightOf(in.setIndex % 2));
    CheckIndex(SpurNextReadingOf(in.pointNo, in.setIndex % 2));
    CheckIndex(SpurPointOf(in.pointNo, in.setIndex % 2));
    AllFaceLeftDistancesMeasured();
    FaceLeftDistance(in.pointNo);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    static const bool ready = [] {
        SetBoxHandler([](const char16_t*, const char16_t*, unsigned) { return 1; });
        return true;
    }();
    (void)ready;
    store_stub::Reset(data[1] >= 200 ? -1 : data[1]);
    Context& c = Ctx();
    c = Context{};
    c.programNo = data[0] % 2 == 0 ? 350 : 351;
    c.conditions.sets = static_cast<uint8_t>(1 + data[2] % 2);
    c.definition.reverse = data[2] / 2 % 2;
    const int station = store_stub::AddNode(0);
    const int first = store_stub::AddNode(station);
    const int second = c.control() && data[2] / 4 % 2 != 0 ? store_stub::AddNode(station) : first;
    c.stations[0].kind = c.stationKind();
    c.stations[0].node = {1, station, 0};
    c.stationCount = 1;
    c.currentStation = 0;
    const size_t records = (size - 3) / kRecord;
    const size_t stored = records / 2;
    for (size_t i = 0; i < stored; ++i)
        store_stub::AddRecord(i < stored / 2 ? first : second, data + 3 + i * kRecord);
    LoadStationObservations(0);
    CheckTable();
    for (size_t i = stored; i < records && i < stored + 40; ++i) {
        ObservationRecord r;
        std::memcpy(static_cast<void*>(&r), data + 3 + i * kRecord, kRecord);
        if (c.control())
            Control(r, static_cast<int>(i));
        else
            Projection(r, static_cast<int>(i));
        CheckTable();
    }
    // Loaded again, the table is what the store now holds.
    LoadStationObservations(0);
    CheckTable();
    return 0;
}
