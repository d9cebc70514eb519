// A map plug-in for the host's tests, built once per library name of the command table that the
// tests use. Every call is logged; PLUGIN_NO_MAIN and PLUGIN_NO_MESSAGE leave exports out.

#include "programs/tableobs/tests/plugin/cad_log.h"

#include "platform/core/types.h"

#include <string>

#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void log(const std::string& line) {
    cad_log().push_back(std::string(PLUGIN_NAME) + " " + line);
}

} // namespace

#ifndef PLUGIN_NO_MAIN
PLUGIN_EXPORT int JCadMain(HWND, int command, const WCHAR* name, int subCommand, int slot) {
    cad_log_last_name() = name != nullptr ? name : u"";
    log("main " + std::to_string(command) + " " + std::to_string(subCommand) + " " + std::to_string(slot));
    return cad_log_main_result();
}
#endif

PLUGIN_EXPORT int JCadEvent(int code) {
    log("event " + std::to_string(code));
    return 0;
}

PLUGIN_EXPORT int JCadEnable(BOOL on) {
    log("enable " + std::to_string(on));
    return 0;
}

PLUGIN_EXPORT int JCadClose(void) {
    log("close");
    return 0;
}

#ifndef PLUGIN_NO_MESSAGE
PLUGIN_EXPORT int JCadMessage(int code, int data) {
    log("message " + std::to_string(code) + " " + std::to_string(data));
    return 0;
}
#endif
