#pragma once
// The reference for geodesy and the survey's arithmetic: one point converted by PROJ from
// geographic coordinates to geocentric ones (GRS80), its pipeline made beforehand, the time of
// one conversion taken over a run of 1,000 points.

#include "bench/support/reference.h"

#include <string>

struct PJconsts;
struct pj_ctx;

namespace olza::bench {

class ProjConversion : public Reference {
public:
    ProjConversion();
    ~ProjConversion() override;
    ProjConversion(const ProjConversion&) = delete;
    ProjConversion& operator=(const ProjConversion&) = delete;

    const char* name() const override { return "proj"; }
    std::string missing() const override;
    double run(Clock clock) override;

private:
    pj_ctx* m_context = nullptr;
    PJconsts* m_pipeline = nullptr;
};

} // namespace olza::bench

namespace olza::bench {

// "x_proj": against `conversions` of PROJ's.
void proj_ratio(benchmark::State& state, Clock clock = Clock::thread_cpu, double conversions = 1);

} // namespace olza::bench
