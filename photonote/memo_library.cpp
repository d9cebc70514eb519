/*
 * Binds the drawing library's functions to typed pointers once and shares the table with the whole
 * program. An entry stays null when the library or its ordinal is not there, which call() turns
 * into the caller's failure value.
 */
#include "photonote/memo_library.h"

#include "platform/kernel/module.h"
#include "platform/user/resource.h"

namespace memotool {

namespace {

template <typename F>
void bind(HMODULE lib, F*& entry, int ordinal) {
    // The cast is unchecked: the ordinal must belong to a function with exactly the field's
    // signature.
    entry = reinterpret_cast<F*>(GetProcAddress(lib, MAKEINTRESOURCE(ordinal)));
}

MemoLibrary load() {
    MemoLibrary m;
    HMODULE lib = LoadLibrary(u"photonote.dll");
    if (!lib)
        return m;
    // Kept loaded for the life of the process, as the program binds it at load time.
    bind(lib, m.Stt, 1);
    bind(lib, m.End, 2);
    bind(lib, m.Clear, 10);
    bind(lib, m.GetUndoCnt, 20);
    bind(lib, m.Undo, 21);
    bind(lib, m.GetRedoCnt, 22);
    bind(lib, m.Redo, 23);
    bind(lib, m.IsEdit, 30);
    bind(lib, m.Save, 31);
    bind(lib, m.SetColor, 32);
    bind(lib, m.GetColor, 33);
    bind(lib, m.GetRGB, 34);
    bind(lib, m.DspColorWnd, 35);
    bind(lib, m.SetWidth, 40);
    bind(lib, m.GetWidth, 41);
    bind(lib, m.DspWidthWnd, 42);
    bind(lib, m.SetStamp, 51);
    bind(lib, m.GetStamp, 52);
    bind(lib, m.DspStampWnd, 53);
    bind(lib, m.SetStampSize, 54);
    bind(lib, m.GetStampSize, 55);
    bind(lib, m.DspStampSizeWnd, 56);
    bind(lib, m.DrawStamp, 57);
    bind(lib, m.SetEraseSize, 60);
    bind(lib, m.GetEraseSize, 61);
    bind(lib, m.DspEraseSizeWnd, 63);
    bind(lib, m.SetCommand, 70);
    bind(lib, m.GetCommand, 71);
    return m;
}

} // namespace

const MemoLibrary& memo_library() {
    // A failed load is kept as well; it is not tried again in this process.
    static const MemoLibrary library = load();
    return library;
}

} // namespace memotool
