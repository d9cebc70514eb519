/*
 * Compares and folds UTF-16 names one code unit at a time; only A to Z change, so length is kept
 * and accented letters stay case-sensitive.
 */
#include "platform/kernel/utf.h"

namespace olza::kernel_detail {

bool equal_nocase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold_ascii(a[i]) != fold_ascii(b[i]))
            return false;
    return true;
}

std::u16string folded(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out)
        c = fold_ascii(c);
    return out;
}

} // namespace olza::kernel_detail
