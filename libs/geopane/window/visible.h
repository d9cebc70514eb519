#pragma once
// The window's classes are seen by the tests and benchmarks, which link the library.
#define GEOPANE_VISIBLE __attribute__((visibility("default")))
