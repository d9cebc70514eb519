#pragma once
// Small helpers the settings screens share for their check boxes, lists and fields.

#include "platform/core/types.h"

#include <string>
#include <string_view>

namespace dlg {

bool Checked(HWND dialog, int id);
void Check(HWND dialog, int id, bool on);
void Show(HWND dialog, int id, bool shown);
void Enable(HWND dialog, int id, bool enabled);
// Appends an item with its data to a drop-down list.
void AddItem(HWND dialog, int id, const char16_t* text, LPARAM data);
// Selects the first item whose data is `data`, else the first item; returns the index chosen.
int SelectData(HWND dialog, int id, LPARAM data);
// The data of the selected item, or `none` without a selection.
LPARAM SelectedData(HWND dialog, int id, LPARAM none = -1);
std::u16string Text(HWND dialog, int id);
// The integer at the start of the text as wtoi reads it: blanks, a sign, then digits (a long
// run of digits stops growing at a billion).
long long LeadingInteger(std::u16string_view text);
// The field's text read so.
long long IntOf(HWND dialog, int id);
void SetInt(HWND dialog, int id, long long value);

} // namespace dlg
