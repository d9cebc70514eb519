#pragma once
// The GNSS link interface: the GpsComm functions programs bind by ordinal (the ordinal of each is
// given before its declaration). Texts are UTF-16; the caller owns every buffer.

#include "libs/gnsslink/protocol/gps_pos_rec.h"
#include "platform/core/types.h"

#include <cstdint>

#define GNSSLINK_API extern "C" __attribute__((visibility("default")))

/*  1 */ GNSSLINK_API int GpsCommInit(void);
/*  2 */ GNSSLINK_API int GpsCommFini(void);
/*  6 */ GNSSLINK_API int GpsCommGetPos3(double* lat, double* lon, double* height);
/*  7 */ GNSSLINK_API int GpsCommGetMask(uint8_t* elevation, uint8_t* dop, uint8_t* satellites,
                                         uint32_t* age);
/*  8 */ GNSSLINK_API int GpsCommGetAnt(uint16_t* type, float* height);
/* 13 */ GNSSLINK_API int GpsCommGetBase(double* lat, double* lon, double* height);
/* 19 */ GNSSLINK_API int GpsCommGetPosRec(olza::gnss::GpsPosRec* rec);
// The model and serial texts are at most 31 characters; each buffer must hold 32.
/* 21 */ GNSSLINK_API int GpsCommGetRecvInfo(WCHAR* model, WCHAR* serial);
/* 25 */ GNSSLINK_API int GpsCommGetConnect(void);
/* 28 */ GNSSLINK_API int GpsCommGetInternal(void);
/* 30 */ GNSSLINK_API int GpsCommGetSvs(void);
// Entries are cut to the 260-character buffer; -1 past the end and for a negative index.
/* 31 */ GNSSLINK_API int GpsCommNtripGetEntry(int index, WCHAR* out);
// Texts in buffers of 260 characters. Set returns -1 when the settings file could not be written.
/* 32 */ GNSSLINK_API int GpsCommNtripGetParam(WCHAR* entry, WCHAR* address, int32_t* port, WCHAR* user,
                                               WCHAR* password, int32_t* format, int32_t* mount_check,
                                               WCHAR* mount);
/* 33 */ GNSSLINK_API int GpsCommNtripSetParam(const WCHAR* entry, const WCHAR* address, int32_t port,
                                               const WCHAR* user, const WCHAR* password, int32_t format,
                                               int32_t mount_check, const WCHAR* mount);
