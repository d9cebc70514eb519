// The ordinals of the instrument interface, the same as the instrument libraries': program
// libraries import these functions by number.

#include "platform/kernel/ordinals.h"

// Pairs the numbers 1 to 71, without gaps, with the names of the exported functions, so that an
// importer holding just a number reaches the function it was built for. If 11 and 12 changed
// places, a caller of TSLINKGetAngleData, which returns an int, would land in TSLINKGetDistData,
// which returns a double, and the load itself would still succeed. A number in use must therefore
// keep its function, and a new entry needs the number the instrument libraries give it. Binding
// does not depend on these numbers: bind_and_init looks the library's functions up by name.
OLZA_ORDINAL_TABLE({1, "TSLINKInit"}, {2, "TSLINKFini"}, {3, "TSLINKHwnd"}, {4, "TSLINKStartDist"},
                   {5, "TSLINKStartDistWithAve"}, {6, "TSLINKStopDist"}, {7, "TSLINKGetMsrMode"},
                   {8, "TSLINKGetDistStatus"}, {9, "TSLINKGetCnfMode"}, {10, "TSLINKGetCnfFactor"},
                   {11, "TSLINKGetAngleData"}, {12, "TSLINKGetDistData"}, {13, "TSLINKGetPercentData"},
                   {14, "TSLINKRoundAngle"}, {15, "TSLINKRoundDist"}, {16, "TSLINKRoundPercent"},
                   {17, "TSLINKGenAngleString"}, {18, "TSLINKGenDistString"}, {19, "TSLINKGenPercentString"},
                   {20, "TSLINKXchgV0Dir"}, {21, "TSLINKSetRotateAngle"}, {22, "TSLINKSttRotateAngle"},
                   {23, "TSLINKDlgExecute"}, {24, "TSLINKKeybdEnable"}, {25, "TSLINKInputHAngle"},
                   {26, "TSLINKCalcPPM"}, {27, "TSLINKRevAngle"}, {28, "TSLINKSetMsrMode"},
                   {29, "TSLINKSetCnfMode"}, {30, "TSLINKSetCnfFactor"}, {31, "TSLINKReverseAngle"},
                   {32, "TSLINKGetStatus"}, {33, "TSLINKGetAngleFace"}, {34, "TSLINKPlaySound"},
                   {35, "TSLINKGetInstInfo"}, {36, "TSLINKRotateAngle"}, {37, "TSLINKPrismHold"},
                   {38, "TSLINKSetBackSight"}, {39, "TSLINKAdjustFace2"}, {40, "TSLINKCalcHD"},
                   {41, "TSLINKCalcVD"}, {42, "TSLINKReverseHAngle"}, {43, "TSLINKReverseVAngle"},
                   {44, "TSLINKProcessEnable"}, {45, "TSLINKSetInpDialog"}, {46, "TSLINKComInit"},
                   {47, "TSLINKComSend"}, {48, "TSLINKComRecv"}, {49, "TSLINKSetFace2String"},
                   {50, "TSLINKClrFace2String"}, {51, "TSLINKGuideBeacon"}, {52, "TSLINKLaserPointer"},
                   {53, "TSLINKSearch"}, {54, "TSLINKCommandEnable"}, {55, "TSLINKSetIntData"},
                   {56, "TSLINKAutoFocus"}, {57, "TSLINKAutoFocus2"}, {58, "TSLINKGetCompensatorSw"},
                   {59, "TSLINKGetCompensatorCheck"}, {60, "TSLINKGetBattery"}, {61, "TSLINKSetAppNoNm"},
                   {62, "TSLINKClrAppNoNm"}, {63, "TSLINKAddPntObject"}, {64, "TSLINKClrPntObject"},
                   {65, "TSLINKCntSelObject"}, {66, "TSLINKGetSelObject"}, {67, "TSLINKJoystickStt"},
                   {68, "TSLINKJoystickEnd"}, {69, "TSLINKGetJoystickSpeed"}, {70, "TSLINKVideoOperation"},
                   {71, "TSLINKSetFrontPointAngle"});
