/*
 * Walks the work records of the width-stake program and makes a row of each one whose details can
 * be read, noting which row is the loaded route.
 */
#include "programs/alignstake/align_route_list.h"

#include "common/records/stake_route_records.h"
#include "libs/pointstore/pointstore.h"
#include "platform/core/format.h"

namespace olza::align {

std::vector<AlignRouteItem> AlignRouteList(int loaded, int* selected) {
    std::vector<AlignRouteItem> out;
    *selected = 0;
    int part = 0;
    for (int rc = JDbPart0first(&part, records::kStakeRouteProgram); rc == 0;
         rc = JDbPart0next(&part, records::kStakeRouteProgram)) {
        WCHAR name[32] = {};
        WCHAR title[32] = {};
        int program = 0, value = 0;
        if (JDbPart0inf(part, name, &program, title, &value) != 0)
            continue;
        // Taken before the row is added, so the size is the index it gets; skipped records don't
        // count.
        if (part == loaded)
            *selected = static_cast<int>(out.size());
        out.push_back({part, olza::format(u"%3u:%s", static_cast<unsigned>(part), name)});
    }
    return out;
}

} // namespace olza::align
