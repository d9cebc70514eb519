#pragma once
// Plane-table settings: the values of program 310 in the settings store (the offset-line widths
// among the shared settings), and the offset-line state of the running process.

#include "platform/core/types.h"

extern "C" {

// Any value of program 310 by name: 0 read, 1 missing (text then empty).
int GetCmdJkn(const WCHAR* name, WCHAR* text);
void SetCmdJkn(const WCHAR* name, const WCHAR* text);

// Names come back with at most 19 characters: callers pass buffers of 20 or more.
int JknGetSnap(void);
void JknPutSnap(int snap);
void JknGetSttNoNm(int* number, WCHAR* name);
void JknPutSttNoNm(int number, const WCHAR* name);
void JknGetGpsNoNm(int* number, WCHAR* name);
void JknPutGpsNoNm(int number, const WCHAR* name);
int JknGetLayNo(void);
void JknPutLayNo(int layer);
int JknGetColorNo(void);
void JknPutColorNo(int colour);
int JknGetMarkNo(void);
void JknPutMarkNo(int mark);
int JknGetKessen(void);
void JknPutKessen(int on);
int JknGetHosya(void);
void JknPutHosya(int on);
void JknGetMapNoNm(int* number, WCHAR* name);
void JknPutMapNoNm(int number, const WCHAR* name);
int JknGetAutoSave(int* minutes);
void JknPutAutoSave(int on, int minutes);
int JknGetKansokuAreaChk(void);
int JknGetKansokuAreaDsp(void);
void JknGetKansokuArea(int* kind, double* x, double* y, int* width, int* height);
void JknPutKansokuArea(int check, int display, int kind, double x, double y, int width, int height);

// Offset line: switch and end points live in memory only; the widths are also stored.
void JknIniSokusen(void);
int JknGetSokusenSW(void);
int JknPutSokusenSW(int on);
void JknGetSokusenAB(int* a, int* b);
int JknPutSokusenAB(int a, int b);
int JknChkSokusenAB(void);
void JknGetSokusenLR(double* left, double* right);
void JknPutSokusenLR(double left, double right);

} // extern "C"
