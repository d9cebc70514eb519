/*
 * Holds the library's state, built on the first call.
 */
#include "libs/tablestore/state.h"

namespace olza::tablestore {

State& state() {
    static State s;
    return s;
}

} // namespace olza::tablestore
