// Goals: 10,000 standard lines of 80 bytes through SendLine into a file on tmpfs within 10 ms;
// one tick of the send loop with a stub writer within 20 µs; a plane observation work record of
// 100 stations x 24 sights collected and written to a file within 30 ms, one step call (one
// sight section) within 50 µs; the same work record with foresights of 4 classes in the APA
// format within 30 ms.

#include "programs/planesend/send_loop.h"
#include "programs/planesend/send_settings.h"
#include "programs/planesend/send_transport.h"
#include "programs/planesend/send_writers.h"

#include "common/records/plane_records.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace olza::planesend;

// TMPDIR has to be set before the TempDevice is made, or the files would not land on tmpfs. The
// caller must hold the returned device for as long as it sends.
std::unique_ptr<olza::testkit::TempDevice> Device() {
    if (std::filesystem::is_directory("/dev/shm"))
        setenv("TMPDIR", "/dev/shm", 1);
    auto device = std::make_unique<olza::testkit::TempDevice>();
    JKJknInit();
    SetProgramContext(33, u"平面データ送信");
    LoadSendSettings();
    SetSendDevice(1);
    SetSendFormat(0);
    SetSendFileName(u"\\data.35");
    return device;
}

// The timed part includes opening and closing the file, not only the lines.
void BM_FileLines10000(benchmark::State& state) {
    auto device = Device();
    const std::string line(80, 'x');
    for (auto _ : state) {
        if (OpenSendDevice() != 0) {
            state.SkipWithError("the file does not open");
            return;
        }
        for (int i = 0; i < 10000; ++i)
            if (SendLine(line.c_str()) != 0) {
                state.SkipWithError("a line failed");
                return;
            }
        SendEndOfData();
        CloseSendDevice();
    }
    olza::bench::read_ratio(state, olza::device_root());
    // Each line takes 80 characters and 2 bytes of line end, and the end of data adds 6: 10000 *
    // 82 + 6 = 820,006 bytes. The check holds for a single pass, so it relies on each open
    // starting the file anew.
    if (std::filesystem::file_size(device->root() / "data.35") != 10000 * 82 + 6)
        state.SkipWithError("the file is not whole");
}
BENCHMARK(BM_FileLines10000)->Unit(benchmark::kMillisecond);

// The smallest host the loop can run with: one ticked item and no progress window.
struct OneItem : SendLoopHost {
    int ItemCount() const override { return 1; }
    bool ItemTicked(int) const override { return true; }
    std::u16string ItemText(int) const override { return u"    1"; }
    HWND ProgressWindow() const override { return nullptr; }
    void TransferStarted() override {}
    void ShowRecordPart(int) override {}
};

int stub_start(HWND, int) {
    return 0;
}
// Asks for another step each time, so the loop stays in the writer and its own cost per tick is
// measured.
int stub_step() {
    return -1;
}

