#pragma once
// The observation conditions of program 360 as settings, the run-long flags read at start and
// written at exit, and the shared next point number.

#include <string>

namespace olza::fixobs {

struct FixFlags {
    double fs = 0; // current target height, metres
    int kousiCheck = 1;
    int kousiSD = 1;
    int lockOff = 0;
};

int FixFaceCountIndex();     // AngCnt
int FixDistanceCountIndex(); // MsrCnt
int FixBacksightSetting();   // BackSet
int FixAutoTejun();
int FixAutoJunban();
int FixHangawaAutoMode();
int FixHangawaMsgFlg();
int FixGetScale(double* factor);
int FixGetProjection(double* elevation);
void FixWriteConditions(int faceIndex, int distanceIndex, int backsight, int scaleFlag, double scale,
                        int projectionFlag, double elevation);
void FixWriteAuto(int tejun, int junban);
void FixWriteHangawa(int autoMode, int msgFlag);

FixFlags FixLoadFlags();
void FixSaveFlags(const FixFlags& flags);

void FixNextPoint(int* number, std::u16string* name);
void FixAdvanceNextPoint(int number, const std::u16string& name);

} // namespace olza::fixobs
