#pragma once
// The file chooser (310): the folders and the files of one type in the current folder, a file
// name field with the keypad's input mode beside it, the file types of the caller's filter and
// the free space of the volume. Open mode takes an existing file; save mode a name that can be
// written, asking before an existing file is overwritten when the caller wants that.

#include "libs/filepick/chooser_dialog.h"
#include "libs/formkit/tedit_str.h"

#include "platform/mfc/combo_box.h"
#include "platform/mfc/gdi_objects.h"
#include "platform/mfc/geometry.h"

#include <string>
#include <string_view>

namespace olza::filepick {

class TFileListDialog : public ChooserDialog {
public:
    enum class Mode { open, save };

    // pattern: the caller's name or pattern, whose last "." starts the extension listed;
    // folder and name: the folder shown first and the name typed first, and on IDOK the folder
    // and file name chosen.
    TFileListDialog(Mode mode, bool confirm_overwrite, std::u16string_view pattern, std::u16string& folder,
                    std::u16string& name, std::u16string_view filter);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void refill() override;
    std::span<const Placement> placements() const override;

    void OnPaint();
    void OnDestroy();
    void OnTypeChanged();
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnListDoubleClick(NMHDR* header, LRESULT* result);
    void OnListKey(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    void fill_types();
    void show_free_space();
    void put_file_name(int row);
    void draw_label(CDC& dc);

    bool m_label_shown = false;
    int m_input_mode = 0; // 0 "12", 1 "AB", 2 "ab"
    CFont m_label_font;
    CRect m_label_rect;
    CComboBox m_types;
    TEditStr m_name_field;
    Mode m_mode;
    bool m_confirm_overwrite;
    std::u16string& m_name;
    std::u16string m_filter;
    std::u16string m_extension; // ".frm"; ".*" for all files
};

} // namespace olza::filepick
