// Linked into every test program (olza_test): the folder of the fakes and fixtures that only
// tests load ($OLZA_TEST_MODULE_DIR, set by CTest) joins the module search path before any test
// runs, so they load by name as if they were in the program folder, which never holds them.

#include "platform/kernel/module_search.h"

#include <cstdlib>

namespace {

const bool g_test_modules_found = [] {
    if (const char* dir = std::getenv("OLZA_TEST_MODULE_DIR"); dir != nullptr && *dir != '\0')
        olza::add_module_folder(dir);
    return true;
}();

} // namespace
