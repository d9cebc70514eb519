#pragma once
// What the file and the folder chooser share: a full-screen list of the current folder's
// entries under a bar of bitmap buttons (up, new folder, delete, name list, detail list, OK and
// cancel), renaming in place, sorting by a column, and a folder path that never leaves the
// folders the user walked to.

#include "libs/filepick/chooser_list.h"
#include "libs/filepick/chooser_settings.h"
#include "libs/formkit/tdialog.h"

#include "platform/mfc/bitmap_button.h"
#include "platform/mfc/image_list.h"

#include <cstdint>
#include <span>
#include <string>

namespace olza::filepick {

class ChooserDialog : public TDialog {
public:
    // folder: the folder shown first, and the one shown while the screen runs (no trailing
    // backslash, empty for the root).
    ChooserDialog(UINT template_id, ChooserList::Columns columns, std::u16string& folder);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // When the screen fills the display, controls keep their distance to the edges they belong
    // to: the list grows, what sits right or at the bottom moves along.
    enum class Anchor { right, wider, wider_and_taller, bottom };
    struct Placement {
        int id;
        Anchor anchor;
    };

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    // Fills the list for the current folder, with whatever the screen shows beside it.
    virtual void refill() = 0;
    // The folders of the current folder, then, given a pattern, the files it finds.
    void fill_list(const std::u16string* file_pattern);
    void insert_column(int column, const WCHAR* title, int format, int width);
    int text_width(const WCHAR* sample) const;
    void set_view(ViewMode mode);
    void enter_folder(int row);
    // Asks, then deletes the entry at the selection mark; question_type holds the buttons and
    // icon of the question.
    void delete_entry(UINT question_type);

    virtual std::span<const Placement> placements() const = 0;

    void OnParentFolder();
    void OnNewFolder();
    void OnDeleteButton();
    void OnNameList();
    void OnDetailList();
    void OnEndLabelEdit(NMHDR* header, LRESULT* result);
    void OnColumnClick(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

protected:
    ChooserList m_list;
    std::u16string& m_folder;
    ViewMode m_view = ViewMode::name_list;
    uint32_t m_descending = 0;

private:
    void fit_to_client(SIZE designed);
    void edit_again(int row);

    CBitmapButton m_buttons[7];
    CImageList m_states;
};

} // namespace olza::filepick
