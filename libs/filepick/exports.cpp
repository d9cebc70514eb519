// The choosers' exports: each runs one modal screen on local copies of the caller's buffers and
// copies the result back only when the user confirmed.

#include "libs/filepick/chooser_paths.h"
#include "libs/filepick/file_list_dialog.h"
#include "libs/filepick/filepick.h"
#include "libs/filepick/folder_list_dialog.h"

#include "platform/core/constants.h"

#include <algorithm>
#include <new>
#include <string>

using namespace olza::filepick;

namespace {

// A caller's buffer of MAX_PATH characters; a missing terminator ends the text there.
std::u16string read_buffer(const WCHAR* buffer) {
    if (buffer == nullptr)
        return {};
    // Looks at no more than MAX_PATH - 1 characters, so a full buffer without a terminator is not
    // read beyond its end.
    const WCHAR* end = std::find(buffer, buffer + MAX_PATH - 1, u'\0');
    return std::u16string(buffer, end);
}

void write_buffer(WCHAR* buffer, const std::u16string& text) {
    // A longer text is cut, which leaves the last place for the terminator.
    const size_t length = std::min<size_t>(text.size(), MAX_PATH - 1);
    std::copy_n(text.begin(), length, buffer);
    buffer[length] = 0;
}

// Returns 0 when a file was confirmed, and 1 for a null buffer, a cancelled screen or lack of
// memory.
int run_file_chooser(TFileListDialog::Mode mode, bool confirm_overwrite, WCHAR* name, WCHAR* folder,
                     const WCHAR* filter) {
    if (name == nullptr || folder == nullptr)
        return 1;
    try {
        // The folder buffer may carry a name as well: "\Disk\a.frm", when it is no folder itself
        // and "\Disk" exists, starts in "\Disk" with "a.frm" typed. The name buffer only supplies
        // the extension to list.
        FolderArgument start = split_folder_argument(read_buffer(folder));
        // The dialog takes the strings of start by reference and OnOK() writes the chosen name
        // there, so start has to outlive it.
        TFileListDialog dialog(mode, confirm_overwrite, read_buffer(name), start.folder, start.name,
                               filter ? filter : u"");
        if (dialog.DoModal() != IDOK)
            return 1;
        write_buffer(folder, start.folder);
        write_buffer(name, start.name);
        return 0;
    } catch (const std::bad_alloc&) {
        // Lack of memory is answered like a cancel, so this exception does not leave the exported
        // function.
        return 1;
    }
}

} // namespace

FILEPICK_API int JFileListOpen(WCHAR* name, WCHAR* folder, const WCHAR* filter) {
    return run_file_chooser(TFileListDialog::Mode::open, false, name, folder, filter);
}

// A non-zero overwrite means that the user is asked before an existing file is taken; with 0 it is
// taken without a question.
FILEPICK_API int JFileListSave(int overwrite, WCHAR* name, WCHAR* folder, const WCHAR* filter) {
    return run_file_chooser(TFileListDialog::Mode::save, overwrite != 0, name, folder, filter);
}

// Uses the same results as the file choosers, but hands the folder text to the screen as it
// stands, without splitting it.
FILEPICK_API int JFolderList(WCHAR* folder) {
    if (folder == nullptr)
        return 1;
    try {
        std::u16string shown = read_buffer(folder);
        TFolderListDialog dialog(shown);
        if (dialog.DoModal() != IDOK)
            return 1;
        write_buffer(folder, shown);
        return 0;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}
