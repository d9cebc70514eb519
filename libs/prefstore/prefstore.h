#pragma once
// The settings store: the registry tree under HKLM "Software\Morvane\olza" with its per-site
// backups, the system settings, the GNSS settings file and the phone book.
// All texts are UTF-16; every text result goes to a caller buffer of 260 characters.

#include "platform/core/types.h"

extern "C" {

// Registry tree and per-program settings. Key types: 0 Program\Standard, 1 Program\Option,
// 2 Data\Joken, 3 Data\System; any other type names the product key itself.
void GetJknKey(int type, WCHAR* path);
// 0 when read, 1 when missing (text then empty). 99999 is Data\Joken\Common, 99998 Data\System\Util.
int GetAppJkn(int programNo, const WCHAR* name, WCHAR* text);
void SetAppJkn(int programNo, const WCHAR* name, const WCHAR* text);
int GetIntJkn(const WCHAR* name);
void SetIntJkn(const WCHAR* name, int value);
void GetStrJkn(const WCHAR* name, WCHAR* text);
void SetStrJkn(const WCHAR* name, const WCHAR* text);
int JKJknInit(void);
void JKJknReset(void);

// Per-site backup files PSTREG.JKN, POPREG.JKN, JKNREG.JKN, SYSREG.JKN.
int BackupJkn(int type);
int RestoreJkn(int type);
int LoadJkn(const WCHAR* path);
int WriteJkn(const WCHAR* path);

// Site and data folder.
int GetGenbaNo(void);
void GetGenbaName(WCHAR* name);
void SetGenbaNo(int number);
void SetGenbaName(const WCHAR* name);
int GetDataAreaNo(void);
void SetDataAreaNo(int area);
void Get_olzaData(WCHAR* path);

// RS-232C parameters of the collector's port (codes: speed 0 9600, 1 4800, 2 2400, 3 1200;
// length 0 seven, 1 eight bits; parity 0 even, 1 odd, 2 none; stop 0 one, 1 two bits).
void GetRsPara(int* bps, int* len, int* parity, int* stop);
void GetRsParaSt(WCHAR* text);
void SetRsPara(int bps, int len, int parity, int stop);
void GetRsPort(WCHAR* port);
void SetRsPort(const WCHAR* port);

// Instrument list (Data\System\Ts, entries "Ts000" to "Ts099").
int GetTsJkn(void);
void SetTsJkn(int model);
int GetTsList(int index, WCHAR* name);
int GetTsParaSt(int model, WCHAR* text);
int GetTsPara(int model, int which, int* bps, int* len, int* parity, int* stop, int* flag, int* number);
void SetTsList(int model, int bps, int len, int parity, int stop, int flag);
int GetTsNumber(const WCHAR* name);
void GetTsName(int model, WCHAR* name);
int GetTsMsrModeUmu(int model);
int GetTsDllName(int model, WCHAR* first, WCHAR* second);

int GetCommandName(int programNo, WCHAR* name);

// GNSS settings file "\Disk\olzadata\gpjoken.cfg". Setters return 1 when the (last) entry was
// written inside its existing section, 0 when it was appended or nothing could be written.
int GetGpsRadio(int index);
int SetGpsRadio(int index, int value);
int GetRadioJkn(int kind, int* port, int* bps, int* parity, int* cts);
void SetRadioJkn(int kind, int port, int bps, int parity, int cts);
int GetModemJkn(WCHAR* init, WCHAR* dial, WCHAR* answer, WCHAR* escape, WCHAR* hangup, int* timeout,
                int* transfer);
int SetModemJkn(const WCHAR* init, const WCHAR* dial, const WCHAR* answer, const WCHAR* escape,
                const WCHAR* hangup, int timeout, int transfer);
int GetDgpsProtcal(void);
int SetDgpsProtcal(int protocol);
int GetDgpsRadioJkn(int* port, int* bps, int* parity, int* tel, int* input);
int SetDgpsRadioJkn(int port, int bps, int parity, int tel, int input);
int GetDgpsRoverJkn(int* bps, int* dlen, int* parity, int* stop);
int SetDgpsRoverJkn(int bps, int dlen, int parity, int stop);
int GetNMEAJkn(int* output, int* port, int* bps, int* len, int* parity, int* stop, int* cts);
int SetNMEAJkn(int output, int port, int bps, int len, int parity, int stop, int cts);
int GetNMEACnt(int* count);
int SetNMEACnt(int count);
void GetNMEAInf(int index, int* type, int* rate);
void SetNMEAInf(int index, int type, int rate);
int GetGpsPortJkn(int* port, WCHAR* address, int* ask);
int SetGpsPortJkn(int port, const WCHAR* address, int ask);
int GetGpsTrack(int index);
int SetGpsTrack(int index, int value);
int GetGpsFormat(int index);
int SetGpsFormat(int index, int value);
int GetVrsServer(void);
int SetVrsServer(int value);
int GetVrsService(void);
int SetVrsService(int value);

// Phone book "\Disk\olzadata\TELPHONE.DAT" of up to 200 entries; flag 2 marks the default.
void JtelLoad(void);
void JtelSave(void);
int JtelGetCnt(void);
int JtelGet(int index, WCHAR* name, WCHAR* number, int* flag);
void JtelPut(int index, const WCHAR* name, const WCHAR* number, int flag);
void JtelAdd(const WCHAR* name, const WCHAR* number, int flag);
int JtelGetDefIdx(void);
int JtelGetDefDat(WCHAR* name, WCHAR* number, int* flag);
void JtelInit(void);

} // extern "C"
