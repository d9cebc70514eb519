// The standard writer of the set-up kinds (coordinate collector, face measurement, coordinate
// check, fixed-point measurement, stakeout results and stakeout coordinate observation): one set-up, a
// synthetic backsight, then every measured point, a new station section after each 450 points.

#include "programs/planesend/send_writers.h"
#include "programs/planesend/setup_kinds.h"
#include "programs/planesend/std_format.h"
#include "programs/planesend/std_instrument.h"
#include "programs/planesend/std_traverse.h"

#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"

#include <array>
#include <cstring>

namespace olza::planesend {

namespace {

// A station section holds the backsight (number 0) and at most 450 points.
constexpr int kSightLimit = 451;

using namespace setup_kinds;

// kSectionEnd lasts beyond one call only when the "/END" of a full section was refused; otherwise
// point_step goes straight on to kStation.
enum SetupStep { kHead, kRoute, kStation, kPoints, kSectionEnd, kPartEnd };

// The setup bytes stay raw and are decoded through `kind` each time a station section is sent, so
// every section of the record repeats the same set-up.
struct SetupWriter {
    const SetupKind* kind = &kGrab;
    int step = kHead;
    int workRecord = 0;
    HWND dialog = nullptr;
    std::array<uint8_t, kMaxSetupSize> setup{};
    JDbNodeLoc node{};
    // The next block to read; a negative value means there is none.
    int dataIndex = -1;
    int sightNumber = 0;
};

// One writer state serves all the set-up kinds, so starting any of them drops a send still under
// way.
SetupWriter g_w;

// These kinds have one distance per point; the other three distance fields are sent as zeros.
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
    // The nine values are three groups of three: 0 to 2 the date, 3 to 5 the start, 6 to 8 the
    // end.
    for (int i = 0; i < 3; ++i) {
        v.date[i] = setup.times[i];
        v.start[i] = setup.times[3 + i];
        v.end[i] = setup.times[6 + i];
    }
    if (const int rc = SendStationSection(v, setup.station, setup.backsight, 0); rc != 0)
        return rc;
    // Only the point number and the vertical angle are set; the rest keeps the defaults of
    // SightValues.
    SightValues backsight;
    backsight.pointNo = setup.backsight;
    backsight.va = TSLINKGetCnfMode(10) == 0 ? 90.0 : 0.0; // zenith or horizon zero
    // The step moves on only when this sight is accepted too, so a refused backsight sends the
    // station section again with it.
    return sight_section(0, backsight);
}

// The next measured point; a block that is not one is passed over in a call of its own.
int point_step() {
    std::array<uint8_t, kMaxBlockSize> block{};
    int pos = g_w.dataIndex;
    const JDbNodeLoc& n = g_w.node;
    // The read works on a copy of the position and moves it on to the following block. A missing
    // or unreadable block ends the points.
    if (pos < 0 || JDbData0get(n.part, n.node, n.slot, &pos, g_w.kind->blockSize, block.data()) != 0) {
        // After a refusal the step stays at kPoints, so the next call fails the same read and
        // tries "/END" again.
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
    // Stored only once the sight is accepted; a refused point is read and sent again under the
    // same number.
    g_w.dataIndex = pos;
    // Points are numbered from 1, so the 450th raises the counter to 451 and closes the section.
    if (++g_w.sightNumber < kSightLimit)
        return -1;
    // Set before the "/END" is sent: the point is already out, and a refusal must repeat only the
    // "/END", not go on to the next point.
    g_w.step = kSectionEnd;
    if (const int rc = WriterLine("/END"); rc != 0)
        return rc;
    g_w.step = kStation;
    return -1;
}

int start(const SetupKind& kind, HWND dialog, int workRecord) {
    // The reset comes first because OpenSetupWorkRecord writes its results into the same object.
    g_w = SetupWriter{};
    g_w.kind = &kind;
    g_w.workRecord = workRecord;
    g_w.dialog = dialog;
    return OpenSetupWorkRecord(kind, workRecord, g_w.setup.data(), &g_w.node, &g_w.dataIndex) ? 0 : -1;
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
            // Number 0 went to the backsight; the count starts again in each station section.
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
    // The step stays at kPartEnd, so a refused "/EOP" is sent again by the next call.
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
    // Variant 0 chooses the results; any other value chooses the observations.
    return start(variant == 0 ? kStakeResults : kStakeObservations, dialog, workRecord);
}

// The variant is not needed here, because start() has stored the chosen kind.
int StdStakeStep(int) {
    return step();
}

} // namespace olza::planesend
