#pragma once
// The library's one state per process (library globals, GUI thread only).

#include "common/records/table_records.h"

#include <cstdint>

namespace olza::tablestore {

struct Orientation {
    bool stationSet = false;
    int32_t stationId = 0; // map point id of the station
    double stationX = 0, stationY = 0, stationZ = 0;
    double backsightX = 0, backsightY = 0;
    double backsightReading = 0; // radians
    double azimuth = 0;          // station to backsight, radians
};

struct SurveyChain {
    int32_t count = 0;
    int32_t lastId = 0;
    double lastX = 0, lastY = 0;
    int32_t figureMode = 0;
    int32_t figureId = -1;
};

enum class LocalMode { Off, Rotation, Similarity };

struct LocalTransform {
    LocalMode mode = LocalMode::Off;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;     // plane coordinates
    double lx1 = 0, ly1 = 0, lx2 = 0, ly2 = 0; // the same points in local coordinates
    double theta = 0;                          // radians
};

struct State {
    Orientation orientation;
    int32_t source = 1;       // source code of the next map point
    int32_t verticalMode = 0; // 1: vertical angles from the horizontal; else zenith angles
    SurveyChain chain;
    SurveyChain saved{0, -1, 0, 0, 0, -1};
    bool stationHeld = false;
    records::StationRecord station{};
    records::SightRecord sight{};
    int32_t datum = 0;
    int32_t zone = 0;
    LocalTransform local;
};

State& state();

} // namespace olza::tablestore
