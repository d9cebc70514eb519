#pragma once
// TsMeasure: the measured values the status bar keeps and the TSLINK getters read, and the steps
// that change them when the instrument reports (angles, a distance result, a status report).
// The window thread writes every field; the getters run on it too. Fields are Relaxed so that
// the link thread may look at single values while they change.
//
// Events go to the owner after the fields are updated: 10 horizontal angle, 11 face, 20 a final
// distance (single or mean), 21 one shot of a mean, 22 a result of repeated measuring.

#include "libs/tslinkT/core/cnf_record.h"
#include "libs/tslinkT/core/relaxed.h"
#include "libs/tslinkT/core/ts_arith.h"

#include <cstdint>

class TsCoreHost;

// The battery level of a charge percentage (1000 on external power).
int BatteryLevel(int charge_percent, bool external_power);

class TsMeasure {
public:
    TsMeasure();

    // The start state (library opened, instrument gone).
    void Reset();

    // Angles as the instrument reports them (radians): the vertical one first, so that the face
    // follows the new vertical angle.
    void OnAngles(double ha, double va, const TsCnfRecord& cnf, TsCoreHost* host);
    void OnHorizontalAngle(double ha, const TsCnfRecord& cnf, TsCoreHost* host);
    void OnVerticalAngle(double va, const TsCnfRecord& cnf);

    // The number of shots wanted: 0 repeated measuring, 1 one result, n >= 2 a mean of n.
    void BeginMeasurement(int shots);
    // A distance result (metres, as measured) of the reflector (0 prism, 1 non-prism) and the
    // distance mode; the vertical angle of this moment is that of the last report.
    void OnDistance(double measured, int reflector, int mode, const TsCnfRecord& cnf, TsCoreHost* host);
    // Status report: tilts in radians (valid flag), the compensator state, the two sensor values.
    void OnStatus(bool tilt_valid, double tilt1, double tilt2, int compensator, double sensor1,
                  double sensor2);
    // The second distance of a tracking report.
    void OnSecondDistance(double distance);

    // Getters by item code (TSLINKGetAngleData and friends).
    int AngleItem(int item) const;
    double DistItem(int item) const;
    double PercentItem(int item) const;
    int MsrModeItem(int item) const;
    int DistStatusItem(int item) const;
    int Face() const { return face; }

    // Status words, reflector and tracking, set at connection and by the status bar.
    Relaxed<uint16_t> link_kind{0};
    Relaxed<uint16_t> capability1{0};
    Relaxed<uint16_t> capability2{0};
    Relaxed<uint16_t> reflector{0};
    Relaxed<uint16_t> tracking{0};

    Relaxed<double> ha_rad{kNoDistance};
    Relaxed<int32_t> ha{kNoAngle};
    Relaxed<int32_t> ha_left{kNoAngle};
    Relaxed<double> va_rad{kNoDistance};
    Relaxed<int32_t> va{kNoAngle};
    Relaxed<uint16_t> face{0};

    Relaxed<double> sin_z_at_distance{kNoDistance};
    Relaxed<int32_t> va_at_distance{kNoAngle};
    Relaxed<double> slope_unrounded{kNoDistance};
    Relaxed<double> slope{kNoDistance};
    Relaxed<uint16_t> last_mode{0};
    Relaxed<uint16_t> last_reflector{0};
    Relaxed<uint16_t> last_kind{0};
    Relaxed<double> slope_for_target{kNoDistance};
    Relaxed<double> hd_unrounded{kNoDistance};
    Relaxed<double> hd{kNoDistance};
    Relaxed<double> projection{kNoDistance}; // |S sin z| at the distance
    Relaxed<double> vd_unrounded{kNoDistance};
    Relaxed<double> vd{kNoDistance};
    Relaxed<double> grade_unrounded{kNoDistance};
    Relaxed<double> grade{kNoDistance};
    Relaxed<double> x_unrounded{kNoDistance}, x{kNoDistance};
    Relaxed<double> y_unrounded{kNoDistance}, y{kNoDistance};
    Relaxed<double> z_unrounded{kNoDistance}, z{kNoDistance};
    Relaxed<double> second_unrounded{kNoDistance}, second{kNoDistance};

    Relaxed<double> tilt1_rad{kNoDistance}, tilt2_rad{kNoDistance};
    Relaxed<int32_t> tilt1{kFullCircle}, tilt2{kFullCircle};
    Relaxed<uint8_t> compensator_in_range{0};
    Relaxed<double> sensor1{kNoDistance}, sensor2{kNoDistance};

    Relaxed<int32_t> mean_wanted{0};
    Relaxed<int32_t> mean_taken{0};
    Relaxed<double> mean_sum{0.0};
    Relaxed<uint16_t> beep_on_distance{1};

    Relaxed<int32_t> injected_ha{kNoAngle};
    Relaxed<int32_t> injected_va{kNoAngle};
    Relaxed<double> injected_sd{kNoDistance};

    // The instrument's battery: 0..10, 1000 external power, 1001 no instrument.
    Relaxed<int32_t> battery{1001};

    Relaxed<uint16_t> measuring{0};
    Relaxed<uint16_t> distance_mode{0};
    Relaxed<uint16_t> tracking_locked{0};

private:
    // Horizontal distance, vertical distance, grade, X, Y and Z from the rounded slope distance
    // and the vertical angle at the distance.
    void derive_from_slope(const TsCorrections& c);
    void derive_vertical(const TsCorrections& c);
    void derive_plan();
};
