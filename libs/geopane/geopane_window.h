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
// Where the host's button strip ends over the map window, in the parent's client coordinates (as
// MapWin_Crt's rectangle): the strip MapWin_SetSysBtn leaves free reaches that far, so that the
// map's area, its centre and its fit lie beside the buttons. 60 pixels from the client's left
// edge until the host says.
GEOPANE_API void MapWin_SetSysEdge(int32_t right);
GEOPANE_API void MapWin_SetMapBtn(int32_t show);
GEOPANE_API int32_t MapWin_GetMapBtn();
GEOPANE_API int32_t MapWin_DrwFlg(int32_t on);
GEOPANE_API int32_t MapWin_Drw();
GEOPANE_API int32_t MapWin_DrwAll();
// MapWin_DrwAll into the part of the map below the screen row `top` (a panel lying over the map's
// top): all data fitted there with the whole-map fit's border, and redrawn.
GEOPANE_API int32_t MapWin_DrwAllBelow(int32_t top);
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

// Picking: the host arms it and learns of each pick by a posted WM_COMMAND with its id.
GEOPANE_API void MapWin_SetPicEvt(int32_t elementCommand, int32_t coordinateCommand, int32_t mode,
                                  int32_t mask);
GEOPANE_API int32_t MapWin_GetPicCrd(double* x, double* y);
GEOPANE_API int32_t MapWin_GetPicCnt(int32_t* count);
GEOPANE_API int32_t MapWin_GetPicId(int32_t* ids);
GEOPANE_API int32_t MapWin_GetPicIdxId(int32_t position, int32_t* id);
GEOPANE_API int32_t MapWin_GetElmCrd(int32_t vertexId, double* x, double* y);
GEOPANE_API int32_t MapWin_SetSelPicId(int32_t keep);
GEOPANE_API int32_t MapWin_PicWav();
GEOPANE_API int32_t MapWin_GetDblLen(int32_t pixels, double* metres);

// The selection, drawn highlighted.
GEOPANE_API int32_t MapWin_SetSelId(int32_t count, const int32_t* ids);
GEOPANE_API int32_t MapWin_ClrSelId();
GEOPANE_API int32_t MapWin_DelSelId(int32_t count, const int32_t* ids);

// Ten temporary elements, ids 1000000001 to 1000000010, in memory only.
GEOPANE_API int32_t MapdbTmp_Put(int32_t* id);
GEOPANE_API int32_t MapdbTmp_Pnt(int32_t id, int32_t colour, int32_t mark, int32_t size, double x, double y);
GEOPANE_API int32_t MapdbTmp_Lin(int32_t id, int32_t colour, int32_t lineType, int32_t width, double x1,
                                 double y1, double x2, double y2);
GEOPANE_API int32_t MapdbTmp_Cir(int32_t id, int32_t colour, int32_t lineType, int32_t width, double x,
                                 double y, double radius);
GEOPANE_API int32_t MapdbTmp_Ply(int32_t id, int32_t colour, int32_t lineType, int32_t width, int32_t count,
                                 const double* x, const double* y);
GEOPANE_API int32_t MapdbTmp_Arc(int32_t id, int32_t colour, int32_t lineType, int32_t width, double x1,
                                 double y1, double x2, double y2, double radius);
GEOPANE_API int32_t MapdbTmp_Del(int32_t id);
GEOPANE_API int32_t MapdbTmp_UnDelSet(int32_t id);
GEOPANE_API int32_t MapdbTmp_DelAll();
GEOPANE_API int32_t MapdbTmp_DelAllMax();

// Memo strokes and measuring under the stylus.
GEOPANE_API void MapWin_MemOn();
GEOPANE_API void MapWin_MemOff();
GEOPANE_API void MapWin_MesOn(CWnd* readout);
GEOPANE_API void MapWin_MesOff();

// The moving marker.
GEOPANE_API int32_t MapdbMvPnt_Stt(int32_t colour, int32_t mark, int32_t size);
GEOPANE_API int32_t MapdbMvPnt_Rub(double x, double y);
GEOPANE_API int32_t MapdbMvPnt_Mov(double x, double y);
GEOPANE_API int32_t MapdbMvPnt_End();

// Vertex entry with its rubber line; every family name of one row is one function.
GEOPANE_API int32_t MapdbVo_Stt();
GEOPANE_API int32_t MapdbGen_VoStt();
GEOPANE_API int32_t MapdbCdPly_VoStt();
GEOPANE_API int32_t MapdbCdPly_VoInf(CadPlyAttr attrs);
GEOPANE_API int32_t MapdbVo_Add(double x, double y);
GEOPANE_API int32_t MapdbGen_VoAddXY(double x, double y);
GEOPANE_API int32_t MapdbCdPly_VoAdd(double x, double y);
GEOPANE_API int32_t MapdbGen_VoAdd(int32_t pointId);
GEOPANE_API int32_t MapdbVo_Del();
GEOPANE_API int32_t MapdbGen_VoDel();
GEOPANE_API int32_t MapdbCdPly_VoDel();
GEOPANE_API int32_t MapdbVo_Get(int32_t* count);
GEOPANE_API int32_t MapdbGen_VoGet(int32_t* count);
GEOPANE_API int32_t MapdbCdPly_VoGet(int32_t* count);
GEOPANE_API int32_t MapdbVo_Lst(double* x, double* y);
GEOPANE_API int32_t MapdbCdPly_VoLst(double* x, double* y);
GEOPANE_API int32_t MapdbGen_VoLst(int32_t* ids, double* x, double* y);
GEOPANE_API int32_t MapdbVo_Idx(int32_t index, double* x, double* y);
GEOPANE_API int32_t MapdbGen_VoIdx(int32_t index, int32_t* pointId, double* x, double* y);
GEOPANE_API int32_t MapdbVo_End();
GEOPANE_API int32_t MapdbGen_VoEnd();
GEOPANE_API int32_t MapdbCdPly_VoEnd(int32_t store, int32_t* id);
