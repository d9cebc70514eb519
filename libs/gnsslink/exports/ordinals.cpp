// The ordinals by which programs bind the GNSS link.
#include "platform/kernel/ordinals.h"

// The numbers run from 1 to 34 without a gap. A program that binds by number reaches whatever
// function stands under it, so moving a name to another number would call a function with
// different parameters. Existing pairs must therefore stay as they are, and a new function takes a
// number not yet used.
OLZA_ORDINAL_TABLE({1, "GpsCommInit"}, {2, "GpsCommFini"}, {3, "GpsCommCreateWin"}, {4, "GpsCommDestroyWin"},
                   {5, "GpsCommSetBase"}, {6, "GpsCommGetPos3"}, {7, "GpsCommGetMask"}, {8, "GpsCommGetAnt"},
                   {9, "GpsCommRecParam"}, {10, "GpsCommRecON"}, {11, "GpsCommRecOFF"},
                   {12, "GpsCommRecSwitch"}, {13, "GpsCommGetBase"}, {14, "GpsCommRoverRestart"},
                   {15, "GpsCommDialup"}, {16, "GpsCommDialcut"}, {17, "GpsCommVRSMove"},
                   {18, "GpsCommSetMode"}, {19, "GpsCommGetPosRec"}, {20, "GpsCommVRSMovePT"},
                   {21, "GpsCommGetRecvInfo"}, {22, "GpsCommPauseWin"}, {23, "GpsCommSetFixPos"},
                   {24, "GpsCommVRSMode"}, {25, "GpsCommGetConnect"}, {26, "GpsCommDlgAnt"},
                   {27, "GpsCommSetAnt"}, {28, "GpsCommGetInternal"}, {29, "GpsCommRadioParam"},
                   {30, "GpsCommGetSvs"}, {31, "GpsCommNtripGetEntry"}, {32, "GpsCommNtripGetParam"},
                   {33, "GpsCommNtripSetParam"}, {34, "GpsCommNtripConnect"});
