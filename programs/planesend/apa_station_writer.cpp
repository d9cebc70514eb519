// The APA writers of the single-station kinds: one station block per work record. The set-up
// kinds write their head, a synthetic backsight and every observation that counts; the
// fixed-point kinds write the backsight and the points on face left and, with two faces, back
// again on face right ending with the backsight.

#include "programs/planesend/apa_format.h"
#include "programs/planesend/fix_work_record.h"
#include "programs/planesend/send_writers.h"
#include "programs/planesend/setup_kinds.h"
#include "programs/planesend/std_instrument.h"
#include "programs/planesend/std_traverse.h"

#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"

#include <array>
#include <string>

namespace olza::planesend {

namespace {

namespace rec = records;
using namespace setup_kinds;

// The C line of the kinds that keep no weather: the common settings and the instrument's.
std::string instrument_c_line() {
    // Read anew for each head, so the line carries the values at the time of sending, not those of
    // the observation.
    const StationValues v = InstrumentStationValues();
    return ApaCLine(false, v.weather, v.wind, v.temperature, v.pressure, v.ppm);
}

// The order of the blocks in the output; a state is left only after its lines were written.
enum SetupState { kSetupHead, kSetupBacksight, kSetupPoints };

// Everything a run must remember between two calls of setup_step, since each call does one small
// piece and returns.
struct ApaSetupWriter {
    const SetupKind* kind = &kGrab;
    int state = kSetupHead;
    HWND dialog = nullptr;
    int workRecord = 0;
    std::array<uint8_t, kMaxSetupSize> setup{};
    JDbNodeLoc node{};
    int firstIndex = -1;
    int dataIndex = -1;
    int counter = 0;
    SendTexts texts{};
};

// One instance serves the grab, face, check and stake writers, so only one of these runs can be
// under way at a time.
ApaSetupWriter g_s;

// The read moves the position on to the next block, which is what lets the callers loop without
// counting. A negative position ends the chain before the store is asked.
bool read_observation(int* pos, uint8_t* block) {
    const JDbNodeLoc& n = g_s.node;
    return *pos >= 0 && JDbData0get(n.part, n.node, n.slot, pos, g_s.kind->blockSize, block) == 0;
}

int setup_head() {
    // The head carries the number of directions but goes out before them, so the blocks are walked
    // once just to count. The test is the same as in setup_point, which keeps the count and the
    // lines in step.
    int count = 0;
    std::array<uint8_t, kMaxBlockSize> block{};
    for (int pos = g_s.firstIndex; read_observation(&pos, block.data());)
        if (g_s.kind->measured(block.data()))
            ++count;
    g_s.dataIndex = g_s.firstIndex;
    const SetupValues setup = g_s.kind->setup(g_s.setup.data());
    ShowWriterStation(g_s.dialog, setup.station);
    ApaStationFields d;
    d.station = setup.station;
    d.instrumentHeight = setup.instrumentHeight;
    d.code = "9911";
    // One more for the backsight: 5 measured blocks give 6 directions.
    d.directions = count + 1;
    d.start[0] = setup.times[3], d.start[1] = setup.times[4];
    d.end[0] = setup.times[6], d.end[1] = setup.times[7];
    return SendLines({ApaBLine(g_s.texts, setup.times[0], setup.times[1], setup.times[2]),
                      instrument_c_line(), ApaDLine(d), kApaHeadEnd});
}

// One F line from one face of a sight. The target number comes from the shared counter, so both
// faces of a point get the same one.
std::string setup_line(const SightValues& s, const char* face) {
    ApaSightFields f;
    f.point = ApaPointName(s.pointNo);
    f.targetHeight = g_s.kind->targetHeight ? ApaNumber("%6.3f", s.targetHeight) : "";
    f.face = face;
    f.target = g_s.counter;
    f.horizontal = ApaNumber("%8.4f", s.ha);
    f.vertical = ApaNumber("%8.4f", s.va);
    f.distance1 = ApaDistance("%8.3f", s.distance);
    // The reflector constant follows the distance: without one, both fields stay empty.
    f.reflector = ApaReflector(s.prism, s.distance > 0);
    return ApaFLine(f);
}

int setup_backsight() {
    // No backsight reading is used here; only the point number and a level vertical angle are set,
    // and the rest keeps its defaults.
    SightValues b;
    b.pointNo = g_s.kind->setup(g_s.setup.data()).backsight;
    b.va = TSLINKGetCnfMode(10) == 0 ? 90.0 : 0.0; // zenith or horizon zero
    ShowWriterPoint(g_s.dialog, b.pointNo);
    g_s.counter = 1;
    return WriterLine(setup_line(b, "r9").c_str());
}

// One observation block a call; one that does not count is passed over in a call of its own.
int setup_point() {
    std::array<uint8_t, kMaxBlockSize> block{};
    // A local copy is advanced, and the shared index follows only once the block is dealt with.
    // After a failed write it still points at the same block.
    int pos = g_s.dataIndex;
    if (!read_observation(&pos, block.data()))
        return 0;
    if (g_s.kind->measured(block.data())) {
        const SightValues s = g_s.kind->sight(block.data());
        ShowWriterPoint(g_s.dialog, s.pointNo);
        SightValues second;
        // The pointer is tested first because a kind without a second face has no such function.
        const bool twoFaces = g_s.kind->secondFace != nullptr && g_s.kind->secondFace(block.data(), &second);
        const int rc = twoFaces ? SendLines({setup_line(s, "r1"), setup_line(second, "l1")})
                                : WriterLine(setup_line(s, "r9").c_str());
        if (rc != 0)
            return rc;
        ++g_s.counter;
    }
    g_s.dataIndex = pos;
    return -1;
}

// Prepares a run and returns 0, or -1 when the work record cannot be opened. Only the address of
// the kind is kept, so it must outlive the run.
int setup_start(const SetupKind& kind, HWND dialog, int workRecord) {
    // Clears the state, counter and texts left by an earlier run.
    g_s = ApaSetupWriter{};
    g_s.kind = &kind;
    g_s.dialog = dialog;
    g_s.workRecord = workRecord;
    if (!OpenSetupWorkRecord(kind, workRecord, g_s.setup.data(), &g_s.node, &g_s.firstIndex))
        return -1;
    g_s.dataIndex = g_s.firstIndex;
    LoadApaTexts(&g_s.texts);
    return 0;
}

// Does one piece of the output per call. 0 means finished, -1 means call again, and other values
// are passed on from the writing.
int setup_step() {
    int rc = 0;
    switch (g_s.state) {
    case kSetupHead:
        if ((rc = setup_head()) == 0)
            g_s.state = kSetupBacksight;
        break;
    case kSetupBacksight:
        if ((rc = setup_backsight()) == 0) {
            g_s.counter = 2;
            g_s.state = kSetupPoints;
        }
        break;
    default:
        return setup_point();
    }
    // A head or backsight that went out returns 0, which would read as finished, so it becomes -1.
    return rc != 0 ? rc : -1;
}

enum FixState { kFixHead, kFixBacksight, kFixLeft, kFixRight, kFixBacksightRight };

// The loaded work record is the base part; the members here track how far the output has come.
struct ApaFixWriter : FixWorkRecord {
    int state = kFixHead;
    HWND dialog = nullptr;
    int position = 0;
    int counter = 0;
    SendTexts texts{};
};

ApaFixWriter g_f;

int fix_head() {
    const rec::FixStationRecord& st = g_f.station;
    ShowWriterStation(g_f.dialog, st.stationPoint);
    ApaStationFields d;
    d.station = st.stationPoint;
    d.instrumentHeight = st.instrumentHeight;
    d.fixedPoint = true;
    d.code = FixObservationCode(g_f.conditions.faceCount, g_f.conditions.distanceCount);
    d.directions = g_f.count + 1;
    d.start[0] = g_f.backsight.face[0].hour, d.start[1] = g_f.backsight.face[0].minute;
    // The time is packed as hhmmss: 143025 gives hour 14 and, from 3025 / 100, minute 30.
    d.end[0] = g_f.latest / 10000, d.end[1] = g_f.latest % 10000 / 100;
    // The year is cut to its last three digits, so 2024 becomes 24 and fits the two-digit date.
    return SendLines({ApaBLine(g_f.texts, st.year % 1000, st.month, st.day), instrument_c_line(), ApaDLine(d),
                      kApaHeadEnd});
}

int fix_sight(const rec::FixPointRecord& r, int face) {
    ShowWriterPoint(g_f.dialog, r.pointNo);
    const rec::FixFaceBlock& b = r.face[face];
    ApaSightFields f;
    f.point = ApaPointName(r.pointNo);
    // The target height goes out with the first face only; the second face's line leaves the field
    // empty.
    f.targetHeight = face == 0 ? ApaNumber("%7.4f", r.targetHeight) : "";
    f.face = g_f.conditions.faceCount == 1 ? "r9" : face == 0 ? "r1" : "l1";
    f.target = g_f.counter;
    f.horizontal = ApaNumber("%9.5f", b.horizontal);
    f.vertical = ApaNumber("%9.5f", b.vertical);
    f.distance1 = ApaDistance("%9.4f", b.slope1);
    f.distance2 = ApaDistance("%9.4f", b.slope2);
    f.reflector = ApaReflector(r.reflectorMm, b.slope1 > 0);
    return WriterLine(ApaFLine(f).c_str());
}

// The point at the position on the face; one that can no longer be read is passed over, its
// number used all the same so that the others keep theirs.
int fix_point(int face) {
    rec::FixPointRecord r;
    return ReadFixPoint(g_f, g_f.position, &r) ? fix_sight(r, face) : 0;
}

// Uses the same return values as setup_step. With 3 points and two faces the targets run 1, 2, 3,
// 4, then 4, 3, 2, 1, so each point has one number on both faces.
int fix_step() {
    int rc = 0;
    switch (g_f.state) {
    case kFixHead:
        if ((rc = fix_head()) == 0)
            g_f.state = kFixBacksight;
        break;
    case kFixBacksight:
        // Set on each entry, so a repeated call after a failed write still numbers the backsight
        // 1.
        g_f.counter = 1;
        if ((rc = fix_sight(g_f.backsight, 0)) == 0) {
            g_f.counter = 2;
            g_f.state = kFixLeft;
        }
        break;
    case kFixLeft:
        if (g_f.position < g_f.count) {
            if ((rc = fix_point(0)) == 0) {
                ++g_f.counter;
                ++g_f.position;
            }
        } else if (g_f.conditions.faceCount == 1) {
            return 0;
        } else {
            // Both values stand one past the last point here. Stepping back makes the right face
            // begin with that point: with 3 points, position 3 and counter 5 become 2 and 4. This
            // call writes no line.
            --g_f.counter;
            --g_f.position;
            g_f.state = kFixRight;
        }
        break;
    case kFixRight:
        if (g_f.position >= 0) {
            if ((rc = fix_point(1)) == 0) {
                --g_f.counter;
                --g_f.position;
            }
        } else {
            // The last step back has left the counter at 1, the backsight's own number, so it is
            // not set again.
            g_f.state = kFixBacksightRight;
        }
        break;
    default:
        // Its 0 is returned as it is and ends the run.
        return fix_sight(g_f.backsight, 1);
    }
    return rc != 0 ? rc : -1;
}

} // namespace

int StartGrabApa(HWND dialog, int workRecord) {
    return setup_start(kGrab, dialog, workRecord);
}

int StepGrabApa() {
    return setup_step();
}

int StartFaceApa(HWND dialog, int workRecord) {
    return setup_start(kFace, dialog, workRecord);
}

int StepFaceApa() {
    return setup_step();
}

int StartCheckApa(HWND dialog, int workRecord, int program) {
    // Any program number other than the prism kind's selects the surface kind.
    return setup_start(program == kCheckPrism.program ? kCheckPrism : kCheckSurface, dialog, workRecord);
}

int StepCheckApa() {
    return setup_step();
}

int StartStakeApa(HWND dialog, int workRecord, int variant) {
    return setup_start(variant == 0 ? kStakeResults : kStakeObservations, dialog, workRecord);
}

// The variant was settled at the start and lives on in the stored kind, so the argument is not
// needed.
int StepStakeApa(int) {
    return setup_step();
}

int StartFixApa(HWND dialog, int workRecord) {
    // Reset before loading, because the load fills the same object; the dialog and texts are set
    // after it.
    g_f = ApaFixWriter{};
    if (!LoadFixWorkRecord(workRecord, &g_f))
        return -1;
    g_f.dialog = dialog;
    LoadApaTexts(&g_f.texts);
    return 0;
}

int StepFixApa() {
    return fix_step();
}

} // namespace olza::planesend
