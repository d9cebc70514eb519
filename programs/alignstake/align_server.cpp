/*
 * Owns the one calculation server and passes conversions to it between AlignServerStart and
 * AlignServerEnd. The conversions collect results in local variables and copy them out only on
 * success, so a caller's values survive a refusal.
 */
#include "programs/alignstake/align_server.h"

#include "outside/alignkit/alignkit.h"

#include <memory>

namespace olza::align {

namespace {

std::unique_ptr<Cal_Server>& Server() {
    static std::unique_ptr<Cal_Server> server;
    return server;
}

} // namespace

void AlignServerStart() {
    // A second start replaces the server, and a pitch set on the old one is not carried over.
    Server() = std::make_unique<Cal_Server>();
}

void AlignServerEnd() {
    Server().reset();
}

Cal_Server* AlignServer() {
    return Server().get();
}

void AlignServerSetPitch(int pitch) {
    // Without a server the pitch is dropped, not remembered, so the server has to be started
    // before a route is loaded.
    if (Cal_Server* s = AlignServer())
        s->SetPitch(static_cast<int16_t>(pitch));
}

int AlignStationPlus(double addDist, int32_t* station, double* plus) {
    Cal_Server* s = AlignServer();
    if (!s)
        return -1;
    int32_t st = 0;
    double p = 0;
    if (s->AddDistToStationOp(addDist, &st, &p) != 0)
        return -1;
    *station = st;
    *plus = p;
    return 0;
}

int AlignAddDistance(int32_t station, double plus, double* addDist) {
    Cal_Server* s = AlignServer();
    if (!s)
        return -1;
    double a = 0;
    if (s->StationToAddDistOp(station, plus, &a) != 0)
        return -1;
    *addDist = a;
    return 0;
}

} // namespace olza::align
