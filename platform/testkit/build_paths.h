#pragma once
// Where the build put the programs and where the sources are, as CTest tells each test through
// its environment. Kept out of the compile flags so that a checkout in another folder compiles
// the same tests to the same objects and hits the compiler cache.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace olza::testkit {

inline std::string build_path_from_env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        // A test run outside CTest must say where it is; a silent empty path would look for
        // libraries in the working folder.
        std::fprintf(
            stderr, "%s is not set: tests learn the build's folders from CTest (docs/developing.md)\n", name);
        std::abort();
    }
    return value;
}

// The device's program folder of this build (build/bin).
inline std::string bin_dir() {
    return build_path_from_env("OLZA_BIN_DIR");
}
// Where the fakes and fixtures that only tests load are (build/testbin); on the module search
// path of every test program already.
inline std::string test_module_dir() {
    return build_path_from_env("OLZA_TEST_MODULE_DIR");
}
// The build's own tools (build/tools: the resource compiler).
inline std::string tools_dir() {
    return build_path_from_env("OLZA_TOOLS_DIR");
}
// The root of the source checkout.
inline std::string source_dir() {
    return build_path_from_env("OLZA_SOURCE_DIR");
}

} // namespace olza::testkit
