/*
 * Finds the module this code is linked into from the address of its own constant.
 */
#include "libs/gnssprefs/resource_module.h"

#include "platform/kernel/module.h"

namespace olza::gnssprefs {
namespace {
const char g_anchor = 0;
} // namespace

HMODULE gnssprefs_module() {
    return module_from_address(&g_anchor);
}

} // namespace olza::gnssprefs
