#pragma once
// The map library: the map store's records and exports. One map store per process, driven from
// one thread (the host's user-interface thread); every export returns 0 for success and a
// negative code for failure (-1 not found or nothing to do, -2 store or table not open).

#include <cstddef>
#include <cstdint>

// Element ids: kind x 100000000 + serial part (map point 0, line 1, polyline 2, text 3,
// CAD point 5, CAD line 6, CAD polyline 7, current-state figure 9, temporary element 10).
using MapElementId = int32_t;

// A map point.
struct MapPntRec {
    int32_t number;
    char16_t name[20]; // NUL-terminated
    double x;          // north (m)
    double y;          // east (m)
    double z;
    int32_t zKnown; // 1 when z holds a height; any non-zero value is stored as 1
    int32_t layer;  // 0-99
    int32_t mark;   // 0-999
    int32_t colour; // 0-99
    int32_t source; // the caller's origin code, kept as given
};
static_assert(sizeof(MapPntRec) == 96);
static_assert(offsetof(MapPntRec, name) == 4);
static_assert(offsetof(MapPntRec, x) == 48);
static_assert(offsetof(MapPntRec, y) == 56);
static_assert(offsetof(MapPntRec, z) == 64);
static_assert(offsetof(MapPntRec, zKnown) == 72);
static_assert(offsetof(MapPntRec, layer) == 76);
static_assert(offsetof(MapPntRec, mark) == 80);
static_assert(offsetof(MapPntRec, colour) == 84);
static_assert(offsetof(MapPntRec, source) == 88);

// The seven drawing attributes of a line or polyline, each 0-99.
struct MapPlyAttr {
    int32_t layer;
    int32_t lineType; // 1 solid, 2 dotted, 3 dashed, 4 dash-dot, 5 dash-dot-dot
    int32_t width;
    int32_t pattern1;
    int32_t pattern2;
    int32_t pattern3;
    int32_t colour;
};
static_assert(sizeof(MapPlyAttr) == 28);

// A map line between two map points (element ids).
struct MapLinRec {
    int32_t start;
    int32_t end;
    int32_t layer;
    int32_t lineType;
    int32_t width;
    int32_t pattern1;
    int32_t pattern2;
    int32_t pattern3;
    int32_t colour;
};
static_assert(sizeof(MapLinRec) == 36);
static_assert(offsetof(MapLinRec, layer) == 8);
static_assert(offsetof(MapLinRec, colour) == 32);

// A map text.
struct MapStrRec {
    char16_t text[42]; // NUL-terminated, at most 41 characters
    double x;
    double y;
    double size;
    int32_t layer;  // 0-999
    int32_t flag;   // 0 or 1
    int32_t aux;    // 0-99
    int32_t colour; // 0-99
};
static_assert(sizeof(MapStrRec) == 128);
static_assert(offsetof(MapStrRec, x) == 88);
static_assert(offsetof(MapStrRec, size) == 104);
static_assert(offsetof(MapStrRec, layer) == 112);
static_assert(offsetof(MapStrRec, colour) == 124);

// The header of a current-state figure: kind 0 marks, 1 line, 2 text.
struct GenHeadRec {
    int8_t kind;
    uint8_t unused[3];
    int32_t layer;
    int32_t colour;
    union {
        struct {
            int32_t markOrType; // kind 0: mark; kind 1: line type
            int32_t width;      // kind 1
            int32_t pattern1;   // kind 1
            int32_t pattern2;
            int32_t pattern3;
        } line;
        char16_t text[42]; // kind 2: NUL-terminated, at most 41 characters
    };
    int32_t attribute;
};
static_assert(sizeof(GenHeadRec) == 100);
static_assert(offsetof(GenHeadRec, layer) == 4);
static_assert(offsetof(GenHeadRec, colour) == 8);
static_assert(offsetof(GenHeadRec, line) == 12);
static_assert(offsetof(GenHeadRec, text) == 12);
static_assert(offsetof(GenHeadRec, attribute) == 96);

