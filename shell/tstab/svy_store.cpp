// The tab's point and its store, and what the external device hands it: replies framed onto
// the pass-through port, stakeout targets, item lists and the device's name.

#include "shell/tstab/svy_dialog.h"

#include "shell/tstab/ext_fields.h"
#include "shell/tstab/functions/point_store.h"
#include "shell/tstab/ts_shared.h"
#include "shell/tstab/ts_text.h"

#include "libs/cogokit/cogokit.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"
#include "outside/charmap/charmap.h"
#include "outside/mathkit/mathkit.h"

using namespace olza::tstab;

namespace {

// Turns the last measurement into a ground point, stores it under the next number, and turns the
// external device's replies into the shared stakeout target. ComputePoint fills m_point, and
// StorePoint trusts it just when PointIsValid agrees. The two target methods work in opposite
// directions: one derives coordinates from angle and distance, the other angle and distance from
// coordinates. Both start from m_station, so the station must be loaded first.
constexpr double kNoValue = 1e-37;
constexpr size_t kDeviceNameBytes = 10;

NCogoPoint station_point(const StationRecord& s) {
    return NCogoPoint{s.x, s.y, s.z, NCOGO_XYZ};
}

} // namespace

void SvyDialog::ComputePoint() {
    // The zero flags, not the marker values, make PointIsValid refuse this point when no distance
    // is available.
    m_point = NCogoPoint{kNoValue, kNoValue, kNoValue, 0};
    if (TSLINKGetDistStatus(3) == 0)
        return;
    m_point.X = m_station.x + TSLINKGetDistData(8);
    m_point.Y = m_station.y + TSLINKGetDistData(9);
    // Instrument height is added and target height taken off: station 10.0, height 1.5, measured
    // difference 2.0 and target 1.6 give Z 11.9.
    m_point.Z = m_station.z + m_station.height + TSLINKGetDistData(10) - m_targetHeight;
    m_point.flags = NCOGO_XYZ;
}

bool SvyDialog::PointIsValid() const {
    return m_point.flags == NCOGO_XYZ && StorableCoordinates(m_point.X, m_point.Y, m_point.Z);
}

int SvyDialog::StorePoint() {
    // Measuring ends before the validity check, so it is over even when the method returns -1.
    TSLINKStopDist();
    m_measuring = 0;
    if (!PointIsValid())
        return -1;
    int number = 0;
    std::u16string name;
    GetNextPoint(&number, &name);
    // Declined or failed: the box says so, nothing beeps and the next number stays.
    if (StoreUnderNumber(GetSafeHwnd(), number, name, m_point.X, m_point.Y, m_point.Z) != 0)
        return -1;
    TSLINKSetFrontPointAngle(TSLINKGetAngleData(1), TSLINKGetAngleData(3));
    TSLINKPlaySound(1);
    // The label reads the shared next point again, so the advance must come before
    // UpdatePointLabel.
    AdvanceNextPoint(&number, &name);
    UpdatePointLabel();
    return 0;
}

void SvyDialog::UpdatePointLabel() {
    int number = 0;
    std::u16string name;
    GetNextPoint(&number, &name);
    SetDlgItemText(kPointLabel, PointLabelText(number, name, m_targetHeight).c_str());
}

int SvyDialog::SendFrame(std::string_view text, bool cipher) {
    return olza::tstab::extlink::SendFrame(*this, text, cipher);
}

int SvyDialog::StoreExtObservation(std::string_view text) {
    ExtObservation obs;
    if (!ParseExtObservation(m_protocol, text, &obs))
        return 1;
    double seconds = obs.angle;
    Calc_dmssec(&seconds);
    NCogoAngDist sighting{};
    // The library counts sixteenths of a second: one degree is 3600 seconds and becomes 57600. The
    // cast drops fractions of a second first.
    sighting.azimuth = static_cast<int32_t>(seconds) * 16;
    sighting.zenith = TSLINKGetCnfMode(10) == 0 ? NCOGO_QUARTER_CIRCLE : 0;
    // The device's one distance serves as both slope and horizontal distance.
    sighting.slope_dist = obs.distance;
    sighting.horiz_dist = obs.distance;
    sighting.height_diff = obs.height;
    const NCogoPoint from = station_point(m_station);
    NCogoPoint to{};
    NCogoAngDistToCoord(&from, &sighting, &to);
    SetStakeTarget(
        StakeTarget{1, 1, obs.angle, obs.distance, obs.height, Round3(to.X), Round3(to.Y), Round3(to.Z)});
    TSLINKPlaySound(0);
    return 0;
}

int SvyDialog::StoreExtTarget(bool wide, std::string_view text) {
    if (m_protocol != 1)
        return 1;
    const ExtCoordinates c = ParseExtTarget(wide, text);
    const NCogoPoint from = station_point(m_station);
    const NCogoPoint to{c.x, c.y, c.z, NCOGO_XYZ};
    NCogoAngDist result{};
    double angle = 0.0, hd = 0.0, dh = 0.0;
    // If the conversion fails, angle, distance and height difference stay 0, but the coordinates
    // are still set as the target.
    if (NCogoCoordToAngDist(&from, &to, &result) == NCOGO_OK) {
        // Back from sixteenths to whole seconds, then to degrees, minutes and seconds: 57600 gives
        // 3600, which is one degree.
        angle = result.azimuth / 16;
        Calc_secdms(&angle);
        hd = Round3(result.horiz_dist);
        dh = Round3(result.height_diff);
    }
    SetStakeTarget(StakeTarget{0, 1, angle, hd, dh, c.x, c.y, c.z});
    TSLINKPlaySound(0);
    return 0;
}

void SvyDialog::SetExtItems(std::string_view text) {
    ExtItemsRecord() = ParseExtItems(text);
    UpdatePageLabels();
}

void SvyDialog::SetExtDeviceName(std::string_view name) {
    // Cutting to ten bytes leaves room in the eleven-element buffer for the terminator, which is
    // also written by hand after the conversion.
    const std::string bytes(name.substr(0, kDeviceNameBytes));
    WCHAR wide[kDeviceNameBytes + 1] = {};
    CharmapCharToTChar(bytes.c_str(), wide, static_cast<int>(std::size(wide)));
    wide[kDeviceNameBytes] = 0;
    SetExtDeviceNameText(wide);
    Repaint();
}
