// The standard writer of the set-up kinds (coordinate collector, face measurement, coordinate
// check, fixed-point measurement, stakeout results and stakeout coordinate observation): one set-up, a
// synthetic backsight, then every measured point, a new station section after each 450 points.

#include "programs/planesend/send_writers.h"
#include "programs/planesend/std_format.h"
#include "programs/planesend/std_instrument.h"
#include "programs/planesend/std_traverse.h"

#include "common/records/check_records.h"
#include "common/records/face_records.h"
#include "common/records/grab_records.h"
#include "common/records/stake_records.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"

#include <array>
#include <cstring>

namespace olza::planesend {

namespace {

namespace rec = records;

// A station section holds the backsight (number 0) and at most 450 points.
constexpr int kSightLimit = 451;

struct SetupValues {
    int station = 0, backsight = 0;
    double instrumentHeight = 0;
    const uint8_t* times = nullptr; // date, start and end time, three bytes each
};

struct SightValues {
    int pointNo = 0, prism = 0;
    double ha = 0, va = 0, distance = 0, targetHeight = 0;
};

template <typename T>
T as(const uint8_t* bytes) {
    T record;
    std::memcpy(static_cast<void*>(&record), bytes, sizeof record);
    return record;
}

// Where one program keeps what the writer reads.
struct SetupKind {
    int program;
    int setupSize;
    int blockSize;
    bool secondNode;
    SetupValues (*setup)(const uint8_t* block);
    bool (*measured)(const uint8_t* block);
    SightValues (*sight)(const uint8_t* block);
};

SetupValues grab_setup(const uint8_t* b) {
    const auto r = as<rec::GrabHeader>(b);
    return {r.stationNo, r.backsightNo, r.instrumentHeight, b + offsetof(rec::GrabHeader, startYear)};
}
bool grab_measured(const uint8_t* b) {
    return as<rec::GrabObservation>(b).kind == rec::kGrabKindStored;
}
SightValues grab_sight(const uint8_t* b) {
    const auto r = as<rec::GrabObservation>(b);
    return {r.pointNo, r.prismConstant, r.horizontalAngle, r.verticalAngle, r.slopeDistance, r.targetHeight};
}

SetupValues face_setup(const uint8_t* b) {
    const auto r = as<rec::FaceSetupRecord>(b);
    return {r.stationNo, r.backsightNo, r.instrumentHeight, b + offsetof(rec::FaceSetupRecord, startYear)};
}
bool face_measured(const uint8_t* b) {
    return as<rec::FacePointRecord>(b).status == rec::kFacePointMeasured;
}
SightValues face_sight(const uint8_t* b) {
    const auto r = as<rec::FacePointRecord>(b);
    // A face point keeps no target height.
    return {r.pointNo, r.prismConstant, r.horizontalAngle, r.verticalAngle, r.slopeDistance, 0.0};
}

SetupValues check_setup(const uint8_t* b) {
    const auto r = as<rec::CheckSetupRecord>(b);
    return {r.stationNo, r.backsightNo, r.instrumentHeight, b + offsetof(rec::CheckSetupRecord, setupYear)};
}
bool check_measured(const uint8_t* b) {
    return as<rec::CheckPointRecord>(b).state == rec::kCheckMeasured;
}
SightValues check_sight(const uint8_t* b) {
    const auto r = as<rec::CheckPointRecord>(b);
    return {r.pointNo, r.targetConstant, r.horizontalAngle, r.verticalAngle, r.slopeDistance, r.targetHeight};
}

SetupValues stake_setup(const uint8_t* b) {
    const auto r = as<rec::StakeSetupRecord>(b);
    // "None" of a 2D stakeout is written as 0.
    const double height = r.instrumentHeight == rec::kStakeNoValue ? 0.0 : r.instrumentHeight;
    return {r.instrumentPoint, r.backsightPoint, height, b + offsetof(rec::StakeSetupRecord, created)};
}
bool stake_done(const uint8_t* b) {
    return as<rec::StakeRecord>(b).done != 0;
}
bool every_block(const uint8_t*) {
    return true;
}
SightValues stake_sight(const uint8_t* b) {
    const auto r = as<rec::StakeRecord>(b);
    return {r.pointNo, r.reflectorMm, r.horizontal, r.vertical, r.slope, r.targetHeight};
}

constexpr SetupKind kGrab{rec::kGrabProgram, rec::kGrabBlockSize, rec::kGrabBlockSize, false,
                          grab_setup,        grab_measured,       grab_sight};
constexpr SetupKind kFace{rec::kFaceProgram,
                          sizeof(rec::FaceSetupRecord),
                          sizeof(rec::FacePointRecord),
                          false,
                          face_setup,
                          face_measured,
                          face_sight};
static_assert(sizeof(rec::FaceSetupRecord) <= 48 && sizeof(rec::FacePointRecord) <= 72,
              "the writer's set-up and block buffers");
constexpr SetupKind kCheckSurface{
    rec::kCheckProgramSurface, 32, 72, false, check_setup, check_measured, check_sight};
constexpr SetupKind kCheckPrism{rec::kCheckProgramPrism, 32,         72, false, check_setup,
                                check_measured,          check_sight};
constexpr SetupKind kStakeResults{rec::kStakeProgram, 40, 72, false, stake_setup, stake_done, stake_sight};
constexpr SetupKind kStakeObservations{rec::kStakeProgram, 40,          72,         true,
                                       stake_setup,        every_block, stake_sight};

enum SetupStep { kHead, kRoute, kStation, kPoints, kSectionEnd, kPartEnd };

struct SetupWriter {
    const SetupKind* kind = &kGrab;
    int step = kHead;
    int workRecord = 0;
    HWND dialog = nullptr;
    std::array<uint8_t, 48> setup{};
    JDbNodeLoc node{};
    int dataIndex = -1;
    int sightNumber = 0;
};

SetupWriter g_w;

int sight_section(int number, const SightValues& s) {
    return SendLines({Format("/SHIJYUN,%d", number), Format("1,0,%4d,", s.prism),
                      FormatPointLine(false, s.pointNo),
                      Format("%8.4f,%8.4f,%8.3f,%8.3f,%8.3f,%8.3f,%6.3f", s.ha, s.va, s.distance, 0.0, 0.0,
                             0.0, s.targetHeight),
                      "9,    ,0"});
}

// The station section of the set-up and the synthetic backsight as sight 0.
int station_section() {
    const SetupValues setup = g_w.kind->setup(g_w.setup.data());
    ShowWriterStation(g_w.dialog, setup.station);
    StationValues v = InstrumentStationValues();
    v.instrumentHeight = setup.instrumentHeight;
    for (int i = 0; i < 3; ++i) {
        v.date[i] = setup.times[i];
        v.start[i] = setup.times[3 + i];
        v.end[i] = setup.times[6 + i];
    }
    if (const int rc = SendStationSection(v, setup.station, setup.backsight, 0); rc != 0)
        return rc;
    SightValues backsight;
    backsight.pointNo = setup.backsight;
    backsight.va = TSLINKGetCnfMode(10) == 0 ? 90.0 : 0.0; // zenith or horizon zero
    return sight_section(0, backsight);
}

// The next measured point; a block that is not one is passed over in a call of its own.
int point_step() {
    std::array<uint8_t, 72> block{};
    int pos = g_w.dataIndex;
    const JDbNodeLoc& n = g_w.node;
    if (pos < 0 || JDbData0get(n.part, n.node, n.slot, &pos, g_w.kind->blockSize, block.data()) != 0) {
        if (const int rc = WriterLine("/END"); rc != 0)
            return rc;
        g_w.step = kPartEnd;
        return -1;
    }
    if (!g_w.kind->measured(block.data())) {
        g_w.dataIndex = pos;
        return -1;
    }
    const SightValues s = g_w.kind->sight(block.data());
    ShowWriterPoint(g_w.dialog, s.pointNo);
    if (const int rc = sight_section(g_w.sightNumber, s); rc != 0)
        return rc;
    g_w.dataIndex = pos;
    if (++g_w.sightNumber < kSightLimit)
        return -1;
    g_w.step = kSectionEnd;
    if (const int rc = WriterLine("/END"); rc != 0)
        return rc;
    g_w.step = kStation;
    return -1;
}

int start(const SetupKind& kind, HWND dialog, int workRecord) {
    g_w = SetupWriter{};
    g_w.kind = &kind;
    g_w.workRecord = workRecord;
    g_w.dialog = dialog;
    JDbNodeLoc root{};
    int pos = -1;
    if (!OpenWorkRecord(workRecord, kind.program, &root) ||
        JDbData0top(root.part, root.node, root.slot, &pos) != 0 ||
        JDbData0get(root.part, root.node, root.slot, &pos, kind.setupSize, g_w.setup.data()) != 0 ||
        JDbNode0top(root.part, root.node, root.slot, &g_w.node) != 0 ||
        (kind.secondNode && JDbNode0next(&g_w.node) != 0) ||
        JDbData0top(g_w.node.part, g_w.node.node, g_w.node.slot, &g_w.dataIndex) != 0)
        return -1;
    return 0;
}

int step() {
    int rc = 0;
    switch (g_w.step) {
    case kHead:
        if ((rc = SendLines({"/HEAD,TUIKAI,3.3", ToleranceLine(0, 0.5, 0.5, 0.5),
                             ToleranceLine(1, 0.5, 0.5, 0.5), ToleranceLine(2, 0.5, 0.5, 0.5)})) == 0)
            g_w.step = kRoute;
        return rc != 0 ? rc : -1;
    case kRoute:
        if ((rc = WriteEmptyRouteSection(g_w.workRecord)) == 0)
            g_w.step = kStation;
        return rc != 0 ? rc : -1;
    case kStation:
        if ((rc = station_section()) == 0) {
            g_w.sightNumber = 1;
            g_w.step = kPoints;
        }
        return rc != 0 ? rc : -1;
    case kPoints:
        return point_step();
    case kSectionEnd:
        if ((rc = WriterLine("/END")) == 0)
            g_w.step = kStation;
        return rc != 0 ? rc : -1;
    default:
        return WriterLine("/EOP");
    }
}

} // namespace

int StdGrabStart(HWND dialog, int workRecord) {
    return start(kGrab, dialog, workRecord);
}

int StdGrabStep() {
    return step();
}

int StdFaceStart(HWND dialog, int workRecord) {
    return start(kFace, dialog, workRecord);
}

int StdFaceStep() {
    return step();
}

int StdCheckStartA(HWND dialog, int workRecord) {
    return start(kCheckSurface, dialog, workRecord);
}

int StdCheckStartB(HWND dialog, int workRecord) {
    return start(kCheckPrism, dialog, workRecord);
}

int StdCheckStep() {
    return step();
}

int StdStakeStart(HWND dialog, int workRecord, int variant) {
    return start(variant == 0 ? kStakeResults : kStakeObservations, dialog, workRecord);
}

int StdStakeStep(int) {
    return step();
}

} // namespace olza::planesend
