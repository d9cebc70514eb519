// olza-stakeroute: writes the width-stake routes of a route description (README.md) into a
// device root's store, for trying the alignment stakeout on a device without the width-stake
// program. Exit status 0 when all was written; else the reason on standard error, and 1.
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/device_root.h"
#include "sim/stakeroute/route_description.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace {

const char kUsage[] =
    "usage: olza-stakeroute --device-root DIR DESCRIPTION\n"
    "  writes the width-stake routes of the route description (sim/stakeroute/README.md,\n"
    "  sim/stakeroute/example.txt) into the store under DIR; run it while no olza uses DIR.\n"
    "  Exit status 0 when all was written, 1 with the reason, 2 for a wrong command line\n";

} // namespace

int main(int argc, char** argv) {
    std::string root, description;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--device-root" && i + 1 < argc)
            root = argv[++i];
        else if (description.empty() && !a.starts_with("-"))
            description = a;
        else
            root.clear(), description.clear(), i = argc;
    }
    if (root.empty() || description.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::ifstream in(description);
    if (!in) {
        std::fprintf(stderr, "olza-stakeroute: cannot read %s\n", description.c_str());
        return 1;
    }
    olza::set_device_root(root);
    JKJknInit();
    if (JZaInit() != 0 || JDbInit() != 0) {
        std::fprintf(stderr, "olza-stakeroute: cannot open the store under %s\n", root.c_str());
        return 1;
    }
    if (const std::string error = olza::stakeroute::WriteRouteDescription(in); !error.empty()) {
        std::fprintf(stderr, "olza-stakeroute: %s: %s\n", description.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
