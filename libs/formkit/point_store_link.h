#pragma once
// The coordinate-list functions of the survey data store, found at run time in the loaded
// pointstore: the store links this library for its own screens, so this library cannot link
// the store. When the store is not loaded (or lacks a function) every call answers as an empty
// coordinate list would: searches and reads -1, JZaNewNo 1, appends -1, the list screen 0.

#include "libs/formkit/formkit_export.h"

#include "platform/core/types.h"

namespace olza::formkit::point_store {

// True while the store library is loaded in the process.
FORMKIT_API bool available();

FORMKIT_API int JZaSearchNo(int number);
FORMKIT_API int JZaSearchName(const WCHAR* name);
FORMKIT_API int JZaGetNo(int record, int* number);
// name: 17 characters (16 blank-padded and the terminator); emptied when the call fails.
FORMKIT_API int JZaGetName(int record, WCHAR* name);
FORMKIT_API int JZaNewNo();
FORMKIT_API int JZaHasXY(int record);
FORMKIT_API int JZaGetXY(int record, double* x, double* y);
FORMKIT_API int JZaHasZ(int record);
FORMKIT_API int JZaGetZ(int record, double* z);
FORMKIT_API int JZaAppendNoName(int number, const WCHAR* name);
FORMKIT_API int JZaPutNoName(int record, int number, const WCHAR* name);
// The point list: the chosen number in *number, 0 when cancelled (or when there is no store).
FORMKIT_API void JZaZhyList(int* number);
// The free coordinate entry; nothing happens without the store.
FORMKIT_API void JZaZhyInput();

} // namespace olza::formkit::point_store
