/*
 * Holds the class names as constant tables and returns the pair member that fits the program
 * number; the spans view static arrays and stay valid for the whole run.
 */
#include "programs/setobs-common/class_names.h"

namespace olza::setobs {

namespace {

constexpr int kBoundaryProgram = 352;

constexpr const char16_t* kSigns[] = {u"不明など", u"非埋標", u"本点", u"永久標識", u"その他"};
// Differs from kSigns only at index 2.
constexpr const char16_t* kBoundarySigns[] = {u"不明など", u"非埋標", u"筆界基準杭", u"永久標識", u"その他"};
constexpr const char16_t* kMaterials[] = {u"不明", u"金属標",    u"鋲",    u"ﾌﾟﾗｽﾁｯｸ", u"ｺﾝｸﾘｰﾄ",
                                          u"真鋳", u"ｱﾙﾐﾌﾟﾚｰﾄ",  u"石",    u"刻印",    u"木",
                                          u"ﾍﾟﾝｷ", u"ﾏﾝﾎｰﾙ利用", u"その他"};
// Leaving out one name shifts the last code: u"その他" is 11 here but 12 in kMaterials, so a material
// code has to be read with its own program's table.
constexpr const char16_t* kBoundaryMaterials[] = {u"不明",   u"金属標", u"鋲",       u"ﾌﾟﾗｽﾁｯｸ",
                                                  u"ｺﾝｸﾘｰﾄ", u"真鋳",   u"ｱﾙﾐﾌﾟﾚｰﾄ", u"石",
                                                  u"刻印",   u"木",     u"ﾍﾟﾝｷ",     u"その他"};

} // namespace

std::span<const char16_t* const> SignClassNames(int programNo) {
    if (programNo == kBoundaryProgram)
        return kBoundarySigns;
    return kSigns;
}

std::span<const char16_t* const> MaterialClassNames(int programNo) {
    if (programNo == kBoundaryProgram)
        return kBoundaryMaterials;
    return kMaterials;
}

} // namespace olza::setobs
