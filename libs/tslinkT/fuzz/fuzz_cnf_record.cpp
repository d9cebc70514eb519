// libFuzzer harness for the settings record file "tslink.cfg": the input is the file. Loading
// lays its first 256 bytes over the defaults (the ppm and the face-2 light cleared, a deviation
// limit outside 1 to 999 mm back to its default, so that the connect can send it); saving
// writes exactly that record back; the settings by code and the search window arithmetic take
// whatever the file held without leaving their ranges.

#include "libs/tslinkT/core/cnf_codes.h"
#include "libs/tslinkT/core/cnf_record.h"
#include "libs/tslinkT/core/ts_arith.h"
#include "libs/tslinkT/fuzz/fuzz_device.h"

#include "platform/testkit/fuzz_check.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using olza::testkit::fuzz_check;

constexpr int kFullCircleArcsec = 1296000;

bool span_in_circle(int start, int end) {
    return start >= 0 && start < kFullCircleArcsec && end >= 0 && end < kFullCircleArcsec;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tslink_fuzz::put_input("Disk/olzadata/tslink.cfg", data, size);
    CnfResetToDefaults();
    CnfLoad();
    const TsCnfRecord loaded = CnfSnapshot();

    TsCnfRecord expected = DefaultCnfRecord();
    std::memcpy(&expected, data, std::min(size, sizeof expected));
    expected.ppm = 0.0;
    expected.face2_light = 0;
    if (const double mm = expected.np_deviation_limit * 1000.0; !(mm >= 0.5 && mm < 999.5))
        expected.np_deviation_limit = 0.003;
    fuzz_check(std::memcmp(&loaded, &expected, sizeof loaded) == 0);
    // The limit goes to the instrument as a signed 32-bit count of 10 micrometres.
    fuzz_check(std::isfinite(loaded.np_deviation_limit) &&
               std::fabs(loaded.np_deviation_limit) * 100000.0 < 2147483647.0);

    // What is saved is read again unchanged.
    fuzz_check(CnfSave());
    const std::vector<uint8_t> saved = tslink_fuzz::read_back("Disk/olzadata/tslink.cfg");
    fuzz_check(saved.size() == sizeof loaded && std::memcmp(saved.data(), &loaded, sizeof loaded) == 0);
    CnfLoad();
    const TsCnfRecord again = CnfSnapshot();
    fuzz_check(std::memcmp(&again, &loaded, sizeof again) == 0);

    for (int code : {0, 1, 2, 3, 4, 10, 11, 20, 90, 91, 92, 93, 94, 95, 96, 101})
        (void)GetCnfMode(code);
    for (int code : {0, 1, 2, 3, 4, 5, 20, 21, 120, 121})
        (void)GetCnfFactor(code);
    for (int code : {110, 111}) {
        const double width = GetCnfFactor(code);
        fuzz_check(std::isfinite(width) && width >= 0.0 && width < 360.0);
    }

    // The readings and corrections as the measurement takes them from the record.
    const TsCorrections c = CorrectionsOf(loaded);
    (void)ApplyAtmospheric(100.0, c);
    (void)CalcHD(100.0, 1.0, 0.0, c);
    (void)CalcVD(100.0, 1.0, 0.0, c);
    (void)XchgV0Dir(324000, c);
    const int ha = RadiansToArcsec(1.0, loaded.least_step);
    fuzz_check(ha >= 0 && ha < kFullCircleArcsec);
    const int rounded = RoundAngleStep(ha, loaded.least_step);
    fuzz_check(rounded >= 0 && rounded <= kFullCircleArcsec);
    (void)TargetKindCorrection(100.0, loaded.prism_constant, 324000, loaded.least_step);

    // A new window width around the present centre stays on the circle, whatever the file held.
    for (int code : {110, 111}) {
        fuzz_check(SetCnfFactor(code, 10.3) == 0);
        const TsCnfRecord r = CnfSnapshot();
        fuzz_check(code == 110 ? span_in_circle(r.search_h_start, r.search_h_end)
                               : span_in_circle(r.search_v_start, r.search_v_end));
    }
    return 0;
}