struct MapTimeRec {
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t hour;
    int32_t minute;
    int32_t second;
};
static_assert(sizeof(MapTimeRec) == 24);

// A total-station observation: a station record (kind 0) or a sighting (kind 1).
struct HvdRec {
    int32_t kind; // only a low byte of 1 counts as a sighting
    int32_t instrumentPoint;
    int32_t targetPoint; // backsight (station record) or sighted point
    int32_t unused1;
    double horizontal;
    double vertical;
    int32_t hasDistance; // non-zero: a slope distance was measured
    int32_t unused2;
    double distance;
    double targetHeight;
    double instrumentHeight;
    int32_t attribute; // 0-99999
    int32_t unused3;
};
static_assert(sizeof(HvdRec) == 72);
static_assert(offsetof(HvdRec, horizontal) == 16);
static_assert(offsetof(HvdRec, hasDistance) == 32);
static_assert(offsetof(HvdRec, distance) == 40);
static_assert(offsetof(HvdRec, instrumentHeight) == 56);
static_assert(offsetof(HvdRec, attribute) == 64);

// A GNSS observation.
struct GpsRec {
    int32_t method;   // 0 VRS, 1 RTK, 2 DGPS
    int32_t fixState; // 0 fixed, 1-9 not fixed
    int32_t point;
    int32_t unused1;
    double position[3]; // as the caller gives them
    double antennaHeight;
    int32_t attribute; // 0-99999
    int32_t unused2;
};
static_assert(sizeof(GpsRec) == 56);
static_assert(offsetof(GpsRec, position) == 16);
static_assert(offsetof(GpsRec, antennaHeight) == 40);
static_assert(offsetof(GpsRec, attribute) == 48);

// CAD elements: free world coordinates, not tied to map points.
struct CadPntRec {
    double x;
    double y;
    int32_t layer;  // 0-99
    int32_t mark;   // 0-999
    int32_t colour; // 0-99
    int32_t unused;
};
static_assert(sizeof(CadPntRec) == 32);
static_assert(offsetof(CadPntRec, layer) == 16);
static_assert(offsetof(CadPntRec, colour) == 24);

struct CadLinRec {
    double x1, y1, x2, y2;
    int32_t layer; // each of the seven 0-99
    int32_t lineType;
    int32_t width;
    int32_t pattern1;
    int32_t pattern2;
    int32_t pattern3;
    int32_t colour;
    int32_t unused;
};
static_assert(sizeof(CadLinRec) == 64);
static_assert(offsetof(CadLinRec, layer) == 32);
static_assert(offsetof(CadLinRec, colour) == 56);

struct CadPlyAttr {
    int32_t closed; // 0 open, non-zero closed
    int32_t layer;  // each of the seven 0-99
    int32_t lineType;
    int32_t width;
    int32_t pattern1;
    int32_t pattern2;
    int32_t pattern3;
    int32_t colour;
};
static_assert(sizeof(CadPlyAttr) == 32);
static_assert(offsetof(CadPlyAttr, colour) == 28);

// The attribute blocks of background drawing items, kept as given (the drawing reads them).
struct BackgroundAttr {
    uint8_t bytes[24];
};
static_assert(sizeof(BackgroundAttr) == 24);
struct BackgroundTextAttr {
    uint8_t bytes[72];
};
static_assert(sizeof(BackgroundTextAttr) == 72);

// What the map window reads of those blocks when it draws them (little-endian).
struct BackgroundStyle { // in BackgroundAttr
    int32_t colour;      // colour number
    int32_t style;       // points: mark kind; others: line type (1 solid, any other dashed)
    int32_t width;       // pen width in pixels (lines, polylines, circles)
    int32_t unused;
    double size; // points: mark size in metres
};
static_assert(sizeof(BackgroundStyle) == sizeof(BackgroundAttr));
static_assert(offsetof(BackgroundStyle, width) == 8 && offsetof(BackgroundStyle, size) == 16);
struct BackgroundTextStyle { // in BackgroundTextAttr
    int32_t colour;
    int32_t unused;
    double height;     // metres
    char16_t text[28]; // ends at its first NUL, else after 28 units
};
static_assert(sizeof(BackgroundTextStyle) == sizeof(BackgroundTextAttr));
static_assert(offsetof(BackgroundTextStyle, height) == 8 && offsetof(BackgroundTextStyle, text) == 16);

