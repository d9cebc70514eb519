#pragma once
// The folder chooser (330): the sub-folders of the current folder, walked into with a double
// tap and out with the up button. The folder shown when the user confirms is the result.

#include "libs/filepick/chooser_dialog.h"

#include <string>

namespace olza::filepick {

class TFolderListDialog : public ChooserDialog {
public:
    // folder: the folder shown first (taken as it is), and on IDOK the folder chosen.
    explicit TFolderListDialog(std::u16string& folder);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void refill() override;
    std::span<const Placement> placements() const override;

    void OnListDoubleClick(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()
};

} // namespace olza::filepick
