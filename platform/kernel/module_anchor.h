#pragma once
// Each module's own anchor. The variable is inline with hidden visibility, so every program and
// shared library whose code includes this gets a copy of its own that no other module can
// interpose; its address names the module whose code took it. Unlike a return address it stays
// put whatever the optimiser does to the caller (a tail call, inlining, a shared thunk).
//
// Entry points that must know "the calling module" (resource lookups of the class library) are
// inline wrappers marked OLZA_MODULE_LOCAL that pass &olza::module_anchor on: hidden too, so a
// copy the compiler did not inline still belongs to the module that called it.

#define OLZA_MODULE_LOCAL [[gnu::visibility("hidden")]]

namespace olza {

OLZA_MODULE_LOCAL inline const char module_anchor = 0;

} // namespace olza
