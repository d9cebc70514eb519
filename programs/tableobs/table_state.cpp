/*
 * Keeps one shared state object, built on the first Get call.
 */
#include "programs/tableobs/table_state.h"

namespace olza::tableobs {

PlaneTableState& PlaneTableState::Get() {
    static PlaneTableState s;
    return s;
}

} // namespace olza::tableobs
