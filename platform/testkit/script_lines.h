#pragma once
// Lines of the scripts the real olza plays (its --script) that end-to-end days share: a field
// filled in and a drop-down item chosen, each as a surveyor does.
//
// A field is tapped, which selects the whole text it shows (an input field selects it when it
// takes the focus), and typed over; it must then show exactly what was typed, so that a tap that
// leaves the caret inside the old text fails the line there, not a stored record later.
//
//     script += field(1019, "15.0");   // tap-id 1019, type 15.0, expect-text 1019 15.0
//
// A tap into the field that already holds the focus selects nothing (only gaining the focus
// does): where a screen opens with the focus in a field, or a box hands it back, its text shows
// selected and a person types over it without a tap (`typed_over`). Where a screen puts a new
// number into the field that keeps the focus (the next point proposed after REC), the number
// shows unselected: the tap puts the caret after it and BackSpace takes it away (`retyped`).

#include <string>

namespace olza::testkit::script {

// Tapped and typed over; an empty `text` empties it with one BackSpace over the selection.
inline std::string field(int id, const std::string& text) {
    const std::string n = std::to_string(id);
    return "tap-id " + n + (text.empty() ? "\nkey BACK" : "\ntype " + text) + "\nexpect-text " + n +
           (text.empty() ? "" : " " + text) + "\n";
}

// Typed over the selected text of the field that holds the focus.
inline std::string typed_over(int id, const std::string& text) {
    return "type " + text + "\nexpect-text " + std::to_string(id) + " " + text + "\n";
}

// The field that holds the focus, showing `shown` unselected: tapped after its text, each
// character taken away with BackSpace, then typed into.
inline std::string retyped(int id, const std::string& shown, const std::string& text) {
    const std::string n = std::to_string(id);
    std::string s = "expect-text " + n + " " + shown + "\ntap-id " + n + "\n";
    for (size_t i = 0; i < shown.size(); ++i)
        s += "key BACK\n";
    return s + "type " + text + "\nexpect-text " + n + " " + text + "\n";
}

// An item of a drop-down list chosen with the keypad (UP to the top, `index` DOWNs, ENTER); the
// list then shows `shown`.
inline std::string choose(int id, int index, const std::string& shown) {
    std::string s = "tap-id " + std::to_string(id) + "\n";
    for (int i = 0; i < 4; ++i)
        s += "key UP\n";
    for (int i = 0; i < index; ++i)
        s += "key DOWN\n";
    return s + "key ENTER\nexpect-text " + std::to_string(id) + " " + shown + "\n";
}

} // namespace olza::testkit::script