// A figure's extent as the painter keeps it: computed and flagged valid by the painter, made
// invalid by the store when the figure changes.
struct GenExtentEntry {
    int32_t valid;
    int32_t extent[4];
};
static_assert(sizeof(GenExtentEntry) == 20);

#define GEOPANE_API extern "C" __attribute__((visibility("default")))

// The store: opened (counted) by the map window, its databases outlive the process unless the
// last close removes them.
GEOPANE_API int32_t Mapdb_Opn(int32_t fresh);
GEOPANE_API void Mapdb_Lck();
GEOPANE_API int32_t Mapdb_Cls();
GEOPANE_API int32_t MapWin_ChkDat();
GEOPANE_API int32_t Mapdb_IdKnd(int32_t id);

// Map points.
GEOPANE_API int32_t MapdbPnt_Put(int32_t* id, MapPntRec rec);
GEOPANE_API int32_t MapdbPnt_Get(int32_t id, MapPntRec* rec);
GEOPANE_API int32_t MapdbPnt_GetNo(int32_t id, int32_t* number);
GEOPANE_API int32_t MapdbPnt_GetId(int32_t number, int32_t* id);
GEOPANE_API int32_t MapdbPnt_Top();
GEOPANE_API int32_t MapdbPnt_Red(int32_t* id, MapPntRec* rec);
GEOPANE_API int32_t MapdbPnt_Del(int32_t id);
GEOPANE_API int32_t MapdbPnt_DelNo(int32_t number);
GEOPANE_API int32_t MapdbPnt_GetCnt(int32_t* count);
GEOPANE_API int32_t MapdbPnt_GetFreNo(int32_t* number);

// Map lines.
GEOPANE_API int32_t MapdbLin_Put(int32_t* id, int32_t start, int32_t end, int32_t layer, int32_t lineType,
                                 int32_t width, int32_t pattern1, int32_t pattern2, int32_t pattern3,
                                 int32_t colour);
GEOPANE_API int32_t MapdbLin_Sek(int32_t a, int32_t b, int32_t* count);
GEOPANE_API int32_t MapdbLin_SekLst(int32_t* ids);
GEOPANE_API int32_t MapdbLin_Get(int32_t id, MapLinRec* rec);
GEOPANE_API int32_t MapdbLin_Top();
GEOPANE_API int32_t MapdbLin_Red(int32_t* id, MapLinRec* rec);
GEOPANE_API int32_t MapdbLin_Del(int32_t id);
GEOPANE_API int32_t MapdbLin_GetCnt(int32_t* count);

// Map polylines. The id list holds the vertices of the polyline read last or the polylines
// found by the last search.
GEOPANE_API int32_t MapdbPly_Put(int32_t* id, int32_t layer, int32_t lineType, int32_t width,
                                 int32_t pattern1, int32_t pattern2, int32_t pattern3, int32_t colour);
GEOPANE_API int32_t MapdbPly_Sel(int32_t id);
GEOPANE_API int32_t MapdbPly_Add(int32_t pointId);
GEOPANE_API int32_t MapdbPly_PutAll(int32_t* id, int32_t count, const int32_t* pointIds, int32_t layer,
                                    int32_t lineType, int32_t width, int32_t pattern1, int32_t pattern2,
                                    int32_t pattern3, int32_t colour);
GEOPANE_API int32_t MapdbPly_ChgPnt(int32_t id, int32_t count, const int32_t* pointIds);
GEOPANE_API int32_t MapdbPly_Chg(int32_t id, int32_t layer, int32_t lineType, int32_t width, int32_t pattern1,
                                 int32_t pattern2, int32_t pattern3, int32_t colour);
