#pragma once
// The program's text for the instrument's face-2 display (TSLINKSetFace2String). A library
// global: it keeps its value while the library is closed. Guarded by its own lock, since the
// face-2 renderer reads it on the window thread while programs may set it.

#include <string>

void SetFace2Text(std::u16string text);
std::u16string Face2Text();
