#pragma once
// A field filled in by script as a person fills it: tapped, which selects the whole text it
// shows (an input field selects it when it takes the focus), then typed over. The field must then
// show exactly what was typed, so that a tap that leaves the caret inside the old text fails the
// line there, not a stored record later.
//
//     script += tap_and_type(1019, "15.0");   // tap-id 1019, type 15.0, expect-text 1019 15.0
//     script += tap_and_empty(1025);          // tap-id 1025, one BackSpace, expect-text 1025
//
// A tap into the field that already holds the focus selects nothing (only gaining the focus
// does): where a screen opens with the focus in a field, or a box hands it back, its text shows
// selected and a person types over it without a tap (`type_over`). Where a screen puts a new
// number into the field that keeps the focus (the next point proposed after REC), the number
// shows unselected: the tap puts the caret after it and BackSpace takes it away (`retype`).

#include <string>

namespace olza::shell::test {

inline std::string tap_and_type(int id, const std::string& text) {
    const std::string n = std::to_string(id);
    return "tap-id " + n + "\ntype " + text + "\nexpect-text " + n + " " + text + "\n";
}

// Typed over the selected text of the field that holds the focus.
inline std::string type_over(int id, const std::string& text) {
    return "type " + text + "\nexpect-text " + std::to_string(id) + " " + text + "\n";
}

// The field that holds the focus, showing `shown` unselected: tapped after its text, each
// character taken away with BackSpace, then typed into.
inline std::string retype(int id, const std::string& shown, const std::string& text) {
    const std::string n = std::to_string(id);
    std::string s = "expect-text " + n + " " + shown + "\ntap-id " + n + "\n";
    for (size_t i = 0; i < shown.size(); ++i)
        s += "key BACK\n";
    return s + "type " + text + "\nexpect-text " + n + " " + text + "\n";
}

// One BackSpace takes away the text the tap selected: the field shows nothing.
inline std::string tap_and_empty(int id) {
    const std::string n = std::to_string(id);
    return "tap-id " + n + "\nkey BACK\nexpect-text " + n + "\n";
}

} // namespace olza::shell::test
