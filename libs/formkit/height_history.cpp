#include "libs/formkit/height_history.h"

#include "libs/formkit/tcombo.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"
#include "platform/user/controls/combobox.h"

namespace olza::formkit {

namespace {

constexpr int kShared = 99999;
constexpr int kKept = 5;

} // namespace

void FillHeightHistory(TCombo& combo) {
    for (int i = 0; i < kKept; ++i) {
        WCHAR text[261] = {};
        if (GetAppJkn(kShared, format(u"Fs%d", i).c_str(), text) == 0 && text[0] != 0)
            combo.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
}

void SaveHeightHistory(TCombo& combo) {
    const int items = static_cast<int>(combo.SendMessage(CB_GETCOUNT, 0, 0));
    for (int i = 0; i < items && i < kKept; ++i) {
        WCHAR text[261] = {};
        combo.SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        SetAppJkn(kShared, format(u"Fs%d", i).c_str(), text);
    }
}

} // namespace olza::formkit
