#pragma once
// The inspection of the indirect baselines: every outbound baseline against its returns and
// remeasures, component by component in north, east and up, against tolerances in millimetres;
// and the marks of the direct method's point list. Kept free of the screen so that the numbers
// can be checked on their own.

#include "programs/gnss-common/pos_convert.h"
#include "programs/kinobs/baselines.h"

#include "common/records/rtk_records.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace olza::kinobs {

// Outbound baseline n and what joins its two points: the reverse return turned to run from the
// outbound start, the forward return, remeasures 1 to 5; each only when found.
std::vector<Baseline> InspectionSet(const Baselines& lists, int outbound);

// The vector of a baseline in metres: its Earth-centred end minus its start, each rounded to the
// millimetre.
std::array<double, 3> BaselineVector(const gnsscommon::GeoSetting& geo, const Baseline& b);

// vector(a) minus vector(b) in metres, and its north, east and up at the end of b, unrounded.
struct BaselineDifference {
    std::array<double, 3> ecef{};
    std::array<double, 3> neu{};
};
BaselineDifference DifferenceOf(const gnsscommon::GeoSetting& geo, const Baseline& a, const Baseline& b);

// North, east and up of vector(a) minus vector(b) in millimetres, at the end of b; each vector
// from Earth-centred ends rounded to the millimetre, each component rounded to the millimetre.
std::array<double, 3> BaselineDifferenceMm(const gnsscommon::GeoSetting& geo, const Baseline& a,
                                           const Baseline& b);

struct InspectionCounts {
    int failed = 0;
    int shortOnes = 0; // observed outbound only
    int total = 0;
};

// Runs the inspection over every outbound baseline; rows holds the list's row texts (one per
// outbound baseline) and gets a single leading "*" on a short or failed baseline, none on a pass.
// A difference equal to its tolerance passes.
InspectionCounts Inspect(const gnsscommon::GeoSetting& geo, const Baselines& lists, double toleranceNeMm,
                         double toleranceUMm, std::vector<std::u16string>& rows);

struct InspectionVerdict {
    std::u16string text, title;
    bool stop = false; // stop icon, else information
};
InspectionVerdict InspectionResult(const InspectionCounts& c);

// A row of the direct method's list: a point and which further measurements it has.
struct PointMarks {
    int32_t point = 0;
    bool check = false, inspection = false, remeasured = false;
    std::array<bool, 5> remeasure{};
    int RemeasureCount() const;
};

// Whether a record shows on the inspection screen: not the first measurement of an
// initialisation check.
bool ShownOnInspection(const records::RtkObsRec& r);

// The rows in index order: an observation opens its point's row; a check, inspection or
// remeasurement marks the first row of its point built so far, else nothing.
std::vector<PointMarks> DirectRows(const std::vector<records::RtkObsRec>& index);

} // namespace olza::kinobs
