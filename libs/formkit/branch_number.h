#pragma once
// Branch numbers of point names: "A-12" is the prefix "A-" with the branch 12. The survey data
// store records the last branch used per prefix under the registry key EdaNo; the hold menu's
// branch-number search offers the next one.

#include "libs/formkit/formkit_export.h"

#include <optional>
#include <string>
#include <string_view>

namespace olza::formkit {

struct NameSplit {
    std::u16string prefix;
    std::u16string tail;     // the trailing run of digits and blanks
    bool has_number = false; // the tail holds a digit
};

// The trailing number is the longest run at the end made of "1234567890 ".
FORMKIT_API NameSplit split_name(std::u16string_view name);
// The name with its trailing number one higher, zero-padded to the old width ("A-099" gives
// "A-100", "P9" "P10"), cut to 16 characters; unchanged without a trailing number.
FORMKIT_API std::u16string increment_name(std::u16string_view name);
// The branch text stored for a prefix; nothing when none is stored.
FORMKIT_API std::optional<std::u16string> stored_branch(std::u16string_view prefix);
// What the search sets into a field showing `text`: the prefix of its first 16 characters (the
// whole text when it has no number) with the stored branch, incremented. Nothing for an empty
// text or a prefix without a stored branch.
FORMKIT_API std::optional<std::u16string> next_branch_name(std::u16string_view text);

} // namespace olza::formkit
