/*
 * Builds the text of a memo from a condition code and the values entered for it. The input bits of
 * the code decide which values are required and which are ignored: PG with height 1.5 on the right
 * gives PGR1.5, and HB with height 1.5 and width 0.3 gives HB1.5W0.3.
 */
#include "programs/xsecobs/memo_compose.h"

#include <cstdio>

namespace olza::xsecobs {

std::u16string MemoNumber(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", v);
    std::string s = text;
    // The limit of two leaves one decimal in place, so the point never ends the text.
    for (int i = 0; i < 2 && s.size() > 1 && s.back() == '0'; ++i)
        s.pop_back();
    return std::u16string(s.begin(), s.end());
}

std::optional<std::u16string> ComposeMemo(const MemoCode& code, const MemoInputs& in) {
    std::u16string h, l, w;
    if (code.inputs & kMemoHeight) {
        if (!in.height)
            return std::nullopt;
        h = MemoNumber(*in.height);
    }
    if (code.inputs & kMemoLength) {
        if (!in.length)
            return std::nullopt;
        l = MemoNumber(*in.length);
    }
    if (code.inputs & kMemoWidth) {
        if (!in.width)
            return std::nullopt;
        w = u"W" + MemoNumber(*in.width);
    }
    const std::u16string startEnd = (code.inputs & kMemoStartEnd) ? (in.end ? u"E" : u"S") : u"";
    const std::u16string side = (code.inputs & kMemoSide) ? (in.right ? u"R" : u"L") : u"";
    const std::u16string prefix = in.append && !in.current.empty() ? in.current + u"&" : u"";
    std::u16string memo = prefix + std::u16string(code.code) + side + h + l + w + startEnd;
    // The cut is at the end, so the current memo has priority: with 14 characters there, the & and
    // one character of the new code still fit.
    if (memo.size() > kMemoRoom)
        memo.resize(kMemoRoom);
    return memo;
}

} // namespace olza::xsecobs
