/*
 * Decides the function buttons' labels and enabled states from a plain state structure and maps a
 * press back to a command. The two halves are tied by position and label: the command is worked
 * out from the text the button shows, so a change to the order or wording in SpurButtons must be
 * followed in SpurCommandOf.
 */
#include "programs/setobs-common/spur_function_buttons.h"

#include "common/records/setobs_records.h"

namespace olza::setobs {

std::array<SpurButton, 6> SpurButtons(const SpurButtonState& s) {
    const bool backsight = s.kind == records::kSpurBacksight;
    const bool point = s.kind == records::kSpurPoint;
    if (!s.secondPage) {
        // A name is offered only for a face-left entry that isn't a backsight, with the name field
        // visible and automatic names on; otherwise the button is blank.
        const bool name = s.face == 0 && !backsight && s.nameBoxShown && s.autoNames;
        return {{{u"P2→", true},
                 {u"終了", !s.placeholder},
                 {u"確認図", true},
                 {name ? u"名称作成" : u"", true},
                 {u"<前へ", !s.placeholder},
                 {u"次へ>", true}}};
    }
    // 352 refuses every reversed-face reading, so it offers no automatic set: its button there
    // is blank (enabled, and a blank button runs nothing).
    const bool automatic = s.program == 351;
    // The face-left backsight can be neither deleted nor have an entry inserted before it, so it
    // keeps its place in the table.
    const bool faceLeftBacksight = backsight && s.face == 0;
    return {{{u"P1→", true},
             {automatic ? u"自動" : u"", !automatic || (!s.placeholder && s.tableEntries > 1)},
             {point && s.face == 0 ? u"後視ﾁｪｯｸ" : u"", true},
             {u"検索", !s.placeholder},
             {u"挿入", s.existingRecord && !faceLeftBacksight},
             {s.placeholder ? u"解除" : u"削除", (s.existingRecord || s.placeholder) && !faceLeftBacksight}}};
}

SpurCommand SpurCommandOf(int button, bool secondPage, const std::u16string& label) {
    // Page switching is settled before the blank-label test, so it works whatever the label says.
    if (button == kSpurFirstButton)
        return SpurCommand::SwitchPage;
    if (label.empty())
        return SpurCommand::None;
    switch (button - kSpurFirstButton) {
    case 1:
        return secondPage ? SpurCommand::Automatic : SpurCommand::End;
    case 2:
        return secondPage ? SpurCommand::BacksightCheck : SpurCommand::Drawing;
    case 3:
        return secondPage ? SpurCommand::Search : SpurCommand::MakeName;
    case 4:
        return secondPage ? SpurCommand::Insert : SpurCommand::Previous;
    case 5:
        if (!secondPage)
            return SpurCommand::Record;
        // One button has two meanings here, told apart by its text alone. It must match the label
        // in SpurButtons exactly, or a placeholder would be handled as a deletion.
        return label == u"解除" ? SpurCommand::Release : SpurCommand::Delete;
    default:
        return SpurCommand::None;
    }
}

} // namespace olza::setobs
