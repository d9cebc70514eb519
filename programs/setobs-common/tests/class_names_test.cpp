// The class names of each program: the row index is the code; program 352 names its own sign
// class 2 and has no manhole material.

#include "programs/setobs-common/class_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace olza::setobs {
namespace {

std::vector<std::u16string> Names(std::span<const char16_t* const> names) {
    return {names.begin(), names.end()};
}

TEST(SetObsClassNames, EachProgramsSignAndMaterialLists) {
    const std::vector<std::u16string> signs{u"不明など", u"非埋標", u"本点", u"永久標識", u"その他"};
    const std::vector<std::u16string> materials{u"不明", u"金属標",    u"鋲",    u"ﾌﾟﾗｽﾁｯｸ", u"ｺﾝｸﾘｰﾄ",
                                                u"真鋳", u"ｱﾙﾐﾌﾟﾚｰﾄ",  u"石",    u"刻印",    u"木",
                                                u"ﾍﾟﾝｷ", u"ﾏﾝﾎｰﾙ利用", u"その他"};
    for (int program : {350, 351}) {
        SCOPED_TRACE(program);
        EXPECT_EQ(Names(SignClassNames(program)), signs);
        EXPECT_EQ(Names(MaterialClassNames(program)), materials);
    }
    std::vector<std::u16string> boundarySigns = signs;
    boundarySigns[2] = u"筆界基準杭";
    std::vector<std::u16string> boundaryMaterials = materials;
    boundaryMaterials.erase(boundaryMaterials.begin() + 11);
    EXPECT_EQ(Names(SignClassNames(352)), boundarySigns);
    EXPECT_EQ(Names(MaterialClassNames(352)), boundaryMaterials);
    EXPECT_EQ(MaterialClassNames(352)[11], std::u16string(u"その他"));
}

} // namespace
} // namespace olza::setobs
