#pragma once
// Test hooks of the run-time link to the survey data store: stand-ins for its point list and
// free coordinate entry screens, used in place of the store's own while set (empty restores).

#include "libs/formkit/formkit_export.h"

#include <functional>

namespace olza::formkit::point_store {

FORMKIT_API void set_point_list_for_tests(std::function<void(int* number)> screen);
FORMKIT_API void set_coordinate_input_for_tests(std::function<void()> screen);

} // namespace olza::formkit::point_store
