#pragma once
// Point names: blank-padded to 16 characters in the records, split into a prefix and a
// trailing number for the branch numbers and for proposing the next name.

#include "platform/core/types.h"

#include <string>
#include <string_view>

namespace olza::pointstore {

// "%-*s" with width 16; a longer name is cut to 16.
std::u16string padded_name(const WCHAR* name);

struct NameSplit {
    std::u16string prefix;
    std::u16string number; // the trailing run of digits and blanks
    bool has_number = false;
};
// The trailing number is the longest run at the end made of "1234567890 "; it counts when
// the run is not all blanks.
NameSplit split_name(std::u16string_view name);

// Sets the EdaNo value named by the prefix to the trailing number (trailing blanks removed)
// when the name has a trailing number and a non-empty prefix. Registry failures are ignored:
// the point itself is stored already.
void record_branch_number(std::u16string_view padded);

// JZaMakeName.
int make_next_name(WCHAR* name);

} // namespace olza::pointstore
