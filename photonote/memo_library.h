#pragma once
// The outside drawing library, bound by ordinal when first used ("photonote.dll" in the program
// folder). A missing library or ordinal leaves its entry null; callers get a failure value.

#include "platform/gdi/gdi_types.h"

namespace memotool {

struct MemoLibrary {
    int (*Stt)(HWND, const WCHAR*) = nullptr;
    int (*End)() = nullptr;
    int (*Clear)() = nullptr;
    int (*GetUndoCnt)() = nullptr;
    int (*Undo)(int) = nullptr;
    int (*GetRedoCnt)() = nullptr;
    int (*Redo)(int) = nullptr;
    int (*IsEdit)() = nullptr;
    int (*Save)(const WCHAR*) = nullptr;
    int (*SetColor)(int) = nullptr;
    int (*GetColor)() = nullptr;
    int (*GetRGB)(int) = nullptr;
    int (*DspColorWnd)(int, int, int, int) = nullptr;
    int (*SetWidth)(int) = nullptr;
    int (*GetWidth)() = nullptr;
    int (*DspWidthWnd)(int, int, int, int) = nullptr;
    int (*SetStamp)(int) = nullptr;
    int (*GetStamp)() = nullptr;
    int (*DspStampWnd)(int, int, int, int) = nullptr;
    int (*SetStampSize)(int) = nullptr;
    int (*GetStampSize)() = nullptr;
    int (*DspStampSizeWnd)(int, int, int, int) = nullptr;
    int (*DrawStamp)(HDC, const RECT*, int, int, int) = nullptr;
    int (*SetEraseSize)(int) = nullptr;
    int (*GetEraseSize)() = nullptr;
    int (*DspEraseSizeWnd)(int, int, int, int) = nullptr;
    int (*SetCommand)(int) = nullptr;
    int (*GetCommand)() = nullptr;
};

// The library's entries, loaded once per process.
const MemoLibrary& memo_library();

// Calls an entry; `failed` when it is missing.
template <typename F, typename... A>
int call(F* fn, int failed, A... args) {
    return fn ? fn(args...) : failed;
}

} // namespace memotool
