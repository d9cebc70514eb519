#pragma once
// The simulated instrument that the "LL Local" link layer reaches, one per process: built on
// first use from the world file named in the link server's settings, else the built-in world.
// Tests and the main program's front ends use the same instrument to steer it ("aim at target
// N").

#include "sim/instrument/instrument.h"

#include <memory>

namespace linkhost {

std::shared_ptr<tssim::Instrument> local_instrument();
// Replaces the instrument (null: the next use builds a fresh one from the settings).
void set_local_instrument(std::shared_ptr<tssim::Instrument> instrument);

} // namespace linkhost
