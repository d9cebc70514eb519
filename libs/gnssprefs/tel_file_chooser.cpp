// The phone book files are chosen with the suite's file chooser.

#include "libs/gnssprefs/tel_file_chooser.h"

#include "libs/filepick/filepick.h"
#include "libs/prefstore/jkn_text.h"
#include "platform/core/types.h"

namespace olza::gnssprefs {
namespace {

// Routes a request for a phone book file to the replacement function kept in a static local or,
// while that is empty, to the suite's own modal screen. The suite path works on local buffers, so
// a cancel leaves the caller's strings as they were.
TelFileChooser& chooser() {
    static TelFileChooser c;
    return c;
}

bool suite_chooser(bool save, std::u16string& folder, std::u16string& name) {
    WCHAR folder_buffer[jkn::kTextBuffer] = {};
    WCHAR name_buffer[jkn::kTextBuffer] = {};
    jkn::copy_out(folder_buffer, folder);
    jkn::copy_out(name_buffer, name);
    int result = save ? JFileListSave(1, name_buffer, folder_buffer, kTelBookFilter)
                      : JFileListOpen(name_buffer, folder_buffer, kTelBookFilter);
    // Only 0 means a file was chosen; the buffers are dropped otherwise.
    if (result != 0)
        return false;
    folder = folder_buffer;
    name = name_buffer;
    return true;
}

} // namespace

bool choose_tel_file(bool save, std::u16string& folder, std::u16string& name) {
    return chooser() ? chooser()(save, folder, name) : suite_chooser(save, folder, name);
}

void set_tel_file_chooser(TelFileChooser c) {
    chooser() = std::move(c);
}

} // namespace olza::gnssprefs
