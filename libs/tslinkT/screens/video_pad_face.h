#pragma once
// The faces of the turn pads, drawn rather than kept as bitmaps: a grey disc with four arrows,
// the pressed one lit; the one-degree step pad (four arrow buttons around a square); the speed
// scale (five cells, those up to the speed filled).

#include "libs/tslinkT/screens/video_control_geometry.h"

#include "platform/core/types.h"

void DrawTurnPad(HDC dc, int left, int top, int size, TurnDirection lit);
void DrawStepPad(HDC dc, int left, int top, int size, TurnDirection lit);
void DrawSpeedScale(HDC dc, int left, int top, int width, int height, int speed);
