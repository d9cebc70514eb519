#pragma once
// The one loaded profile program: the current modeless screen and the switch between screens,
// the end request and the write-error box.

#include "platform/core/types.h"

#include <memory>

class CDialog;

namespace olza::profobs {

struct ProfProgram {
    std::unique_ptr<CDialog> screen;
    // The screen closed last: it lives on until the next switch, which usually starts in one of
    // its own handlers.
    std::unique_ptr<CDialog> retired;
};

ProfProgram& Program();

// Destroys the current screen and, for 129, 131, 132, 140, 141 or 142, opens that one; any other
// id leaves no screen current.
void ProfShowScreen(int id);
// Asks the host to end the program.
void ProfEndProgram();
void ProfShowWriteError();

} // namespace olza::profobs
