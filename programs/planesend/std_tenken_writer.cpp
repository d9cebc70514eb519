// The TENKEN writer of boundary-distance work records (program 32), in both format settings:
// the head, the conditions, one section per observation block in stored order, "/EOP".

#include "programs/planesend/send_services.h"
#include "programs/planesend/send_writers.h"
#include "programs/planesend/std_format.h"
#include "programs/planesend/std_traverse.h"

#include "common/records/bound_records.h"

#include <string>

namespace olza::planesend {

namespace {

namespace rec = records;

// "多角", "境界", "突出" in Shift-JIS.
const std::string kTaKaku = "\x91\xBD\x8A\x70", kKyokai = "\x8B\xAB\x8A\x45", kTosshutsu = "\x93\xCB\x8F\x6F";

// Each step is left only after its lines are accepted; kObservations lasts over as many calls as
// there are blocks to read.
enum TenkenStep { kHead, kConditions, kObservations, kEnd };

// Start fills the name, the root block, the node and the first block position. After that only the
// step and the two positions change.
struct TenkenWriter {
    int step = kHead;
    int workRecord = 0;
    HWND dialog = nullptr;
    std::string name; // Shift-JIS, at most 12 bytes
    rec::BoundRootBlock root{};
    JDbNodeLoc node{};
    int next = -1;    // the next observation block
    int current = -1; // the block being sent, read again after a refused line
};

TenkenWriter g_w;

// Number right-aligned in 5, a comma, the name padded to 16: 22 characters.
std::string point_field(int pointNo) {
    return FormatPointLine(false, pointNo);
}

// The distances come before the angles here, unlike the sight lines of the fixed-point and set-up
// writers.
std::string sighting(const std::string& point, const rec::SideSighting& s) {
    return Format("%s,%8.3f,%8.3f,%8.4f,%8.4f", point.c_str(), s.sd1, s.sd2, s.ha, s.va);
}

// Chooses the lines by the method of the side. Two sides and eccentric carry a sighting for each
// end point; direct has one sighting, on the line of point B, and tape has elevations instead of
// sightings.
int section(const rec::SideRecord& r) {
    const std::string a = point_field(r.pointA), b = point_field(r.pointB);
    switch (r.method) {
    case rec::kSideTwoSides:
        return SendLines({"/NIHEN", "1", sighting(a, r.obs1), sighting(b, r.obs2)});
    case rec::kSideDirect:
        return SendLines({"/CYOKUSETU", "2", a, sighting(b, r.obs1)});
    case rec::kSideEccentric:
        // The third sighting has no point field and ends with the station's own horizontal angle.
        return SendLines({"/DHENSIN", "0", sighting(a, r.obs1), sighting(b, r.obs2),
                          Format("%8.3f,%8.3f,%8.4f,%8.4f,%8.4f", r.obs3.sd1, r.obs3.sd2, r.obs3.ha,
                                 r.obs3.va, r.stationHa)});
    case rec::kSideTape:
        return SendLines(
            {"/TAPE", "2",
             Format("%s,%8.3f,%s,%8.3f", a.c_str(), r.tape.elevationA, b.c_str(), r.tape.elevationB),
             Format("%5.1f,%8.3f", static_cast<double>(r.tape.airTemperature), r.tape.tapeLength)});
    default:
        // Returning 0 counts as sent, so observations() goes on to the next block.
        return 0; // another type is passed over
    }
}

int observations() {
    // With no block under way the next one is taken up, and -1 there ends the list. After a
    // refused line `current` still holds the block, so it is read and sent again from its first
    // line.
    if (g_w.current == -1) {
        g_w.current = g_w.next;
        if (g_w.current == -1) {
            g_w.step = kEnd;
            return -1;
        }
    }
    rec::SideRecord r{};
    // The read moves its position on to the following block, so it works on a copy while `current`
    // keeps the block being sent.
    int pos = g_w.current;
    // A block of another length cannot be read and ends the list.
    if (JDbData0get(g_w.node.part, g_w.node.node, g_w.node.slot, &pos, sizeof r, &r) != 0) {
        g_w.step = kEnd;
        return -1;
    }
    ShowWriterStation(g_w.dialog, r.pointA);
    ShowWriterPoint(g_w.dialog, r.pointB);
    if (const int rc = section(r); rc != 0)
        return rc;
    // Reached only after an accepted section. Blocks 0, 1, 2 thus pass through `current` one per
    // call, with -1 between calls.
    g_w.next = pos;
    g_w.current = -1;
    return -1;
}

} // namespace

int StdTenkenStart(HWND dialog, int workRecord) {
    g_w = TenkenWriter{};
    g_w.dialog = dialog;
    g_w.workRecord = workRecord;
    WCHAR name[15] = {}, title[21] = {};
    int program = 0, value = 0;
    // The program number is checked before anything is opened, so a record of another kind is
    // refused here.
    if (JDbPart0inf(workRecord, name, &program, title, &value) != 0 || program != rec::kBoundProgram)
        return -1;
    // Taken once at the start, as the conditions step needs it again when its lines are refused.
    g_w.name = WorkRecordName(workRecord);
    JDbNodeLoc root{};
    int pos = -1;
    // Reads the first data block of the root, which holds the conditions sent in the second step.
    if (!OpenWorkRecord(workRecord, rec::kBoundProgram, &root) ||
        JDbData0top(root.part, root.node, root.slot, &pos) != 0 ||
        JDbData0get(root.part, root.node, root.slot, &pos, sizeof g_w.root, &g_w.root) != 0)
        return -1;
    // The observation blocks lie in the first child node. A record without any is refused, so no
    // head goes out for an empty list.
    if (JDbNode0top(root.part, root.node, root.slot, &g_w.node) != 0 ||
        JDbData0top(g_w.node.part, g_w.node.node, g_w.node.slot, &g_w.next) != 0 || g_w.next == -1)
        return -1;
    return 0;
}

int StdTenkenStep() {
    // A reference into the stored root block, valid in every step because StdTenkenStart has
    // filled it.
    const rec::BoundConditions& c = g_w.root.conditions;
    switch (g_w.step) {
    case kHead:
        // The three classes have fixed counts of one set, unlike the writers that work them out
        // from conditions or settings.
        if (const int rc = SendLines({"/HEAD,TENKEN,2.0", kTaKaku + " ,1.0,1.0,1.0",
                                      kKyokai + " ,1.0,1.0,1.0", kTosshutsu + " ,1.0,1.0,1.0"});
            rc != 0)
            return rc;
        g_w.step = kConditions;
        return -1;
    case kConditions:
        // The name is at most 12 bytes long, so padding it to 12 gives a field of constant width.
        if (const int rc = SendLines({"/JYOKYO", Format("%3d,%-12s", g_w.workRecord, g_w.name.c_str()),
                                      Format("%d,%d,%8.6f,%8.3f", c.toleranceDivisor, c.minimumLength,
                                             c.scaleFactor, c.meanElevation),
                                      Format("%d,%5.2f,%10.7f", c.standardTemperature, c.constantCorrection,
                                             c.expansionCoefficient)});
            rc != 0)
            return rc;
        g_w.step = kObservations;
        return -1;
    case kObservations:
        return observations();
    default:
        // The step stays at kEnd, so a refused "/EOP" is tried again by the next call; 0 reports
        // that the record is complete.
        if (const int rc = WriterLine("/EOP"); rc != 0)
            return rc;
        return 0;
    }
}

} // namespace olza::planesend
