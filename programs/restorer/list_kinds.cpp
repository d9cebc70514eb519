/*
 * Turns a safety-log kind number into the parts of its list screen: column table, caption, dialog
 * template and row builder. Each lookup is its own switch with a default, so the answers for one
 * kind must be kept in step by hand. The columns of a kind must stand in the order in which its
 * row builder emits cells, because cells are matched to columns by position after the date.
 */
#include "programs/restorer/list_rows.h"
#include "programs/restorer/restorer_resource.h"

namespace olza::restorer {
namespace {

// A yyyy/mm/dd hh:mm text is 16 characters, so 17 digits leave one spare.
constexpr ListColumn kDate{u"日時", 0, 17};
// The columns most lists share, at their usual widths.
constexpr ListColumn kStation{u"器械No", 1, 8};
constexpr ListColumn kSighted{u"観測No", 1, 8};
constexpr ListColumn kHa{u"水平角", 1, 11};
constexpr ListColumn kVa{u"鉛直角", 1, 11};
constexpr ListColumn kSd{u"斜距離", 1, 11};

constexpr ListColumn kPlane[] = {kDate, kStation, {u"方法", 2, 10}, kSighted, kHa, kVa, kSd};
constexpr ListColumn kBound[] = {kDate, {u"A点No", 1, 8}, {u"B点No", 1, 8}, {u"方法", 2, 11}};
constexpr ListColumn kGrab[] = {kDate, kStation, kSighted, kHa, kVa, kSd};
// Ten cells follow the date; setup rows end early and leave the right-hand columns empty.
constexpr ListColumn kXsec[] = {kDate,
                                {u"ﾊﾟｰﾄNo", 1, 9},
                                {u"追加距離", 1, 12},
                                {u"方法", 0, 12},
                                {u"名称", 0, 8},
                                {u"高さ", 1, 11},
                                {u"距離", 1, 11},
                                kHa,
                                kVa,
                                {u"杭長", 1, 9},
                                {u"左右", 0, 6}};
constexpr ListColumn kProf[] = {
    kDate, {u"区分", 0, 17}, {u"名称", 0, 12}, {u"追加距離", 1, 13}, {u"目標高", 1, 11}, kHa, kVa, kSd};
constexpr ListColumn kKin[] = {kDate,
                               {u"区分", 0, 8},
                               {u"点No", 1, 8},
                               {u"WGS84緯度", 1, 18},
                               {u"WGS84経度", 1, 18},
                               {u"楕円体高", 1, 13}};
constexpr ListColumn kCtrl[] = {kDate,
                                {u"区分", 0, 21},
                                {u"情報", 0, 15},
                                {u"No", 1, 8},
                                {u"器械高", 1, 11},
                                {u"目標高", 1, 11},
                                kHa,
                                kVa,
                                kSd};
// The angles here carry one decimal of a second, hence 13 digits against the usual 11.
constexpr ListColumn kFix[] = {
    kDate, {u"種別", 2, 10}, kStation, kSighted, {u"水平角", 1, 13}, {u"鉛直角", 1, 13}, kSd};

} // namespace

// The spans view constants of static storage, so they stay valid after the call.
std::span<const ListColumn> SafetyListColumns(int kind) {
    switch (kind) {
    case 1:
        return kBound;
    case 2:
        return kGrab;
    case 3:
        return kXsec;
    case 4:
        return kProf;
    case 5:
    case 6:
        return kKin;
    case 7:
        return kCtrl;
    case 10:
    case 11:
        return kFix;
    default: // 0, 8, 9
        return kPlane;
    }
}

const char16_t* SafetyListCaption(int kind) {
    switch (kind) {
    case 0:
        return u"平面観測データリスト";
    case 5:
        return u"VRS観測データリスト";
    case 6:
        return u"RTK観測データリスト";
    case 7:
        return u"図根点観測データリスト";
    case 8:
        return u"突出点観測データリスト";
    case 9:
        return u"筆界点観測データリスト";
    case 10:
        return u"基準座標観測データリスト";
    case 11:
        return u"定点観測データリスト";
    // Kinds 1 to 4 each have a template of their own; kinds that share one are told apart by the
    // captions above.
    default:
        return nullptr;
    }
}

int SafetyListDialogId(int kind) {
    switch (kind) {
    case 1:
        return IDD_REC_LIST_BOUND;
    case 2:
        return IDD_REC_LIST_GRAB;
    case 3:
        return IDD_REC_LIST_XSEC;
    case 4:
        return IDD_REC_LIST_PROF;
    case 5:
    case 6:
        return IDD_REC_LIST_KIN;
    // Kinds 7, 10 and 11 also take the plane template, although their columns differ from kPlane.
    default:
        return IDD_REC_LIST_PLANE;
    }
}

// Make a new builder for each pass over the log: the one for kinds 5 and 6 remembers earlier
// records.
std::unique_ptr<SafetyListRows> MakeSafetyListRows(int kind) {
    switch (kind) {
    case 3:
    case 4:
        return list_rows::MakeRunRows(kind);
    case 5:
    case 6:
        return list_rows::MakeKinRows();
    default:
        return list_rows::MakeStationRows(kind);
    }
}

} // namespace olza::restorer
