#pragma once
// The stored data sets of program 360 that the data selection offers in a mode: reference data
// to observe against, check data to show, recompute or register.

#include <string>
#include <vector>

namespace olza::fixobs {

struct FixDataRow {
    int number = 0;
    std::u16string name, title;
    int ref = 0; // the reference data a check data set was observed against, 0 for none
};

// Every used work record of program 360 (part value 1) eligible in the mode, in number order.
std::vector<FixDataRow> FixEligibleData(int mode);

} // namespace olza::fixobs
