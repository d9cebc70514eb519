#pragma once
// The image memo drawing library of the device maker, bound by ordinal (see README.md).
//
// One editing session per process: Stt opens it over a picture inside a window, End closes it.
// Memos are kept as vector strokes and replayed onto the picture; Save writes the picture with
// its memos as JPEG (".jpg", ".jpeg") or PNG (".png"). Every call answers an int; calls outside
// a session answer -1 (IsEdit) or a failure value.

#include "platform/gdi/gdi_types.h"

#define PHOTONOTE_API extern "C" __attribute__((visibility("default")))

PHOTONOTE_API int photonote_Stt(HWND area, const WCHAR* background);
PHOTONOTE_API int photonote_End();
PHOTONOTE_API int photonote_Clear();
PHOTONOTE_API int photonote_GetUndoCnt();
// Undo and Redo take the count GetUndoCnt / GetRedoCnt just gave and go one step.
PHOTONOTE_API int photonote_Undo(int count);
PHOTONOTE_API int photonote_GetRedoCnt();
PHOTONOTE_API int photonote_Redo(int count);
PHOTONOTE_API int photonote_IsEdit();
PHOTONOTE_API int photonote_Save(const WCHAR* path);
PHOTONOTE_API int photonote_SetColor(int index);
PHOTONOTE_API int photonote_GetColor();
PHOTONOTE_API int photonote_GetRGB(int index);
PHOTONOTE_API int photonote_DspColorWnd(int columns, int x, int y, int size);
PHOTONOTE_API int photonote_SetWidth(int width);
PHOTONOTE_API int photonote_GetWidth();
PHOTONOTE_API int photonote_DspWidthWnd(int columns, int x, int y, int size);
PHOTONOTE_API int photonote_SetStamp(int stamp);
PHOTONOTE_API int photonote_GetStamp();
PHOTONOTE_API int photonote_DspStampWnd(int columns, int x, int y, int size);
PHOTONOTE_API int photonote_SetStampSize(int size);
PHOTONOTE_API int photonote_GetStampSize();
PHOTONOTE_API int photonote_DspStampSizeWnd(int columns, int x, int y, int size);
PHOTONOTE_API int photonote_DrawStamp(HDC dc, const RECT* rect, int stamp, int colour, int line_width);
PHOTONOTE_API int photonote_SetEraseSize(int size);
PHOTONOTE_API int photonote_GetEraseSize();
PHOTONOTE_API int photonote_DspEraseSizeWnd(int columns, int x, int y, int size);
PHOTONOTE_API int photonote_SetCommand(int tool);
PHOTONOTE_API int photonote_GetCommand();

namespace olza::photonote {

inline constexpr int kColourCount = 8;
inline constexpr int kRed = 3;
inline constexpr int kMinWidth = 1;
inline constexpr int kMaxWidth = 8;
inline constexpr int kMinEraseSize = 1;
inline constexpr int kMaxEraseSize = 8;
inline constexpr int kStampCount = 10; // 0 the date, 1..9 marks
inline constexpr int kStampSizeCount = 3;
inline constexpr int kUndoSteps = 50;

enum Tool : int { kPencil = 0, kLine = 1, kCurve = 2, kStamp = 3, kEraser = 4, kClosedCurve = 5 };

} // namespace olza::photonote
