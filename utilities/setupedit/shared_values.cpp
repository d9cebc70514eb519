/*
 * Joins the settings screens to the stored values and does the control work they share: selector
 * lists, up-down steps and a bold font. A screen passes its writes as a callback, and whether they
 * succeeded is judged by the store's count of failed puts before and after it.
 */
#include "utilities/setupedit/shared_values.h"

#include "libs/formkit/tedit_number.h"
#include "libs/formkit/write_error_box.h"
#include "libs/prefstore/ini_file.h"
#include "libs/prefstore/prefstore.h"

namespace olza::setupedit {

bool StoreGnssSettings(HWND screen, const std::function<void()>& writes) {
    const unsigned failedBefore = jkn::IniFailedPuts();
    writes();
    if (jkn::IniFailedPuts() == failedBefore)
        return true;
    formkit::WriteErrorBox(screen);
    return false;
}

std::u16string ReadText(const char16_t* key) {
    WCHAR text[261] = {};
    GetStrJkn(key, text);
    return text;
}

void WriteText(const char16_t* key, const std::u16string& text) {
    SetStrJkn(key, text.c_str());
}

void FillList(CComboBox& list, std::initializer_list<const char16_t*> entries, int selected) {
    FillList(list, std::span<const char16_t* const>(entries.begin(), entries.size()), selected);
}

void FillList(CComboBox& list, std::span<const char16_t* const> entries, int selected) {
    list.ResetContent();
    for (const char16_t* entry : entries)
        list.AddString(entry);
    // With 3 entries, 0 to 2 select; 3 and every negative index become -1.
    list.SetCurSel(selected >= 0 && selected < static_cast<int>(entries.size()) ? selected : -1);
}

void StepField(TEditInt& field, CSpinButtonCtrl& spin, int delta) {
    if (field.IsNull())
        return;
    field.SetVal(field.GetVal() + delta);
    // Reads the field back instead of reusing the sum, so a refused step leaves the spin at the
    // value still shown.
    spin.SetPos32(field.GetVal());
}

void CreateBoldFont(CWnd& dialog, CFont& bold) {
    LOGFONT lf{};
    if (CFont* font = dialog.GetFont())
        font->GetLogFont(&lf);
    lf.lfWeight = 700;
    bold.CreateFontIndirect(&lf);
}

} // namespace olza::setupedit
