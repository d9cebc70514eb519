/*
 * Times a fixed run of points through a PROJ pipeline and gives the seconds of one conversion. The
 * constructor makes the context and pipeline, which keeps their cost out of the timing. Without a
 * pipeline, missing() gives a reason and run() returns -1.
 */
#include "bench/support/proj_conversion.h"

#include <proj.h>

#include <cmath>

namespace olza::bench {

namespace {
constexpr int kPoints = 1000;
}

ProjConversion::ProjConversion() : m_context(proj_context_create()) {
    proj_log_level(m_context, PJ_LOG_NONE);
    // The input is latitude first in degrees, while cart takes longitude first in radians, so the
    // first two steps swap and convert.
    m_pipeline =
        proj_create(m_context, "+proj=pipeline +step +proj=axisswap +order=2,1 +step +proj=unitconvert "
                               "+xy_in=deg +xy_out=rad +step +proj=cart +ellps=GRS80");
}

ProjConversion::~ProjConversion() {
    // The pipeline was made in the context, so it goes first.
    proj_destroy(m_pipeline);
    proj_context_destroy(m_context);
}

std::string ProjConversion::missing() const {
    return m_pipeline ? std::string() : "PROJ could not make the geocentric pipeline";
}

double ProjConversion::run(Clock clock) {
    bool ok = m_pipeline != nullptr;
    const double seconds = time_of(clock, [&] {
        for (int i = 0; ok && i < kPoints; ++i) {
            PJ_COORD out =
                proj_trans(m_pipeline, PJ_FWD, proj_coord(35.6 + 0.001 * i, 139.5 + 0.0007 * i, 40, 0));
            benchmark::DoNotOptimize(out);
            // PROJ marks a failed conversion with HUGE_VAL in the result; the loop then stops.
            ok = out.v[0] != HUGE_VAL;
        }
    });
    return ok ? seconds / kPoints : -1;
}

} // namespace olza::bench

namespace olza::bench {

void proj_ratio(benchmark::State& state, Clock clock, double conversions) {
    ProjConversion reference;
    report_ratio(state, reference, clock, conversions);
}

} // namespace olza::bench
