#pragma once
// The file chooser of the phone book's import and export, behind one function that tests
// replace (the suite's file chooser is a modal screen of its own).

#include <functional>
#include <string>

namespace olza::gnssprefs {

// The chooser's filter of phone book files.
inline constexpr const char16_t* kTelBookFilter = u"olza電話帳ﾌｧｲﾙ(*.TEL)|すべてのﾌｧｲﾙ(*.*)";

// Asks for a file to write (save, with the overwrite question) or to read. On entry folder is
// the folder shown first and name the pattern "*.TEL"; on true they hold the folder and the file
// name chosen. False when the user cancelled; folder and name are then unchanged.
using TelFileChooser = std::function<bool(bool save, std::u16string& folder, std::u16string& name)>;
bool choose_tel_file(bool save, std::u16string& folder, std::u16string& name);

// Tests put their own chooser here; an empty one puts the suite's chooser back.
void set_tel_file_chooser(TelFileChooser chooser);

} // namespace olza::gnssprefs
