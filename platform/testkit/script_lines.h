#pragma once
// Lines of the scripts the real olza plays (its --script) that end-to-end days share: a field
// filled in and a drop-down item chosen, each with the keypad as a surveyor does.

#include <string>

namespace olza::testkit::script {

// A field emptied with the keypad (END, then `backs` BACKs: at least its longest text), then
// typed into unless `text` is empty.
inline std::string field(int id, const std::string& text, int backs = 30) {
    std::string s = "tap-id " + std::to_string(id) + "\nkey END\n";
    for (int i = 0; i < backs; ++i)
        s += "key BACK\n";
    return text.empty() ? s : s + "type " + text + "\n";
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
