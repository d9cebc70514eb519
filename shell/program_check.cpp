/*
 * Walks the program table from entry 0 until it answers 0, gathers the library names and loads
 * them one after another. A library counts as startable when it loads and exports JAppInit. The
 * outcome is a printed line for each library and a status that turns 1 at the first failure and
 * stays 1.
 */
#include "shell/program_check.h"

#include "shell/program_table.h"

#include "platform/core/errors.h"
#include "platform/core/utf.h"
#include "platform/kernel/module.h"

#include <set>
#include <string>

namespace olza::shell {

int open_listed_programs(std::FILE* out) {
    ProgramTable table;
    table.BuildProgramTable();
    // A set, so that a library shared by several programs is loaded and reported once.
    std::set<std::u16string> libraries;
    ProgramRow row;
    for (size_t i = 0; table.GetProgramListEntry(i, &row) != 0; ++i)
        libraries.insert(row.library);
    int status = 0;
    for (const std::u16string& library : libraries) {
        const std::string name = to_utf8(library);
        SetLastError(0);
        HMODULE module = LoadLibrary(library.c_str());
        if (module == nullptr) {
            // Read straight after the failed load, before another call can replace the error.
            const DWORD error = GetLastError();
            if (error == ERROR_MOD_NOT_FOUND) {
                std::fprintf(out, "olza: program library %s absent\n", name.c_str());
            } else {
                std::fprintf(out, "olza: program library %s failed: error %lu\n", name.c_str(),
                             static_cast<unsigned long>(error));
                status = 1;
            }
            continue;
        }
        // The one entry point without which the plug-in host refuses to start a program.
        const bool startable = GetProcAddressA(module, "JAppInit") != nullptr;
        FreeLibrary(module);
        if (startable) {
            std::fprintf(out, "olza: program library %s opened\n", name.c_str());
        } else {
            std::fprintf(out, "olza: program library %s failed: no JAppInit\n", name.c_str());
            status = 1;
        }
    }
    return status;
}

} // namespace olza::shell
