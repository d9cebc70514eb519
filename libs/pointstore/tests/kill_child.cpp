// Writes into the store of the device root given in $OLZA_DEVICE_ROOT, in a loop, until it is
// killed. Each step appends a point with coordinates and height, a field-book set with its
// angles, and a 96-byte observation block, and overwrites the coordinates of the previous
// point; only when all of it has returned does it print "<step>\n" on stdout. The first
// argument is the first step.

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void acknowledge(int step) {
    char line[32];
    int n = std::snprintf(line, sizeof line, "%d\n", step);
    if (::write(1, line, static_cast<size_t>(n)) != n)
        std::exit(3);
}

} // namespace

int main(int argc, char** argv) {
    int step = argc > 1 ? std::atoi(argv[1]) : 1;
    JKJknInit();
    if (JZaInit() != 0 || JYaInit() != 0 || JDbInit() != 0)
        return 2;
    int part = 0;
    if (JDbPart0first(&part, 31) != 0) {
        if (JDbNext0partno(&part, 1) != 0 || JDbPart0add(0, part, u"KILL", 31, u"Kill test", 1) != 0)
            return 2;
    }
    // What the step cut short by the last kill left was never acknowledged: clear it, so that
    // the number and the set are found once.
    for (int r; (r = JZaSearchNo(step)) >= 0;)
        if (JZaDelete(r) != 0)
            return 2;
    for (int r; (r = JYaSearchNo(step, step + 1, step + 2)) >= 0;)
        if (JYaDelete(r) != 0)
            return 2;
    JDbNodeLoc root{};
    if (JDbNode0serch(0, &root, 2, part, u"") != 0)
        return 2;
    for (;; ++step) {
        int record = JZaAppendNoName(step, u"");
        if (record < 0 || JZaPutXY(record, step, 2.0 * step) != 0 || JZaPutZ(record, 3.0 * step) != 0)
            return 4;
        int previous = JZaSearchNo(step - 1);
        if (previous >= 0 && JZaPutXY(previous, step - 1, -1.0 * (step - 1)) != 0)
            return 4;
        int set = JYaAppendNo(step, step + 1, step + 2);
        if (set < 0 || JYaPutAVD(set, step, step + 0.5, step + 0.25) != 0)
            return 4;
        std::string observation(96, '\0');
        std::snprintf(observation.data(), observation.size(), "obs %d", step);
        int data = 0;
        if (JDbData0add(part, 0, 0, &data, 96, observation.data()) != 0)
            return 4;
        acknowledge(step);
    }
}
