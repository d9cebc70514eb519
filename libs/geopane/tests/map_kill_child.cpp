// Adds map points to the map store of the device root given in $OLZA_DEVICE_ROOT until it is
// killed or has added the number of points given as the second argument: point n has number
// n, name "n" and X = n / 4. Only once MapdbPnt_Put has returned does it print "<n>\n". The
// first argument is the first n; with n = 1 the store starts empty, else it takes over the
// tables left behind.

#include "libs/geopane/geopane.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    int n = argc > 1 ? std::atoi(argv[1]) : 1;
    long points = argc > 2 ? std::atol(argv[2]) : -1;
    Mapdb_Opn(n == 1 ? 1 : 0);
    for (long done = 0; points < 0 || done < points; ++done, ++n) {
        MapPntRec p{};
        p.number = n;
        std::string name = std::to_string(n);
        std::copy(name.begin(), name.end(), p.name);
        p.x = n / 4.0;
        p.mark = 81;
        p.colour = 32;
        int32_t id = -1;
        if (MapdbPnt_Put(&id, p) != 0 || id != n)
            return 5;
        char line[32];
        int length = std::snprintf(line, sizeof line, "%d\n", n);
        if (::write(1, line, static_cast<size_t>(length)) != length)
            return 3;
    }
    Mapdb_Lck();
    Mapdb_Cls();
    return 0;
}
