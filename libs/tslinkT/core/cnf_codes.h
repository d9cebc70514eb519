#pragma once
// The settings by code: TSLINKGetCnfMode/SetCnfMode (integers) and TSLINKGetCnfFactor/
// SetCnfFactor (doubles) over the settings record, the application flag (code 101, never saved)
// and the search window arithmetic. They work whether the library is open or closed; the
// notices to the status bar (command 37, the reflector constant, the guide light) go to the
// open library's host only.

int GetCnfMode(int code);
// 0, or -1 for a refused code or value (nothing changes then).
int SetCnfMode(int code, int value);
double GetCnfFactor(int code);
int SetCnfFactor(int code, double value);

// The application flag back to 0 (library load; tests).
void ResetAppFlag();

struct SearchSpan {
    int start;
    int end;
};
// The span given a new width around its present centre (all in 0..1295999).
SearchSpan ResizeSpan(SearchSpan span, int width);
// The span moved so that it starts half its width before the angle a.
SearchSpan RecenterSpan(SearchSpan span, int a);
