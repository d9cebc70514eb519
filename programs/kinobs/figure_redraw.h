#pragma once
// Every registered point of the current base station entered again on the confirmation figure:
// the base point, then the outbound baselines (indirect method) or the registered observations
// with their attribute lines (direct method).

namespace olza::kinobs {

void RedrawRegistered(bool indirect);

} // namespace olza::kinobs
