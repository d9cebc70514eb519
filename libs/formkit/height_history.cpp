/*
 * Fills a combo box from up to five numbered settings entries and writes its first five rows back
 * under the same keys. The height functions are the same pair bound to one fixed program number
 * and prefix.
 */
#include "libs/formkit/height_history.h"

#include "libs/formkit/tcombo.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"
#include "platform/user/controls/combobox.h"

#include <string>

namespace olza::formkit {

namespace {

constexpr int kShared = 99999;
constexpr int kKept = 5;

std::u16string Key(const char16_t* prefix, int i) {
    return prefix + format(u"%d", i);
}

} // namespace

void FillComboHistory(TCombo& combo, int program, const char16_t* prefix) {
    for (int i = 0; i < kKept; ++i) {
        WCHAR text[261] = {};
        // A failed read or an empty entry adds no row, so the list can hold fewer rows than there
        // are keys and a row's index need not match its key's number.
        if (GetAppJkn(program, Key(prefix, i).c_str(), text) == 0 && text[0] != 0)
            combo.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
}

void SaveComboHistory(TCombo& combo, int program, const char16_t* prefix) {
    const int items = static_cast<int>(combo.SendMessage(CB_GETCOUNT, 0, 0));
    // Writes just the rows present: with three rows, keys 0 to 2 are written and keys 3 and 4 keep
    // their old settings.
    for (int i = 0; i < items && i < kKept; ++i) {
        WCHAR text[261] = {};
        combo.SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        SetAppJkn(program, Key(prefix, i).c_str(), text);
    }
}

void FillHeightHistory(TCombo& combo) {
    FillComboHistory(combo, kShared, u"Fs");
}

void SaveHeightHistory(TCombo& combo) {
    SaveComboHistory(combo, kShared, u"Fs");
}

} // namespace olza::formkit
