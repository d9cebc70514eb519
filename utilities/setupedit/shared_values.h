#pragma once
// The shared conditions as the screens read and write them, and the fixed lists they show.

#include "platform/mfc/combo_box.h"

#include <initializer_list>
#include <span>
#include <string>

namespace olza::setupedit {

// A text value under the shared conditions; empty when missing.
std::u16string ReadText(const char16_t* key);
void WriteText(const char16_t* key, const std::u16string& text);

// Fills a selector with the entries and selects the index; an index outside the list leaves no
// selection.
void FillList(CComboBox& list, std::span<const char16_t* const> entries, int selected);
void FillList(CComboBox& list, std::initializer_list<const char16_t*> entries, int selected);

} // namespace olza::setupedit
