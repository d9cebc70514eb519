// linkhost: the link server's program. "-regserver" writes its registration into the device's
// registry, "-unregserver" removes it; the exit code is 0 when that worked.

#include "outside/linkhost/settings.h"

#include <cstdio>
#include <cstring>

namespace {

const char kUsage[] = "usage: linkhost -regserver | -unregserver\n"
                      "  writes the link server's registration into the device's registry, or removes it\n"
                      "  (the device root: $OLZA_DEVICE_ROOT, else $XDG_DATA_HOME/olza/device); exit\n"
                      "  status 0 when that worked, 1 when it did not, 2 for a wrong command line\n";

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "-regserver") == 0)
        return linkhost::write_registration() ? 0 : 1;
    if (argc == 2 && std::strcmp(argv[1], "-unregserver") == 0)
        return linkhost::remove_registration() ? 0 : 1;
    const bool help = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
    std::fputs(kUsage, help ? stdout : stderr);
    return help ? 0 : 2;
}
