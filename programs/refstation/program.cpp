/*
 * Keeps one process-wide state object, created on first use, which StartProgram resets to defaults
 * before filling in the new run.
 */
#include "programs/refstation/program.h"

namespace olza::refstation {

ProgramState& Program() {
    static ProgramState state;
    return state;
}

void StartProgram(int number, const std::u16string& title, int32_t workRecord) {
    ProgramState& p = Program();
    p = ProgramState{};
    p.number = number;
    p.title = title;
    p.currentBase = workRecord;
}

} // namespace olza::refstation
