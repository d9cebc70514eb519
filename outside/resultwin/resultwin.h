#pragma once
// resultwin: the figure window of the observation programs. One figure per process, drawn into
// the area of a control of the calling screen, in model coordinates: the first value runs up
// (plan X, north), the second to the right (plan Y, east). Points and lines carry a kind, a
// small integer naming a style; titled point kinds make the legend. Loaded by name; calls come
// from the GUI thread.

#include "platform/core/types.h"

#include <cstdint>

#define RESULTWIN_API __attribute__((visibility("default")))

// Style-word bits of KakWin_Lnk.
#define KAKWIN_SHOW_NUMBERS 0x100
#define KAKWIN_SHOW_NAMES 0x200
#define KAKWIN_OWN_BUTTONS 0x400 // the figure's own zoom and pan buttons

extern "C" {

// Creates the figure (an existing one is destroyed first); 0.
RESULTWIN_API int KakWin_Crt(void);
RESULTWIN_API void KakWin_Del(void);
// Places the figure over control areaCtrlId of screen; 0, or -1 without a figure or control.
// With a pickCmd other than 0 a tap on a point sends the screen WM_COMMAND with wParam pickCmd
// and lParam the point's id; with it, KAKWIN_OWN_BUTTONS (1024) numbers the points as well.
RESULTWIN_API int KakWin_Lnk(HWND screen, int areaCtrlId, int pickCmd, int style);
// Whether the next KakWin_Lnk gives the figure its own zoom and pan buttons (1) or none (0),
// whatever its style word says; until called, the style word decides.
RESULTWIN_API void KakWin_SetBtn(int on);
// The figure's window, or null.
RESULTWIN_API HWND KakWin_Wnd(void);
RESULTWIN_API void KakWin_Dsp(int show);

RESULTWIN_API void KakWin_PntHanTtl(int kind, const WCHAR* title);
RESULTWIN_API void KakWin_SelPntHan(int kind);
RESULTWIN_API void KakWin_SelLinHan(int kind);

// Enters a point of the selected kind; the same id replaces. 0, or -1 without a figure.
RESULTWIN_API int KakWin_EntPnt(int id, int shownNo, const WCHAR* name, double v1, double v2);
// A line of the selected kind between two entered points; -1 when either is missing.
RESULTWIN_API int KakWin_EntLin(int idA, int idB);
// Removes a point and its lines; -1 when it is not entered.
RESULTWIN_API int KakWin_DelEntPnt(int id, int shownNo, int r1, int r2);
// The 3-D view: points entered by plan X (north), Y (east) and height Z, by id (the same id
// replaces) in the kind selected; removed by id. KakWin_Dsp3D(1) shows them, in a fixed oblique
// projection, instead of the plan; (0) the plan again. KakWin_Drw then draws the view shown.
RESULTWIN_API int KakWin_EntPnt3(int id, int shownNo, const WCHAR* name, double x, double y, double z);
RESULTWIN_API int KakWin_DelEntPnt3(int id);
RESULTWIN_API void KakWin_Dsp3D(int on);
// The values a point was entered with; 0 when found, else -1 and the outs untouched.
RESULTWIN_API int KakWin_GetPntCrd(int id, double* v1, double* v2);

// A memo kept with an entered point (entering the point again drops it); 0, or -1 when the
// point is not entered. Read back into text of size units (cut, always ended); 0, or -1 and
// text untouched when the point is not entered.
RESULTWIN_API int KakWin_EntPntMem(int id, const WCHAR* memo);
RESULTWIN_API int KakWin_GetPntMem(int id, WCHAR* text, int size);

// Removes every entry (points, lines, figure elements) before a new set; titles stay.
RESULTWIN_API void KakWin_DrwClr(void);
// Figure elements: KakWin_FigStt(element, line kind) starts one, the Mdl calls add its pieces in
// model values (ends first; radii signed, positive turning right, 0 infinite) and KakWin_FigEnd
// ends it. Ending an element under the number of an earlier one replaces it. Pieces outside a
// started element are ignored.
RESULTWIN_API void KakWin_FigStt(int element, int lineKind);
RESULTWIN_API void KakWin_FigMdlLin(double x1, double y1, double x2, double y2);
RESULTWIN_API void KakWin_FigMdlArc(double x1, double y1, double x2, double y2, double radius);
RESULTWIN_API void KakWin_FigMdlClo(double x1, double y1, double x2, double y2, double startRadius,
                                    double paramA, double endRadius);
// A hollow circle about (a, b).
RESULTWIN_API void KakWin_FigMdlCir(double a, double b, double r);
RESULTWIN_API void KakWin_FigEnd(void);
// A point kind's six style attributes (0 shape, 2 colour, 3 size; kind_styles.h), read and set;
// 0, or -1 without an array. Kinds are shared: a caller gives back what it changed.
RESULTWIN_API int KakWin_GetPntHan(int kind, int32_t attributes[6]);
RESULTWIN_API int KakWin_ChgPntHan(int kind, const int32_t attributes[6]);
// A profile figure's vertical and horizontal scale factors: kept as set (1 and 1 as created)
// until read back; the drawing does not stretch by them. Get: 0, or -1 without a figure or out.
RESULTWIN_API void KakWin_SetTatYok(double vertical, double horizontal);
RESULTWIN_API int KakWin_GetTatYok(double* vertical, double* horizontal);
// 1: a scale bar at the bottom left of the figure; 0 (as created): none.
RESULTWIN_API void KakWin_SclBarDsp(int on);

// 0 after a full set of entries: fit the view to their extent; 1 after a change: keep the view.
RESULTWIN_API void KakWin_Drw(int mode);
// 1: from now on every entry redraws the figure by itself.
RESULTWIN_API void KakWin_DrwFlg(int on);

// As KakWin_Lnk, over the rectangle left, top, right, bottom of the window's client area.
RESULTWIN_API int KakWin_LnkRct(HWND window, int left, int top, int right, int bottom, int pickCmd);

} // extern "C"

