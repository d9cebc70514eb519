#pragma once
// The one loaded stakeout program: the current modeless screen, the moves between screens and
// the end request.

#include "platform/core/types.h"

#include <memory>

class CDialog;

namespace olza::stakerun {

struct StakeProgram {
    std::unique_ptr<CDialog> screen;
    // The screen closed last: it lives on until the next move, which usually starts in one of
    // its own handlers.
    std::unique_ptr<CDialog> retired;
};

StakeProgram& Program();

// Closes the current screen and opens 129, 131 or 134; any other id only closes.
void StakeSwitchScreen(int id);
void StakeCloseScreen();
// Asks the host to end the program.
void StakePostEnd();

} // namespace olza::stakerun
