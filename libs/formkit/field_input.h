#pragma once
// What the edit and combo fields do alike on the window side: showing and reading their value,
// filtering typed characters, Enter and Esc, the hold timer, the double tap, and digits from the
// keypad for numeric fields. The templates take a TEdit or a TCombo.

#include "libs/formkit/field_text.h"

#include "platform/core/constants.h"
#include "platform/mfc/wnd.h"

namespace olza::formkit {

// The field's window text, or empty when it has no window.
CString field_window_text(const CWnd& field);

// Window text := the value's display text, when the window exists.
template <class Field>
void display_value(Field& field) {
    if (field.m_hWnd == nullptr)
        return;
    CString text;
    field.GetValText(text);
    field.SetWindowText(text);
}

// Reads the window text into the value, when the window exists.
template <class Field>
void read_value(Field& field) {
    if (field.m_hWnd != nullptr)
        field.UpdateValText(field_window_text(field));
}

// A typed character that is refused: dropped with a beep.
void refuse_typed_char();

// Control characters always reach the control, others when the field takes them.
template <class Field>
bool typed_char_passes(const Field& field, UINT ch) {
    if (is_control_char(ch) || field.IsValidChar(ch))
        return true;
    refuse_typed_char();
    return false;
}

// A WM_KEYDOWN in the field's pre-translation: Enter sets the Enter flag and passes on; Esc
// first undoes the typing and is used up, and only an Esc that changes nothing reaches the
// dialog. True when the key is used up.
template <class Field>
bool field_key_used(Field& field, const MSG& msg, int& enter) {
    if (msg.wParam == VK_RETURN) {
        enter = 1;
        return false;
    }
    if (msg.wParam != VK_ESCAPE)
        return false;
    CString before = field_window_text(field);
    field.DisplayValText();
    return field_window_text(field) != before;
}

// The hold timer went off: stops it; when the stylus still rests on the field, beeps, focuses
// the field and returns true (the caller then opens its hold menu).
bool hold_timer_fired(CWnd& field, const MSG& msg);

// A double tap on a field toggles the input panel, when the double-tap setting is on; true then.
bool double_tap_toggles_panel();

// Numeric fields taking the focus: multi-tap letters off, so the keypad types digits.
void keypad_types_digits();

} // namespace olza::formkit
