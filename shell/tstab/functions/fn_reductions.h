#pragma once
// The instrument library's rounding and reductions that the built-in measuring functions use,
// gathered so that their calculations can also run on plain arithmetic without an instrument.

namespace olza::tstab {

struct FnReductions {
    double (*round_dist)(double);             // to the millimetre
    double (*round_percent)(double);          // to 0.01 %
    int (*round_angle)(int arcsec, int step); // to the least angle step
    int (*cnf_mode)(int code);
    double (*calc_hd)(double sd, double sinZ, double sin2Z);
    double (*calc_vd)(double sd, double sinZ, double cosZ);
};

// Through the bound instrument library (its switched-on reductions included).
const FnReductions& InstrumentReductions();

} // namespace olza::tstab
