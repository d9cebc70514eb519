#pragma once
// The one connection of the desktop to its device: made on a thread of its own (the caller waits
// on its event), then one call at a time, each a frame out and its answer back.

#include "platform/core/types.h"
#include "protocols/rapiwire/wire.h"

#include <optional>

namespace olza::rapi {

HRESULT connection_start(HANDLE event, HRESULT* result);
void connection_stop();
// The answer to the call, of the same op; nullopt when there is no connection or it broke (it is
// then closed, and later calls fail at once).
std::optional<rapiwire::Reply> connection_call(const rapiwire::Request& request);

} // namespace olza::rapi