void BM_LoopTick(benchmark::State& state) {
    auto device = Device();
    std::array<SendWriter, 26> table;
    // Every entry gets the stub, so it does not matter which writer the loop picks.
    table.fill({stub_start, stub_step});
    SetSendWriters(table.data());
    OneItem host;
    SendLoop loop(host);
    // Brings the loop to step 4, where it calls the writer, outside the timed part. It also stops
    // if the loop ends early, which the check after the timing reports.
    while (loop.step() != 4 && loop.Step() == LoopState::more) {
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(loop.Step());
    olza::bench::read_ratio(state, olza::device_root());
    if (loop.step() != 4)
        state.SkipWithError("the loop left the writer");
    AbortTransfer();
    // The table is a local array, so the pointer to it must be withdrawn before the function
    // returns.
    SetSendWriters(nullptr);
}
BENCHMARK(BM_LoopTick)->Unit(benchmark::kMicrosecond);

// Work record 1: 100 stations, each with 12 sightings on face 0 and 12 on face 1; the foresights
// of `classes` point classes in turn.
bool MakePlaneWorkRecord(int classes) {
    namespace rec = olza::records::plane;
    if (JDbInit() != 0 || JDbPart0add(0, 1, u"BENCH", rec::kProgram, u"", 1) != 0)
        return false;
    JDbNodeLoc root{};
    if (JDbNode0serch(0, &root, 2, 1, u"") != 0)
        return false;
    int at = -1;
    // No route record is stored, so this work record can be sent by station only.
    rec::ConditionsRecord conditions;
    for (auto& counts : conditions.types)
        counts = {2, 1, 2};
    if (JDbData0add(root.part, root.node, root.slot, &at, rec::kRecordSize, &conditions) != 0)
        return false;
    for (int s = 0; s < 100; ++s) {
        JDbNodeLoc station{}, set{};
        rec::StationRecord st;
        st.stationPoint = 1000 + s;
        st.pressure = 1013;
        if (JDbNode0add(root.part, root.node, root.slot, &station) != 0 ||
            JDbData0add(station.part, station.node, station.slot, &at, rec::kRecordSize, &st) != 0 ||
            JDbNode0add(station.part, station.node, station.slot, &set) != 0)
            return false;
        // Sightings 0 to 11 are face 0 and 12 to 23 face 1; numbers 0 and 12 are the backsights.
        for (int i = 0; i < 24; ++i) {
            rec::ObservationRecord r;
            r.kind = i % 12 == 0 ? rec::kKindBacksight : rec::kKindTarget;
            r.faceStep = static_cast<uint8_t>(i / 12);
            // With 4 classes, sighting 5 gets class 1 and sighting 8 class 0. The 11 foresights of
            // a face split into 2, 3, 3 and 3 for classes 0 to 3.
            r.pointType = static_cast<uint8_t>(i % 12 % classes);
            // The backsight is the previous station's number, 1000 for station 1001. Foresights
            // are 5001 to 5011 and repeat on the second face, so both faces see the same points.
            r.pointNo = i % 12 == 0 ? 999 + s : 5000 + i % 12;
            r.ha = 12.3456;
            r.va = 90.0102;
            r.sd1 = r.sd2 = 123.456;
            r.serial = i + 1;
            if (JDbData0add(set.part, set.node, set.slot, &at, rec::kRecordSize, &r) != 0)
                return false;
        }
    }
    return true;
}

// Builds the work record once and sends it whole in each pass. The format set here and the writer
// handed in have to match.
void SendPlaneWorkRecord(benchmark::State& state, int format, int classes, const SendWriter& writer) {
    auto device = Device();
    // Mode 0 walks the stations in index order; the route walk would fail at the start.
    SetStationSendMode(0);
    SetSendFormat(format);
    if (!MakePlaneWorkRecord(classes)) {
        state.SkipWithError("the work record was not stored");
        return;
    }
    int64_t steps = 0;
    for (auto _ : state) {
        if (OpenSendDevice() != 0 || writer.start(nullptr, 1) != 0) {
            state.SkipWithError("the work record does not send");
            return;
        }
        int rc = -1;
        // A step returns -1 while more is to come, so the loop ends with 0 on success or with an
        // error code.
        while (rc == -1) {
            rc = writer.step();
            ++steps;
        }
        SendEndOfData();
        CloseSendDevice();
        // Tested after closing, so that a failed pass does not leave the device open.
        if (rc != 0) {
            state.SkipWithError("a step failed");
            return;
        }
    }
    olza::bench::read_ratio(state, olza::device_root());
    // The mean time of one step call.
    state.counters["step"] = benchmark::Counter(static_cast<double>(steps),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PlaneWorkRecord(benchmark::State& state) {
    SendPlaneWorkRecord(state, 0, 1, WriterFor(0, 0));
}
BENCHMARK(BM_PlaneWorkRecord)->Unit(benchmark::kMillisecond);

void BM_PlaneWorkRecordApa(benchmark::State& state) {
    // With 4 classes the backsight is repeated in each class's block, so a station can give 2 * 4
    // + 22 = 30 F lines from its 24 sightings.
    SendPlaneWorkRecord(state, 1, 4, WriterFor(0, 1));
}
BENCHMARK(BM_PlaneWorkRecordApa)->Unit(benchmark::kMillisecond);

} // namespace
