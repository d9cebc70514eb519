/*
 * Holds the one state record of the run, created at first use and refilled by StartProgram.
 */
#include "programs/kinobs/program.h"

namespace olza::kinobs {

ProgramState& Program() {
    static ProgramState state;
    return state;
}

void StartProgram(int number, const std::u16string& title) {
    ProgramState& p = Program();
    p.number = number;
    p.title = title;
    p.vrs = number == kProgramVrs;
}

} // namespace olza::kinobs
