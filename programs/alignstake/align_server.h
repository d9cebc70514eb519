#pragma once
// The program's alignment server: one object of the outside alignment library from the
// program's start to its exit, told the pitch of each route loaded, and the two ways a position
// along the route is shown (added distance, station and plus).

#include <cstdint>

class Cal_Server;

namespace olza::align {

void AlignServerStart();
void AlignServerEnd();
// Null outside start and exit.
Cal_Server* AlignServer();

// The pitch of the route just loaded (whole metres).
void AlignServerSetPitch(int pitch);
// 0, or -1 without a server or when the server refuses the value (the outputs untouched).
int AlignStationPlus(double addDist, int32_t* station, double* plus);
int AlignAddDistance(int32_t station, double plus, double* addDist);

} // namespace olza::align
