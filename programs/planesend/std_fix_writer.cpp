// The standard writer of fixed-point observation work records (reference coordinate and
// fixed-point observation): one station, the backsight, the points on face left and, with two
// faces, back again on face right and the backsight last.

#include "programs/planesend/fix_work_record.h"
#include "programs/planesend/send_writers.h"
#include "programs/planesend/std_format.h"
#include "programs/planesend/std_instrument.h"
#include "programs/planesend/std_traverse.h"

#include "common/records/fix_records.h"
#include "libs/pointstore/pointstore.h"

#include <algorithm>
#include <array>
#include <string>

namespace olza::planesend {

namespace {

namespace rec = records;

// The order of the enum is the order of the record. StdFixStep moves to the next step only after
// the writer accepts the current one. kPartEnd has no case of its own and falls to the default
// branch that sends "/EOP".
enum FixStep {
    kHead,
    kRoute,
    kStation,
    kBacksightLeft,
    kPointsLeft,
    kPointsRight,
    kBacksightRight,
    kPartEnd
};

// The base part is filled by LoadFixWorkRecord; the fields here are the position of the send, kept
// between calls so that each StdFixStep call can go on where the last one stopped.
struct FixWriter : FixWorkRecord {
    int step = kHead;
    int workRecord = 0;
    HWND dialog = nullptr;
    // Runs from 0 up to count on face left, then from count - 1 down to -1 on face right.
    int index = 0;
    int sightNumber = 0;
};

FixWriter g_w;

// Builds the tolerance line of class 0 from the observation conditions; classes 1 and 2 are fixed
// at half a set. Two faces with two distances give 1.0,2.0,1.0, one face with two distances
// 0.5,1.0,0.5, and one face with one distance 0.5 three times.
int head() {
    const bool twoFaces = g_w.conditions.faceCount != 1;
    const bool moreDistances = g_w.conditions.distanceCount != 1;
    const double faces = twoFaces ? 1.0 : 0.5;
    return SendLines({"/HEAD,TUIKAI,3.3", ToleranceLine(0, faces, moreDistances ? 2 * faces : faces, faces),
                      ToleranceLine(1, 0.5, 0.5, 0.5), ToleranceLine(2, 0.5, 0.5, 0.5)});
}

int station_section() {
    const rec::FixStationRecord& st = g_w.station;
    ShowWriterStation(g_w.dialog, st.stationPoint);
    StationValues v = InstrumentStationValues();
    // The instrument's value is passed as the fallback, so a setting stored for the fixed-point
    // program wins over it.
    v.elevation = ProgramSettingNumber(rec::kFixProgram, u"Hyoko", v.elevation);
    v.scale = ProgramSettingNumber(rec::kFixProgram, u"Scl", v.scale);
    v.instrumentHeight = st.instrumentHeight;
    // 2024 becomes 24.
    v.date[0] = st.year % 1000;
    v.date[1] = st.month;
    v.date[2] = st.day;
    // The section starts at the time of the backsight on face left, the first sight sent.
    const rec::FixFaceBlock& first = g_w.backsight.face[0];
    v.start[0] = first.hour;
    v.start[1] = first.minute;
    v.start[2] = first.second;
    // The latest time is one packed number: 143025 gives 14, 30 and 25.
    v.end[0] = g_w.latest / 10000;
    v.end[1] = g_w.latest / 100 % 100;
    v.end[2] = g_w.latest % 100;
    return SendStationSection(v, st.stationPoint, g_w.backsight.pointNo, 0);
}

// One sight section of a point or the backsight; distances and target height on face left only.
int sight_section(const rec::FixPointRecord& r, bool left) {
    ShowWriterPoint(g_w.dialog, r.pointNo);
    const rec::FixFaceBlock& f = r.face[left ? 0 : 1];
    double d[4] = {};
    // Both faces' distances go out together with the face left sight, so the face right sight
    // carries four zeros. With one distance per face the slots are left, right, 0, 0; otherwise
    // left 1, left 2, right 1, right 2.
    if (left) {
        const rec::FixFaceBlock& second = r.face[1];
        const bool one = g_w.conditions.distanceCount == 1;
        if (f.distanceMeasured != 0)
            d[0] = f.slope1;
        if (!one)
            d[1] = f.slope2;
        if (second.observed != 0 && second.distanceMeasured != 0) {
            if (one) {
                d[1] = second.slope1;
            } else {
                d[2] = second.slope1;
                d[3] = second.slope2;
            }
        }
    }
    const int number = g_w.sightNumber;
    const int rc = SendLines({Format("/SHIJYUN,%d", number), Format("1,0,%4d,", r.reflectorMm),
                              FormatPointLine(false, r.pointNo),
                              Format("%8.4f,%8.4f,%8.3f,%8.3f,%8.3f,%8.3f,%6.3f", f.horizontal, f.vertical,
                                     d[0], d[1], d[2], d[3], left ? r.targetHeight : 0.0),
                              "9,    ,0"});
    // Counts only an accepted section, so a refused one goes out again under the same number.
    if (rc == 0)
        ++g_w.sightNumber;
    return rc;
}

// The point at the index in the given face; a block that can no longer be read is passed over.
int point_section(bool left) {
    rec::FixPointRecord r;
    // Returning 0 lets the caller move the index on, and no sight number is used up.
    if (!ReadFixPoint(g_w, g_w.index, &r))
        return 0;
    return sight_section(r, left);
}

} // namespace

int StdFixStart(HWND dialog, int workRecord) {
    // The reset has to come before the load, which fills the base part of the same object.
    g_w = FixWriter{};
    if (!LoadFixWorkRecord(workRecord, &g_w))
        return -1;
    g_w.workRecord = workRecord;
    g_w.dialog = dialog;
    return 0;
}

// Does one step per call. A refusal returns its own code and leaves the step where it is, so the
// next call repeats it; a step that went through returns -1. Zero comes only from the default
// branch, once "/EOP" is accepted.
int StdFixStep() {
    int rc = 0;
    switch (g_w.step) {
    case kHead:
        if ((rc = head()) == 0)
            g_w.step = kRoute;
        break;
    case kRoute:
        if ((rc = WriteEmptyRouteSection(g_w.workRecord)) == 0)
            g_w.step = kStation;
        break;
    case kStation:
        // The backsight on face left is therefore sight 0, and the points follow from 1.
        g_w.sightNumber = 0;
        if ((rc = station_section()) == 0)
            g_w.step = kBacksightLeft;
        break;
    case kBacksightLeft:
        if ((rc = sight_section(g_w.backsight, true)) == 0)
            g_w.step = kPointsLeft;
        break;
    case kPointsLeft:
        if (g_w.index < g_w.count) {
            if ((rc = point_section(true)) == 0)
                ++g_w.index;
        } else if (g_w.conditions.faceCount == 1) {
            if ((rc = WriterLine("/END")) == 0)
                g_w.step = kPartEnd;
        } else {
            // Face right goes back from the last point: three readable points are sent as 0, 1, 2
            // and then 2, 1, 0, numbered 1 to 6, with the closing backsight as 7. With no points
            // the index becomes -1 and the next step goes straight on to the backsight.
            g_w.index = g_w.count - 1;
            g_w.step = kPointsRight;
        }
        break;
    case kPointsRight:
        if (g_w.index >= 0) {
            if ((rc = point_section(false)) == 0)
                --g_w.index;
        } else {
            g_w.step = kBacksightRight;
        }
        break;
    case kBacksightRight: {
        // A refused "/END" sends the backsight again under the same number.
        const int number = g_w.sightNumber;
        if ((rc = sight_section(g_w.backsight, false)) == 0 && (rc = WriterLine("/END")) == 0)
            g_w.step = kPartEnd;
        else
            g_w.sightNumber = number;
        break;
    }
    default:
        return WriterLine("/EOP");
    }
    return rc != 0 ? rc : -1;
}

} // namespace olza::planesend