GEOPANE_API int32_t MapdbPly_Sek(int32_t pointId, int32_t* count);
GEOPANE_API int32_t MapdbPly_Get(int32_t id, int32_t* count, MapPlyAttr* attrs);
GEOPANE_API int32_t MapdbPly_GetLst(int32_t* ids);
GEOPANE_API int32_t MapdbPly_RedLst(int32_t* ids);
GEOPANE_API int32_t MapdbPly_SekLst(int32_t* ids);
GEOPANE_API int32_t MapdbPly_Top();
GEOPANE_API int32_t MapdbPly_Red(int32_t* id, int32_t* count, MapPlyAttr* attrs);
GEOPANE_API int32_t MapdbPly_Del(int32_t id);
GEOPANE_API int32_t MapdbPly_GetCnt(int32_t* count);

// Map texts.
GEOPANE_API int32_t MapdbStr_Put(int32_t* id, MapStrRec rec);
GEOPANE_API int32_t MapdbStr_Get(int32_t id, MapStrRec* rec);
GEOPANE_API int32_t MapdbStr_Top();
GEOPANE_API int32_t MapdbStr_Red(int32_t* id, MapStrRec* rec);
GEOPANE_API int32_t MapdbStr_Del(int32_t id);
GEOPANE_API int32_t MapdbStr_GetCnt(int32_t* count);

// Current-state figures. The id list holds the vertices of the figure read last or the figures
// found by the last search.
GEOPANE_API int32_t MapdbGen_Put(int32_t* id, GenHeadRec head);
GEOPANE_API int32_t MapdbGen_Sel(int32_t id);
GEOPANE_API int32_t MapdbGen_Add(int32_t pointId);
GEOPANE_API int32_t MapdbGen_PutAll(int32_t* id, int32_t count, const int32_t* pointIds, GenHeadRec head);
GEOPANE_API int32_t MapdbGen_PutAllTim(int32_t* id, int32_t count, const int32_t* pointIds, GenHeadRec head,
                                       MapTimeRec time);
GEOPANE_API int32_t MapdbGen_Get(int32_t id, int32_t* count, GenHeadRec* head, MapTimeRec* time);
GEOPANE_API int32_t MapdbGen_Top();
GEOPANE_API int32_t MapdbGen_Red(int32_t* id, int32_t* count, GenHeadRec* head, MapTimeRec* time);
GEOPANE_API int32_t MapdbGen_GetLst(int32_t* ids);
GEOPANE_API int32_t MapdbGen_RedLst(int32_t* ids);
GEOPANE_API int32_t MapdbGen_SekLst(int32_t* ids);
GEOPANE_API int32_t MapdbGen_Sek(int32_t pointId, int32_t* count);
GEOPANE_API int32_t MapdbGen_Del(int32_t id);
GEOPANE_API int32_t MapdbGen_GetCnt(int32_t* count);

// Observation records, addressed by their 0-based position in id order.
GEOPANE_API int32_t MapdbHvd_Put(int32_t position, HvdRec rec);
GEOPANE_API int32_t MapdbHvd_PutTim(int32_t position, HvdRec rec, MapTimeRec time);
GEOPANE_API int32_t MapdbHvd_Get(int32_t position, HvdRec* rec, MapTimeRec* time);
GEOPANE_API int32_t MapdbHvd_Top();
GEOPANE_API int32_t MapdbHvd_Red(HvdRec* rec, MapTimeRec* time);
GEOPANE_API int32_t MapdbHvd_Del(int32_t position);
GEOPANE_API int32_t MapdbHvd_GetCnt(int32_t* count);
GEOPANE_API int32_t MapdbGps_Put(int32_t position, GpsRec rec);
GEOPANE_API int32_t MapdbGps_PutTim(int32_t position, GpsRec rec, MapTimeRec time);
GEOPANE_API int32_t MapdbGps_Get(int32_t position, GpsRec* rec, MapTimeRec* time);
GEOPANE_API int32_t MapdbGps_Top();
GEOPANE_API int32_t MapdbGps_Red(GpsRec* rec, MapTimeRec* time);
GEOPANE_API int32_t MapdbGps_Del(int32_t position);
GEOPANE_API int32_t MapdbGps_GetCnt(int32_t* count);

