// linkhost: the link server's program. "-regserver" writes its registration into the device's
// registry, "-unregserver" removes it; the exit code is 0 when that worked.

#include "outside/linkhost/settings.h"

#include <cstring>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "-regserver") == 0)
        return linkhost::write_registration() ? 0 : 1;
    if (argc == 2 && std::strcmp(argv[1], "-unregserver") == 0)
        return linkhost::remove_registration() ? 0 : 1;
    return 2;
}
