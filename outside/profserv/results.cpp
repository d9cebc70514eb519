// The connection results: one point per station or change point with its added distance,
// ground and pile height. The outbound run gives the profile; a point only the return run
// observed is added; the list is ordered by added distance.

#include "outside/profserv/state.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace profserv {

void ComputeResults(State& s) {
    s.results.clear();
    std::unordered_multimap<std::u16string, double> outbound;
    for (int run : {1, 0}) {
        for (const JdnSyubo& b : s.book[run]) {
            if (b.kind != 1 || (b.type != 11 && b.type != 12) || !HasValue(b.added))
                continue;
            const std::u16string name = GetName(b.name);
            if (run == 1) {
                outbound.emplace(name, b.added);
            } else {
                auto [first, last] = outbound.equal_range(name);
                if (std::any_of(first, last,
                                [&](const auto& p) { return std::fabs(p.second - b.added) <= 1e-7; }))
                    continue;
            }
            JdnSeika r{};
            PutName(r.name, name);
            r.added = b.added;
            r.ground = HasValue(b.ground) ? b.ground : kNoValue;
            r.pileHeight = HasValue(b.pileHeight) ? b.pileHeight : kNoValue;
            r.pileLength = HasValue(b.pileLength) ? b.pileLength : kNoValue;
            r.run = static_cast<uint8_t>(run);
            r.type = b.type;
            r.change = b.type == 12 ? 1 : 0;
            s.results.push_back(r);
        }
    }
    std::stable_sort(s.results.begin(), s.results.end(),
                     [](const JdnSeika& a, const JdnSeika& b) { return a.added < b.added; });
    s.resultsDone = true;
}

} // namespace profserv
