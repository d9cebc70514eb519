#pragma once
// Hooks of the proxy for its tests only; nothing else calls them.

#include "platform/core/types.h"

// Makes TSLINKInit load these libraries instead of tslinkT and tslinkA (null restores the
// default). The strings must stay valid while they are in use.
extern "C" __attribute__((visibility("default"))) void
olza_tslink_set_library_names_for_tests(const WCHAR* library_t, const WCHAR* library_a);

// What the exit routine does: frees a bound library and leaves the proxy unbound.
extern "C" __attribute__((visibility("default"))) void olza_tslink_unload_for_tests(void);
