/*
 * Moves up to five target heights as text between a combo box list and the program's stored
 * settings, the list position choosing the key.
 */
#include "programs/fixobs/target_history.h"

#include "programs/fixobs/program_state.h"

#include "libs/formkit/tcombo_values.h"
#include "libs/prefstore/prefstore.h"

#include <algorithm>
#include <string>

namespace olza::fixobs {

namespace {

constexpr int kHistory = 5;

// Builds one digit only, so i must stay within 0 to 9; 3 gives Fs3.
std::u16string Key(int i) {
    return u"Fs" + std::u16string(1, static_cast<char16_t>(u'0' + i));
}

} // namespace

void FixLoadTargetHistory(TComboDbl& combo) {
    for (int i = 0; i < kHistory; ++i) {
        WCHAR text[64] = {};
        if (GetAppJkn(State().programNo, Key(i).c_str(), text) == 0 && text[0] != 0)
            combo.AddString(text);
    }
}

// A list of seven entries stores its first five.
void FixSaveTargetHistory(TComboDbl& combo) {
    const int n = std::min(combo.GetCount(), kHistory);
    for (int i = 0; i < n; ++i) {
        CString text;
        combo.GetLBText(i, text);
        SetAppJkn(State().programNo, Key(i).c_str(), text.GetString());
    }
}

} // namespace olza::fixobs
