// The library's load and unload: the module objects are built before any export is called and
// torn down when the library is freed.

#include "libs/tslinkT/core/pass_port.h"
#include "libs/tslinkT/driver/module_start.h"

namespace {

struct ModuleLifetime {
    ModuleLifetime() {
        SetPassThroughPortFactory(&TsPassPort::Make);
        TsModuleStart();
    }
    ~ModuleLifetime() { TsModuleStop(); }
    ModuleLifetime(const ModuleLifetime&) = delete;
    ModuleLifetime& operator=(const ModuleLifetime&) = delete;
};

const ModuleLifetime g_module;

} // namespace
