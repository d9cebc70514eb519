#pragma once
// The observation record of one stored point, filled from the link's position record and what
// the observation screen knows at that moment.

#include "common/records/rtk_records.h"
#include "libs/gnsslink/protocol/gps_pos_rec.h"

#include <string>

namespace olza::kinobs {

// Kind and remeasure number of an index of the observation-type list: 0 observation, 1 check,
// 2 inspection, 3..7 remeasurements 1..5.
struct ObservationType {
    int kind = 0;
    int remeasure = 0;
};
ObservationType TypeOfIndex(int index);

struct ObservationInputs {
    int16_t runId = 0;
    std::u16string receiverModel, receiverSerial;
    int antennaMm = 0; // "RovAntenaHigt"
    int typeIndex = 0;
    int32_t point = 0;
    int checkStage = 0; // initialisation-check pair: 0 none, 1 first, 2 second
    bool inPointList = false;
    bool baselineStart = false;
    int32_t fixCount = 0;
    double geoid = records::kNoGeoid;
    int initSats = 0, initElevation = 0; // "InitEisei", "InitGyokaku"
    int saveEpochs = 0;                  // "SaveEpoc"
    bool saveEpochsOn = false;           // "SaveEpocFlg"
    int32_t date = 0;                    // yyyymmdd
    int32_t attribute = 0;
};

records::RtkObsRec BuildObservation(const gnss::GpsPosRec& pos, const ObservationInputs& in);

} // namespace olza::kinobs
