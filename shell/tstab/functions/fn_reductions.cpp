/*
 * Binds the reductions table to the instrument library's functions, listed in the struct's field
 * order, and shares one instance.
 */
#include "shell/tstab/functions/fn_reductions.h"

#include "libs/tslink/tslink.h"

namespace olza::tstab {

const FnReductions& InstrumentReductions() {
    static const FnReductions reductions{TSLINKRoundDist,  TSLINKRoundPercent, TSLINKRoundAngle,
                                         TSLINKGetCnfMode, TSLINKCalcHD,       TSLINKCalcVD};
    return reductions;
}

} // namespace olza::tstab