// CAD points, lines and polylines. The vertex list holds the vertices of the polyline read last.
GEOPANE_API int32_t MapdbCdPnt_Put(int32_t* id, CadPntRec rec);
GEOPANE_API int32_t MapdbCdPnt_Get(int32_t id, CadPntRec* rec);
GEOPANE_API int32_t MapdbCdPnt_Top();
GEOPANE_API int32_t MapdbCdPnt_Red(int32_t* id, CadPntRec* rec);
GEOPANE_API int32_t MapdbCdPnt_Del(int32_t id);
GEOPANE_API int32_t MapdbCdPnt_GetCnt(int32_t* count);
GEOPANE_API int32_t MapdbCdLin_Put(int32_t* id, CadLinRec rec);
GEOPANE_API int32_t MapdbCdLin_Get(int32_t id, CadLinRec* rec);
GEOPANE_API int32_t MapdbCdLin_Top();
GEOPANE_API int32_t MapdbCdLin_Red(int32_t* id, CadLinRec* rec);
GEOPANE_API int32_t MapdbCdLin_Del(int32_t id);
GEOPANE_API int32_t MapdbCdLin_GetCnt(int32_t* count);
GEOPANE_API int32_t MapdbCdPly_Put(int32_t* id, int32_t count, const double* x, const double* y,
                                   CadPlyAttr attrs);
GEOPANE_API int32_t MapdbCdPly_Chg(int32_t id, CadPlyAttr attrs);
GEOPANE_API int32_t MapdbCdPly_Get(int32_t id, int32_t* count, CadPlyAttr* attrs);
GEOPANE_API int32_t MapdbCdPly_Top();
GEOPANE_API int32_t MapdbCdPly_Red(int32_t* id, int32_t* count, CadPlyAttr* attrs);
GEOPANE_API int32_t MapdbCdPly_GetLst(double* x, double* y);
GEOPANE_API int32_t MapdbCdPly_RedLst(double* x, double* y);
GEOPANE_API int32_t MapdbCdPly_GetIdx(int32_t index, double* x, double* y);
GEOPANE_API int32_t MapdbCdPly_RedIdx(int32_t index, double* x, double* y);
GEOPANE_API int32_t MapdbCdPly_Del(int32_t id);
GEOPANE_API int32_t MapdbCdPly_GetCnt(int32_t* count);

// The background drawing ("\HAI.DAT", "\HAI.XY"): display only, not part of the saved map.
GEOPANE_API int32_t MapdbHai_Pnt(BackgroundAttr attr, double x, double y);
GEOPANE_API int32_t MapdbHai_Lin(BackgroundAttr attr, double x1, double y1, double x2, double y2);
GEOPANE_API int32_t MapdbHai_Ply(BackgroundAttr attr, int32_t count, const double* x, const double* y);
GEOPANE_API int32_t MapdbHai_Cir(BackgroundAttr attr, double x, double y, double radius);
GEOPANE_API int32_t MapdbHai_Arc(BackgroundAttr attr, double x1, double y1, double x2, double y2, double x3,
                                 double y3);
GEOPANE_API int32_t MapdbHai_Clo(BackgroundAttr attr, double x1, double y1, double x2, double y2,
                                 double startRadius, double parameter, double endRadius);
GEOPANE_API int32_t MapdbHai_Str(BackgroundTextAttr attr, double x1, double y1, double x2, double y2);
GEOPANE_API int32_t MapdbHai_Ini();
GEOPANE_API int32_t MapdbHai_Cnt();

// The saved map file of a work record.
GEOPANE_API int32_t MapWin_SavDat(const char16_t* path);
// MapWin_LodDat's result for a map read whole but for its background picture, whose placement
// ties it to no place on the map: the picture is left out.
inline constexpr int32_t kMapWinPictureLeftOut = -6;
GEOPANE_API int32_t MapWin_LodDat(const char16_t* path);
