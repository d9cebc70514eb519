#pragma once
// Private to platform/user: the class table.

#include "platform/user/user_state.h"

namespace olza::user {

// Under the lock. A name, or an atom passed as a small integer; nullptr when unknown.
std::shared_ptr<WindowClass> find_class(LPCWSTR name);

} // namespace olza::user
