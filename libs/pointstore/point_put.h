#pragma once
// A point stored under its number the way a program stores a result or a measured point, whole,
// in one store call: a new number with its values, or a listed point with its values and name
// (put_listed_point: asked first, then rewritten in place), so that a declined overwrite leaves
// it as it was, name and all, and a cut or a kill leaves it as before or after, never a mix.

#include "libs/pointstore/point_append.h"

namespace olza::pointstore {

// A write the store could not make (a full disk, a read-only site).
inline constexpr int kPutWriteFailed = -3;

// The point's record; -1 when the list gives no record (full, or the number out of range: the
// list said why); JZA_REFUSED_OVERWRITE when the surveyor declined to overwrite its coordinates
// (nothing of it written); kPutWriteFailed when a write failed (a new point is taken back).
// A null name keeps a listed point's name.
// Values left out (none) are left as they are.
int put_point(int number, const char16_t* name, const PointValues& values);

} // namespace olza::pointstore
