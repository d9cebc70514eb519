#pragma once
// The face-2 image between the window thread, which draws it while idle, and the link thread,
// which sends what changed (command 22).

#include "libs/tslinkT/core/face2_frame.h"

TsFace2Exchange& Face2Exchange();
