// A new chain: no station, the settings read afresh; the figure state and held records stay.

#include "libs/tablestore/gnss_reduce.h"
#include "libs/tablestore/state.h"
#include "libs/tablestore/tablestore.h"

#include "libs/tslink/tslink.h"

using namespace olza::tablestore;

void HeiDbInit(void) {
    State& s = state();
    s.orientation = Orientation{};
    s.chain.count = 0;
    s.chain.lastId = 0;
    s.chain.lastX = 0;
    s.chain.lastY = 0;
    s.source = 1;
    s.verticalMode = TSLINKGetCnfMode(10);
    read_geodetic_settings();
}
