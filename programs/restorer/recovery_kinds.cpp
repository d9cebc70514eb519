/*
 * Holds the table of data kinds, the mapping from program numbers to groups of kinds, and the one
 * selection the screens share. A group is a consecutive stretch of kKinds, given by a base and a
 * count. StartSelection goes from program number to group to base kind, so a run begins with the
 * first kind of its group.
 */
#include "programs/restorer/recovery_kinds.h"

#include "libs/formkit/recovery_period.h"

#include <array>

namespace olza::restorer {
namespace {

constexpr char16_t kPlaneFilter[] = u"平面観測ﾌｧｲﾙ(*.35)";
constexpr char16_t kRtkFilter[] = u"RTK観測ﾌｧｲﾙ(*.rtk)";

const std::array<KindRow, 12> kKinds = {{
    {u"平面観測", 31, u"*.35", kPlaneFilter},
    {u"境界点間観測", 32, u"*.34", u"境界点間ﾌｧｲﾙ(*.34)"},
    {u"座標コレクタ", 113, u"*.35", kPlaneFilter},
    {u"横断観測", 301, u"*.57", u"横断観測ﾌｧｲﾙ(*.57)"},
    {u"縦断観測", 302, u"*.59", u"縦断観測ﾌｧｲﾙ(*.59)"},
    {u"VRS観測", 330, u"*.rtk", kRtkFilter},
    {u"RTK観測", 320, u"*.rtk", kRtkFilter},
    {u"図根点観測", 350, u"*.35", kPlaneFilter},
    {u"突出点観測", 351, u"*.35", kPlaneFilter},
    {u"筆界点観測", 352, u"*.35", kPlaneFilter},
    {u"基準座標観測", 360, nullptr, nullptr},
    {u"定点観測", 360, nullptr, nullptr},
}};

// The three arrays run in parallel, and their stretches cover the twelve kinds without gap or
// overlap: 0-2, 3-4, 5-6, 7-9, 10-11. A kind inserted into the table shifts the bases after it.
constexpr std::array<int, 5> kGroupPrograms = {37, 304, 328, 354, 362};
constexpr std::array<int, 5> kGroupBase = {0, 3, 5, 7, 10};
constexpr std::array<int, 5> kGroupCount = {3, 2, 2, 3, 2};

} // namespace

const KindRow& Kind(int kind) {
    // A number outside 0 to 11 gives row 0 instead of reading past the table.
    return kKinds[static_cast<size_t>(kind >= 0 && kind < 12 ? kind : 0)];
}

int GroupOf(int programNo) {
    for (size_t g = 0; g < kGroupPrograms.size(); ++g)
        if (kGroupPrograms[g] == programNo)
            return static_cast<int>(g);
    return 0;
}

int GroupBaseKind(int group) {
    return kGroupBase[static_cast<size_t>(group)];
}

int GroupKindCount(int group) {
    return kGroupCount[static_cast<size_t>(group)];
}

RecoverySelection& Selection() {
    static RecoverySelection s;
    return s;
}

void StartSelection(int programNo, const std::u16string& title) {
    RecoverySelection& s = Selection();
    // A fresh value also clears the source and file path of an earlier run.
    s = RecoverySelection{};
    s.programNo = programNo;
    s.title = title;
    s.group = GroupOf(programNo);
    s.kind = GroupBaseKind(s.group);
    // From 06:00 of the working day (the day before, before six) to the minute the program starts.
    const formkit::RecoveryPeriod p = formkit::DefaultRecoveryPeriod();
    s.start = {p.start[0], p.start[1], p.start[2], p.start[3], p.start[4]};
    s.end = {p.end[0], p.end[1], p.end[2], p.end[3], p.end[4]};
}

} // namespace olza::restorer
