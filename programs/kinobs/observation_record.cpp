/*
 * Turns the link's position record and the screen's inputs into one observation record, mapping
 * the type index to a kind and remeasurement number and converting units and times on the way. It
 * neither checks the inputs nor stores the result.
 */
#include "programs/kinobs/observation_record.h"

#include <algorithm>

namespace olza::kinobs {

namespace {

// Packs the time into decimal digits: 9:05:07 becomes 90507.
int32_t Hms(const SYSTEMTIME& t) {
    return t.wHour * 10000 + t.wMinute * 100 + t.wSecond;
}

// Cuts text to N - 1 characters and writes no terminator, so the target must be zeroed beforehand.
template <size_t N>
void CopyText(char16_t (&to)[N], const std::u16string& from) {
    const size_t n = std::min(from.size(), N - 1);
    std::copy_n(from.begin(), n, to);
}

} // namespace

// Kinds do not follow the list order: index 2 is kind 3, and index 5 is kind 2 with remeasurement
// 3. Other indexes count as a plain observation.
ObservationType TypeOfIndex(int index) {
    if (index == 1)
        return {1, 0};
    if (index == 2)
        return {3, 0};
    if (index >= 3 && index <= 7)
        return {2, index - 2};
    return {0, 0};
}

records::RtkObsRec BuildObservation(const gnss::GpsPosRec& pos, const ObservationInputs& in) {
    records::RtkObsRec r;
    r.id = in.runId;
    CopyText(r.roverModel, in.receiverModel);
    CopyText(r.roverSerial, in.receiverSerial);
    // Millimetres to metres: 1800 becomes 1.8.
    r.antennaHeight = in.antennaMm * 0.001;
    r.marker = 255;
    const ObservationType type = TypeOfIndex(in.typeIndex);
    r.kind = static_cast<uint8_t>(type.kind);
    r.remeasure = static_cast<uint8_t>(type.remeasure);
    r.point = in.point;
    r.checkStage = static_cast<uint8_t>(in.checkStage);
    // Only the second observation of a check pair is marked; stages 0 and 1 give 0.
    r.secondOfPair = in.checkStage == 2 ? 1 : 0;
    r.inPointList = in.inPointList ? 1 : 0;
    r.baselineStart = in.baselineStart ? 1 : 0;
    r.count = in.fixCount;
    r.latitude = pos.latitude;
    r.longitude = pos.longitude;
    r.height = pos.height;
    r.geoid = in.geoid;
    r.initSats = static_cast<uint8_t>(in.initSats);
    r.satellites = pos.satellites;
    r.initElevation = static_cast<uint8_t>(in.initElevation);
    for (size_t i = 0; i < 6; ++i)
        r.statistics[i] = pos.statistics[i];
    r.pdop = pos.pdop;
    r.averaged1 = pos.averaged[0];
    r.averaged3 = pos.averaged[2];
    // The epochs of the registration only when the link averaged them.
    r.epochs = in.saveEpochsOn && pos.statistics_valid == 1 ? in.saveEpochs : 1;
    r.date = in.date;
    r.start = Hms(pos.first_epoch);
    r.end = Hms(pos.last_epoch);
    r.attribute = in.attribute;
    r.solution = static_cast<uint8_t>(pos.statistics_valid & 0xFF);
    r.gpsSats = pos.gps_satellites;
    r.glonassSats = pos.glonass_satellites;
    return r;
}

} // namespace olza::kinobs
