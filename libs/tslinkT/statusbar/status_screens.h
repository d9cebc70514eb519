#pragma once
// The two library screens the status bar opens by itself: the electronic level after each
// connection and on a tilt alarm, and the wait screen while a turn or a search runs. Made once
// with the window and run modally on its thread.

#include "libs/tslinkT/screens/tilt_dialog.h"
#include "libs/tslinkT/screens/wait_dialog.h"

struct TsStatusScreens {
    TiltDialog level;
    WaitDialog wait;
};
