#pragma once
// castlink: the NTRIP client of the suite (NTRIP version 1 over TCP). Texts are 8-bit; 0 is
// success unless stated. One data connection per process, used from the GUI thread.

extern "C" {

// The connection entries Ntrip_Connect accepts, separated by ","; the result is their count
// (0 when none fits the buffer).
int Ntrip_Get_Connect_List(char* buf, int size);
// Caster address (at most 260 bytes), port, user and password (kept in memory only), and the
// protocol version (0: NTRIP version 1, the only one). -1 for a bad argument.
int Ntrip_Set_Param(const char* address, int port, const char* user, const char* password, int version);
// Brings up the data connection of an entry: -3 when one is up, -4 for an unknown entry.
int Ntrip_Connect(const char* entry);
// Asks the caster's source table for the mount point: -1 when it is not there (or the name could
// not be part of a request), -5 when the caster does not answer.
int Ntrip_Set_MountPoint(const char* mountPoint);
// Logs in to the mount point: -1 for a wrong user or password (or a refused mount point), -5
// when the caster does not answer within 10 s.
int Ntrip_Login(void);
// -2 when nothing was connected.
int Ntrip_Disconnect(void);
// The bytes received since the last call, at most size; 0 when none has come, -1 when there is
// no data stream (never logged in, or the caster closed it). Never blocks.
int Ntrip_Get(char* buf, int size);
// Discards what has been received and not yet taken.
void Ntrip_Clear(void);
// Sends a text to the caster; the number of bytes sent, -1 without a data stream.
int Ntrip_Put(const char* text, int len);

} // extern "C"
