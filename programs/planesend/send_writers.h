#pragma once
// The writers of each data kind and format: a start step per work record and an output step
// called once per tick. Start: 0 send the record, -1 skip it silently, a send error code.
// Step: -1 more to come, 0 the record is finished, a send error code from SendLine.

#include "platform/core/types.h"

namespace olza::planesend {

struct SendWriter {
    int (*start)(HWND progress, int workRecord);
    int (*step)();
};

// The writer of the kind (0..12) and format (0 standard, 1 APA).
const SendWriter& WriterFor(int kind, int format);

// For tests: a table of 13 x 2 writers in kind order, standard before APA; nullptr puts the
// program's own back.
void SetSendWriters(const SendWriter* table);

// Every line a writer produces passes here (SendLine unless a test puts its own sink in;
// nullptr puts SendLine back).
int WriterLine(const char* line);
void SetWriterLineSink(int (*sink)(const char* line));

// The station (controls 1022, 1023) and the sighted point (1024, 1025) on the progress screen.
void ShowWriterStation(HWND dialog, int pointNo);
void ShowWriterPoint(HWND dialog, int pointNo);

// The standard writer of plane observation work records.
int StdPlaneStart(HWND dialog, int workRecord);
int StdPlaneStep();
// The standard writer of control-point observation work records.
int StdCtrlStart(HWND dialog, int workRecord);
int StdCtrlStep();
// The standard writer of projection (kind 9) and boundary point (kind 10) observation work records.
int StdSpurStart(HWND dialog, int workRecord, int kind);
int StdSpurStep();
// The standard writers of the set-up kinds: coordinate collector (2), face measurement (3),
// coordinate check (4), fixed-point measurement (5), stakeout results (6, variant 0) and coordinate
// observation (7, variant 1).
int StdGrabStart(HWND dialog, int workRecord);
int StdGrabStep();
int StdFaceStart(HWND dialog, int workRecord);
int StdFaceStep();
int StdCheckStartA(HWND dialog, int workRecord);
int StdCheckStartB(HWND dialog, int workRecord);
int StdCheckStep();
int StdStakeStart(HWND dialog, int workRecord, int variant);
int StdStakeStep(int variant);
// The TENKEN writer of boundary-distance work records (kind 1), in both format settings.
int StdTenkenStart(HWND dialog, int workRecord);
int StdTenkenStep();
// The standard writer of fixed-point observation work records (kinds 11 and 12).
int StdFixStart(HWND dialog, int workRecord);
int StdFixStep();

// The APA writers of the traverse kinds: plane (0), control point (8), projection (9) and
// boundary point (10) observation.
int StartPlaneApa(HWND dialog, int workRecord);
int StepPlaneApa();
int StartCtrlApa(HWND dialog, int workRecord);
int StepCtrlApa();
int StartSpurApa(HWND dialog, int workRecord, int kind);
int StepSpurApa();
// The APA writers of the single-station kinds: coordinate collector (2), face measurement (3),
// coordinate check (4, program 35) and fixed-point measurement (5, program 36), stakeout results
// (6, variant 0) and coordinate observation (7, variant 1), reference coordinate and fixed-point
// observation (11, 12).
int StartGrabApa(HWND dialog, int workRecord);
int StepGrabApa();
int StartFaceApa(HWND dialog, int workRecord);
int StepFaceApa();
int StartCheckApa(HWND dialog, int workRecord, int program);
int StepCheckApa();
int StartStakeApa(HWND dialog, int workRecord, int variant);
int StepStakeApa(int variant);
int StartFixApa(HWND dialog, int workRecord);
int StepFixApa();

} // namespace olza::planesend
