#pragma once
// The send program's settings for one run: program and title, the choices of the main screen
// (kind, device, format and remarks also kept in the settings store), the output file name
// (memory only) and the detail settings of the selection screen.

#include "platform/core/types.h"

namespace olza::planesend {

void SetProgramContext(int programNo, const WCHAR* title);
void GetProgramTitle(WCHAR* out); // 20 characters with the terminator
int GetProgramNo();
int IsProgram353();
int IsProgram361();

// Reads kind, device, format and remarks from the store; clears the rest.
void LoadSendSettings();

int GetSendKind();
void SetSendKind(int index); // combo index within the program's group
int GetSendDevice();         // 0 RS-232C, 1 file
void SetSendDevice(int v);
int GetSendFormat(); // 0 standard, 1 APA
void SetSendFormat(int v);
int GetSendMemo();
void SetSendMemo(int v);
void GetSendFileName(WCHAR* out); // 260 characters with the terminator
void SetSendFileName(const WCHAR* name);
int GetStationSendMode();
void SetStationSendMode(int v);
void GetPartialRange(int* flag, int* low, int* high);
void SetPartialRange(int flag, int a, int b);
int GetTypeFilterOn();
void SetTypeFilterOn(int v);
int GetTypeFilterIndex();
void SetTypeFilterIndex(int v);

} // namespace olza::planesend
