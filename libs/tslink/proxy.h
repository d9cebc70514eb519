#pragma once
// The proxy's one piece of state: the bound instrument library and its 71 entry addresses.
// TSLINKInit writes it on the GUI thread before any instrument function is used; the
// forwarders read it without a lock.

#include "libs/tslink/entry_table.h"

#include "platform/core/types.h"
#include "platform/kernel/module.h"

namespace olza::tslink {

// Frees a bound library, probes the ports, loads and binds the chosen library and calls its
// TSLINKInit. -1 when nothing could be bound or the library has no TSLINKInit.
int bind_and_init(HWND target);

// Frees a bound library and clears every entry: afterwards the proxy is unbound again.
void unload();

bool bound();

// The bound address of a slot as the export's own function type; null while unbound or when
// the library lacks the name.
FARPROC entry_address(Slot slot);

template <typename Fn>
Fn entry(Slot slot) {
    return reinterpret_cast<Fn>(entry_address(slot));
}

} // namespace olza::tslink
