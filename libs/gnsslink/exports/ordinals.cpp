// The ordinals by which programs bind the GNSS link.
#include "platform/kernel/ordinals.h"

OLZA_ORDINAL_TABLE({1, "GpsCommInit"}, {2, "GpsCommFini"}, {6, "GpsCommGetPos3"}, {7, "GpsCommGetMask"},
                   {8, "GpsCommGetAnt"}, {13, "GpsCommGetBase"}, {19, "GpsCommGetPosRec"},
                   {21, "GpsCommGetRecvInfo"}, {25, "GpsCommGetConnect"}, {28, "GpsCommGetInternal"},
                   {30, "GpsCommGetSvs"}, {31, "GpsCommNtripGetEntry"}, {32, "GpsCommNtripGetParam"},
                   {33, "GpsCommNtripSetParam"});