// The shorter forms callers use for a removal.
inline int KakWin_DelEntPnt(int id, int shownNo = 0) {
    return KakWin_DelEntPnt(id, shownNo, 0, 0);
}

extern "C" {

// Added kinds: a new point kind from a base kind with its own colour and size (pixels across), a
// new line kind from a base kind with its own width and colour; the number goes to *kind. 0, or
// -1 without an out or once the kinds run out. The other arguments are accepted and unused.
RESULTWIN_API int KakWin_AddPntHan(int base, int a1, COLORREF colour, int size, int a4, int a5,
                                   int16_t* kind);
RESULTWIN_API int KakWin_AddLinHan(int base, int a1, int a2, int a3, int width, COLORREF colour,
                                   int16_t* kind);
// Restyles an entered point; -1 when it is not entered.
RESULTWIN_API int KakWin_ChgPntHid(int id, int kind);
// Gives an entered point another shown number and name; -1 when it is not entered.
RESULTWIN_API int KakWin_ChgPntNoNam(int id, int shownNo, const WCHAR* name);
// The last tap on the figure in its screen's client coordinates; 0, or -1 without a linked figure.
RESULTWIN_API int KakWin_GetLstPicCrd(int* x, int* y);

// The moving marker: started with a point kind (again to restyle it), moved to a position, with a
// dashed rubber line from it to a fixed position until KakWin_MvPntEnd.
RESULTWIN_API void KakWin_MvPntStt(int kind);
RESULTWIN_API void KakWin_MvPntMov(double v1, double v2);
RESULTWIN_API void KakWin_MvPntRub(double v1, double v2);
RESULTWIN_API void KakWin_MvPntEnd(void);
// The trail: KakWin_VoStt opens a new one (a closed trail is no longer drawn), KakWin_VoAdd adds
// a position, KakWin_VoEnd closes it. KakWin_VoIdx reads a vertex of the open trail, index 0 the
// newest; 0, or -1 outside it.
RESULTWIN_API void KakWin_VoStt(void);
RESULTWIN_API void KakWin_VoAdd(double v1, double v2);
RESULTWIN_API void KakWin_VoEnd(void);
RESULTWIN_API int KakWin_VoIdx(int index, double* v1, double* v2);

// Removes figure element n.
RESULTWIN_API void KakWin_DelFig(int element);

// The view: centre it on a position (scale and angle stay); whether a position shows in the
// drawing area (0, or -1 without a figure or an out); the direction, in whole degrees from v1
// towards v2, that points up (0: north up). A full draw fits the turned view.
RESULTWIN_API void KakWin_Pan(double v1, double v2);
RESULTWIN_API int KakWin_ChkCrd(double v1, double v2, int* visible);
RESULTWIN_API void KakWin_SetAng(int degrees);

} // extern "C"
