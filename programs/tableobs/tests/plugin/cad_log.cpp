/*
 * Each accessor returns a writable reference to a static built on first call; callers must reset
 * it.
 */
#include "programs/tableobs/tests/plugin/cad_log.h"

std::vector<std::string>& cad_log() {
    static std::vector<std::string> log;
    return log;
}

std::u16string& cad_log_last_name() {
    static std::u16string name;
    return name;
}

int& cad_log_main_result() {
    static int result = 0;
    return result;
}
