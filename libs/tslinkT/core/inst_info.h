#pragma once
// Library globals that keep their values while the library is closed: the instrument
// information record (filled at each connection), the compensator switch and the compensator
// check of the last tilt report.

#include "libs/tslink/tslink.h"

// Fills the record from the identity reply: the first 16 characters of the model and firmware
// texts, the serial number in decimal, the model code.
void SetInstInfo(const char* model, const char* firmware, long serial, int model_code);
TsInstInfo InstInfo();
void ResetInstInfo();

void SetCompensatorSwitch(int on);
int CompensatorSwitch();
void SetCompensatorCheck(int in_range);
int CompensatorCheck();
