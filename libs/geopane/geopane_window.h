#pragma once
// The map window's exports: one window per process inside a host window, its view, display
// switches and redraw. The store's exports are in geopane.h.

#include "libs/geopane/geopane.h"

class CWnd;

GEOPANE_API int32_t MapWin_Crt(CWnd* parent, int32_t left, int32_t top, int32_t right, int32_t bottom,
                               int32_t fresh);
GEOPANE_API int32_t MapWin_Del();
GEOPANE_API int32_t MapWin_EvtWnd(CWnd* host);
GEOPANE_API void MapWin_SetSysBtn(int32_t show);
GEOPANE_API void MapWin_SetMapBtn(int32_t show);
GEOPANE_API int32_t MapWin_GetMapBtn();
GEOPANE_API int32_t MapWin_DrwFlg(int32_t on);
GEOPANE_API int32_t MapWin_Drw();
GEOPANE_API int32_t MapWin_DrwAll();
GEOPANE_API int32_t MapWin_SetAng(int32_t degrees);
GEOPANE_API int32_t MapWin_GetAng(int32_t* degrees);
GEOPANE_API void MapWin_Pan(double x, double y);
GEOPANE_API void MapWin_Zom(double x1, double y1, double x2, double y2);
GEOPANE_API int32_t MapWin_GetMinMax(double* minX, double* minY, double* maxX, double* maxY);
GEOPANE_API int32_t MapWin_ChkCrd(double x, double y, int32_t* inside);
GEOPANE_API void MapWin_SetLay(const int32_t* layers);
GEOPANE_API void MapWin_GetLay(int32_t* layers);

// The background image: pixel (column1, row1) on world (x1, y1), (column2, row2) on (x2, y2).
GEOPANE_API int32_t MapdbHai_Bmp(const char16_t* path, int32_t column1, int32_t row1, double x1, double y1,
                                 int32_t column2, int32_t row2, double x2, double y2);
// Drops the background image and turns the view upright (the drawing files belong to the
// store's background part).
GEOPANE_API int32_t MapdbHai_Ini();
