// The projection-point observation screen's function buttons: labels and enabling of both pages
// in 351 and 352 as a table, and the command each press runs, a blank button running none.

#include "programs/setobs-common/spur_function_buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace olza::setobs {
namespace {

// One row per screen state: the six labels and the enabling ("1" enabled) of 1000..1005.
struct ButtonCase {
    // Case name handed to SCOPED_TRACE, so a failed expectation says which row it came from.
    const char* what;
    // Input to SpurButtons. In the rows below kind 1 is the backsight and 2 an observed point;
    // face 0 is left and 1 right.
    SpurButtonState state;
    std::array<std::u16string, 6> labels;
    // Needs six characters, since the loop indexes it by button without checking its length:
    // "101101" means 1001 and 1004 are off, the rest on.
    const char* enabled;
};

// Shorthand for a state. The last two arguments matter to the name button of the first page, so
// rows not about it leave them at true.
SpurButtonState State(int program, bool second, bool placeholder, bool existing, int entries, int kind,
                      int face, bool nameBox = true, bool autoNames = true) {
    // Filled by position: the order must follow the members of SpurButtonState, and two swapped
    // flags or two swapped ints would still compile.
    return {program, second, placeholder, existing, entries, kind, face, nameBox, autoNames};
}

// Neighbouring rows differ in few inputs, so each shows what one condition does. "名称作成", for
// example, needs an observed point in face left with both name flags on; the rows with either flag
// off, a backsight or face right expect a blank label that stays enabled.
TEST(SetObsSpurButtons, LabelsAndEnablingOfBothPages) {
    const std::vector<ButtonCase> cases = {
        {"351 first page, new face-left point",
         State(351, false, false, false, 3, 2, 0),
         {u"P2→", u"終了", u"確認図", u"名称作成", u"<前へ", u"次へ>"},
         "111111"},
        {"first page, names off",
         State(351, false, false, false, 3, 2, 0, true, false),
         {u"P2→", u"終了", u"確認図", u"", u"<前へ", u"次へ>"},
         "111111"},
        {"first page, name box hidden",
         State(352, false, false, false, 3, 2, 0, false, true),
         {u"P2→", u"終了", u"確認図", u"", u"<前へ", u"次へ>"},
         "111111"},
        {"first page, backsight",
         State(351, false, false, true, 1, 1, 0),
         {u"P2→", u"終了", u"確認図", u"", u"<前へ", u"次へ>"},
         "111111"},
        {"first page, face right",
         State(351, false, false, true, 3, 2, 1),
         {u"P2→", u"終了", u"確認図", u"", u"<前へ", u"次へ>"},
         "111111"},
        {"first page, placeholder",
         State(351, false, true, false, 3, 2, 0),
         {u"P2→", u"終了", u"確認図", u"名称作成", u"<前へ", u"次へ>"},
         "101101"},
        {"351 second page, stored face-left point",
         State(351, true, false, true, 3, 2, 0),
         {u"P1→", u"自動", u"後視ﾁｪｯｸ", u"検索", u"挿入", u"削除"},
         "111111"},
        {"351 second page, one entry",
         State(351, true, false, true, 1, 2, 0),
         {u"P1→", u"自動", u"後視ﾁｪｯｸ", u"検索", u"挿入", u"削除"},
         "101111"},
        {"351 second page, new face-right point",
         State(351, true, false, false, 5, 2, 1),
         {u"P1→", u"自動", u"", u"検索", u"挿入", u"削除"},
         "111100"},
        {"351 second page, placeholder",
         State(351, true, true, false, 5, 2, 0),
         {u"P1→", u"自動", u"後視ﾁｪｯｸ", u"検索", u"挿入", u"解除"},
         "101001"},
        {"second page, face-left backsight",
         State(351, true, false, true, 5, 1, 0),
         {u"P1→", u"自動", u"", u"検索", u"挿入", u"削除"},
         "111100"},
        {"second page, face-right backsight",
         State(351, true, false, true, 5, 1, 1),
         {u"P1→", u"自動", u"", u"検索", u"挿入", u"削除"},
         "111111"},
        {"352 second page: a blank button, enabled, in the automatic set's place",
         State(352, true, false, true, 5, 2, 0),
         {u"P1→", u"", u"後視ﾁｪｯｸ", u"検索", u"挿入", u"削除"},
         "111111"},
        {"352 second page, placeholder",
         State(352, true, true, false, 5, 2, 0),
         {u"P1→", u"", u"後視ﾁｪｯｸ", u"検索", u"挿入", u"解除"},
         "111001"},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto buttons = SpurButtons(c.state);
        // The index ties the three lists together: entry i of the result, of the labels and of the
        // enabling string all belong to button 1000 + i.
        for (size_t i = 0; i < buttons.size(); ++i) {
            SCOPED_TRACE(1000 + static_cast<int>(i));
            EXPECT_EQ(buttons[i].label, c.labels[i]);
            EXPECT_EQ(buttons[i].enabled, c.enabled[i] == '1');
        }
    }
}

TEST(SetObsSpurButtons, CommandsByPageAndLabel) {
    struct Case {
        int button;
        bool second;
        // The text on the button is part of the key: on the second page 1005 releases under "解除"
        // but deletes under "削除", and 1002 or 1003 with a blank label gives None.
        std::u16string label;
        SpurCommand command;
    };
    const std::vector<Case> cases = {
        {1000, false, u"P2→", SpurCommand::SwitchPage},
        {1000, true, u"P1→", SpurCommand::SwitchPage},
        {1001, false, u"終了", SpurCommand::End},
        {1002, false, u"確認図", SpurCommand::Drawing},
        {1003, false, u"名称作成", SpurCommand::MakeName},
        {1003, false, u"", SpurCommand::None},
        {1004, false, u"<前へ", SpurCommand::Previous},
        {1005, false, u"次へ>", SpurCommand::Record},
        {1001, true, u"自動", SpurCommand::Automatic},
        {1002, true, u"後視ﾁｪｯｸ", SpurCommand::BacksightCheck},
        {1002, true, u"", SpurCommand::None},
        {1003, true, u"検索", SpurCommand::Search},
        {1004, true, u"挿入", SpurCommand::Insert},
        {1005, true, u"解除", SpurCommand::Release},
        {1005, true, u"削除", SpurCommand::Delete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(SpurCommandOf(c.button, c.second, c.label), c.command);
    }
}

// 352's blank second-page 1001 is enabled yet runs nothing: no automatic set starts there.
TEST(SetObsSpurButtons, BlankAutomaticButtonOf352RunsNothing) {
    // A stored face-left point among 40 entries, so neither the one-entry rule nor the placeholder
    // rule applies and the program number alone decides the label.
    const auto buttons = SpurButtons(State(352, true, false, true, 40, 2, 0));
    // The label comes from SpurButtons rather than a literal, so the two functions are checked as
    // a pair; index 1 is button 1001.
    EXPECT_EQ(SpurCommandOf(1001, true, buttons[1].label), SpurCommand::None);
    // The same state under 351 as the counterpart: only the program differs, and the same button
    // now starts the automatic set.
    const auto of351 = SpurButtons(State(351, true, false, true, 40, 2, 0));
    EXPECT_EQ(SpurCommandOf(1001, true, of351[1].label), SpurCommand::Automatic);
}

} // namespace
} // namespace olza::setobs
