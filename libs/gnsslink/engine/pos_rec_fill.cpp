/*
 * Copies a position frame into the record for other programs, with the height lowered by the
 * antenna height and the epoch times converted to JST.
 */
#include "libs/gnsslink/engine/pos_rec_fill.h"

#include <cmath>

namespace olza::gnss {

double AntennaHeightAsEntered(double height) {
    // Rounds to five decimals: 1.79999995 becomes 179999.995, rounds to 180000 and returns 1.8.
    return std::round(height * 1e5) / 1e5;
}

void FillPosRec(GpsPosRec& rec, const PositionFrame& f, const RtkStatus& rtk, double antenna_height,
                uint8_t options_byte, const RegistrationTimes& times) {
    rec.latitude = f.latitude;
    rec.longitude = f.longitude;
    rec.height = f.height - AntennaHeightAsEntered(antenna_height);
    rec.pdop = f.pdop;
    rec.hdop = f.hdop;
    rec.vdop = f.vdop;
    rec.horizontal_precision = Precision(f, f.hdop, options_byte);
    rec.vertical_precision = Precision(f, f.vdop, options_byte);
    rec.satellites = f.satellites;
    rec.gps_satellites = f.gps_satellites;
    rec.glonass_satellites = f.glonass_satellites;
    bool valid = f.statistics_valid();
    for (size_t i = 0; i < 6; ++i)
        rec.statistics[i] = valid ? f.statistics[i] : 0;
    // Without statistics the record stands for a single epoch, and its statistics and averages are
    // zeroed so that no older values remain.
    rec.epochs = valid ? f.statistics_epochs : 1;
    rec.ten = 10;
    for (size_t i = 0; i < 3; ++i)
        rec.averaged[i] = valid ? rtk.averaged[i] : 0.0;
    // A time that cannot be converted is written as all zeros.
    SYSTEMTIME none{};
    if (!GpsTimeToJst(times.week, times.first_seconds, rec.first_epoch))
        rec.first_epoch = none;
    if (!GpsTimeToJst(times.week, times.last_seconds, rec.last_epoch))
        rec.last_epoch = none;
    rec.statistics_valid = valid ? 1 : 0;
}

} // namespace olza::gnss
