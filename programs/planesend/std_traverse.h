#pragma once
// Sections of the standard text that the traverse writers (plane, control point) share: the
// route lines and the station section, filled from the values of a station record.

#include "libs/pointstore/pointstore.h"

#include <cstdio>
#include <initializer_list>
#include <string>

namespace olza::planesend {

// The station record's values as the standard text writes them.
struct StationValues {
    int date[3] = {};
    int start[3] = {};
    int end[3] = {};
    double scale = 0, elevation = 0, instrumentHeight = 0, ppm = 0, temperature = 0, pressure = 0;
    int carried = 0, weather = 0, wind = 0;
};

template <typename Record>
StationValues StationValuesOf(const Record& r, const uint8_t* date, const uint8_t* start,
                              const uint8_t* end) {
    StationValues v;
    for (int i = 0; i < 3; ++i) {
        v.date[i] = date[i];
        v.start[i] = start[i];
        v.end[i] = end[i];
    }
    v.scale = r.scale;
    v.elevation = r.elevation;
    v.instrumentHeight = r.instrumentHeight;
    v.ppm = r.ppm;
    v.temperature = r.temperature;
    v.pressure = r.pressure;
    v.carried = r.carried;
    v.weather = r.weather;
    v.wind = r.wind;
    return v;
}

template <typename... V>
std::string Format(const char* format, V... values) {
    char line[256];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

// The states of a traverse writer's step call and what each writer does in them.
enum TraverseStep { kStepHead, kStepRoute, kStepStation, kStepSight, kStepEnd, kStepPartEnd };
struct TraverseSections {
    int (*head)();
    int (*route)();
    int (*station)(); // sets the step itself; -1 or a send code
    int (*sight)();   // one sight (or none) at the sight index; 0 or a send code
    bool (*sightsDone)();
    int (*nextStation)(); // after "/END": kStepStation or kStepPartEnd
};
// Where a traverse writer stands in its work record.
struct TraversePosition {
    int step = kStepHead;
    int workRecord = 0;
    HWND dialog = nullptr;
    int stationIndex = 0;
    int stationCount = 0;
    int sightIndex = 0;
    int sightCount = 0;
};

class TraverseCollection;
struct StationEntry;
struct SightEntry;

// State 2 in table or route order: a station outside the partial range (when `partial` applies)
// is passed over; else its sights are collected and, when there are any, the station is shown and
// `section` writes it. -1 or the send code of `section`.
int TraverseStationStep(TraversePosition& p, TraverseCollection& t, bool partial,
                        int (*section)(const StationEntry&));
// State 3: the sight at the sight index through `section`, which may write nothing.
int TraverseSightStep(TraversePosition& p, TraverseCollection& t, int (*section)(const SightEntry&));
bool TraverseSightsDone(const TraversePosition& p);

// One step call: -1 more to come, 0 the part is finished, or the first send code unchanged
// with the step kept.
int TraverseStepCall(int& step, const TraverseSections& s);

// The work record's program must be `program`; then its root node. False skips the record.
bool OpenWorkRecord(int workRecord, int program, JDbNodeLoc* root);

// The lines in order until the first refusal, whose code is returned unchanged.
int SendLines(std::initializer_list<std::string> lines);

// "/ROUTECALC" and the two name lines.
int SendRouteHead(int workRecord);
// "/ROUTECALC", the two name lines and the seven placeholder lines of a part without a route.
int WriteEmptyRouteSection(int workRecord);
// RL3 to RL9 of a route: RL3's fourth field is `grade` (empty in the plane form).
int SendRouteLines(int order, const StationValues& first, const std::string& grade, const int points[4]);
// "/KIKAI" and KL1 to KL7; `gradeField` ends KL3 (projection and boundary points' grade).
int SendStationSection(const StationValues& v, int station, int backsight, int foresight,
                       const std::string& gradeField = "");
// A sighting's point text (13 characters at most), Shift-JIS and cleaned.
std::string PointText(const char16_t (&remark)[14]);
// "%02d%02d" of the two attribute bytes, four blanks when both are 0.
std::string AttributeCode(int sign, int material);
// SL3: on face step 0 the distances, the face-1 partner's and the target height; else zeros.
std::string DistanceLine(bool faceZero, double ha, double va, double d1, double d2, double p1, double p2,
                         double targetHeight);

} // namespace olza::planesend
