#pragma once
// POSITION: an opaque place in a list or a map, null past the end.

struct OLZA_POSITION_TAG {};
using POSITION = OLZA_POSITION_TAG*;

// What a map's GetStartPosition hands out before the first GetNextAssoc.
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(static_cast<intptr_t>(-1)))
