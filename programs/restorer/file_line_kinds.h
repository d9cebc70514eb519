#pragma once
// The line classifiers of the profile, section and TENKEN files, shared by their readers and
// their lists: what a line begins with, tested in the files' order.

#include <string_view>

namespace olza::restorer {

enum class ProfLine { name, date, info2, info3, header, outward, back, level, instrument, end, none };
enum class XsecLine { head, head2, oset1, oset2, oset3, takio, lebel, poll, end, eop, eof, none };
enum class TenkenLine { head, conditions, twoSides, direct, eccentric, tape, eop, eof, none };

ProfLine ProfileLineKind(std::string_view line);
XsecLine SectionLineKind(std::string_view line);
TenkenLine TenkenMarkerKind(std::string_view line);

} // namespace olza::restorer
