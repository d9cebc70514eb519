// The library's load and unload: the module objects are built before any export is called and
// torn down when the library is freed.

#include "libs/tslinkT/driver/module_start.h"

namespace {

struct ModuleLifetime {
    ModuleLifetime() { TsModuleStart(); }
    ~ModuleLifetime() { TsModuleStop(); }
    ModuleLifetime(const ModuleLifetime&) = delete;
    ModuleLifetime& operator=(const ModuleLifetime&) = delete;
};

const ModuleLifetime g_module;

} // namespace
